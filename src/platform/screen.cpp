#include "platform/screen.h"

#include <cstring>

namespace quillon::platform {

void convertBgraRows(const std::uint8_t* from, std::size_t fromStride, int width, int height,
                     PixelLayout layout, std::uint8_t* to, std::size_t toStride) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = from + static_cast<std::size_t>(y) * fromStride;
    std::uint8_t* dst = to + static_cast<std::size_t>(y) * toStride;
    if (layout == PixelLayout::bgra) {
      std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
      for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 0xFF;
      continue;
    }
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
}

bool Screen::captureInto(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                         std::size_t stride) {
  const auto image = captureRect(area, false);
  if (!image || image->width != area.width || image->height != area.height) return false;
  convertBgraRows(image->bgra.data(), static_cast<std::size_t>(image->width) * 4, image->width,
                  image->height, layout, pixels, stride);
  return true;
}

}  // namespace quillon::platform
