#include "platform/modules.h"
#include "recognition/image_matcher.h"

namespace quillon::recognition {

std::unique_ptr<ImageMatcher> loadImageMatcher(const ImageMatcherServices& services,
                                               std::string& error) {
  const auto entry = platform::moduleFunction<MatcherModuleEntry>(
      kMatcherModuleFile, QUILLON_STRINGIFY(QUILLON_MATCHER_MODULE_ENTRY), error);
  return std::unique_ptr<ImageMatcher>(entry ? entry(services) : nullptr);
}

}  // namespace quillon::recognition
