#include "recognition/cursor_overlay.h"

#include <cstddef>
#include <cstdint>

namespace quillon::recognition {

void drawCursor(platform::Image& picture, platform::Point origin,
                const platform::CursorImage& cursor) {
  const platform::Image& icon = cursor.image;
  if (icon.empty() || icon.bgra.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) {
    return;
  }
  const int left = cursor.position.x - cursor.hotspot.x - origin.x;
  const int top = cursor.position.y - cursor.hotspot.y - origin.y;
  for (int cy = 0; cy < icon.height; ++cy) {
    const int y = top + cy;
    if (y < 0 || y >= picture.height) continue;
    for (int cx = 0; cx < icon.width; ++cx) {
      const int x = left + cx;
      if (x < 0 || x >= picture.width) continue;
      const std::uint8_t* src = &icon.bgra[(static_cast<std::size_t>(cy) * icon.width + cx) * 4];
      std::uint8_t* dst = &picture.bgra[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      const int keep = 255 - src[3];
      for (int c = 0; c < 3; ++c) {
        dst[c] = static_cast<std::uint8_t>(src[c] + (dst[c] * keep + 127) / 255);
      }
    }
  }
}

}  // namespace quillon::recognition
