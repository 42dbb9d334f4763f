// A template picture file (BMP with or without run lengths, PNG, JPEG, GIF,
// ...) decoded as the image search loads it. A decoded picture has the
// matcher's pixel type and a size within the template bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "recognition/template_limits.h"
#include "recognition/template_match_images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace rc = quillon::recognition;
  const auto picture =
      rc::decodeTemplate(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!picture) return 0;
  FUZZ_CHECK(picture->type() == CV_8UC3);
  FUZZ_CHECK(picture->rows > 0 && picture->cols > 0);
  FUZZ_CHECK(static_cast<std::int64_t>(picture->rows) * picture->cols <= rc::kMaxTemplatePixels);
  return 0;
}
