#include "platform/modules.h"
#include "recognition/image_matcher.h"

#define QUILLON_STRINGIFY2(x) #x
#define QUILLON_STRINGIFY(x) QUILLON_STRINGIFY2(x)

namespace quillon::recognition {

std::unique_ptr<ImageMatcher> loadImageMatcher(const ImageMatcherServices& services,
                                               std::string& error) {
  const auto entry = reinterpret_cast<MatcherModuleEntry>(platform::moduleEntry(
      kMatcherModuleFile, QUILLON_STRINGIFY(QUILLON_MATCHER_MODULE_ENTRY), error));
  return std::unique_ptr<ImageMatcher>(entry ? entry(services) : nullptr);
}

}  // namespace quillon::recognition
