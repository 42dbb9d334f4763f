#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/screen.h"

namespace quillon::platform::sim {

// A screen of a fixed size filled with one colour, with single pixels set by
// the test, and a pointer position.
class SimScreen : public Screen {
 public:
  std::optional<Image> captureScreen() override {
    if (failCapture) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.bgra.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb c = colourAt(x, y);
        std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
        p[3] = 0xFF;
      }
    }
    return image;
  }
  std::optional<Rgb> pixel(int x, int y) override {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    return colourAt(x, y);
  }
  Point pointerPosition() override { return pointer; }
  std::optional<Size> screenSize() override { return Size{width, height}; }

  // The area as the screen shows it, black outside the screen. The cursor is
  // not drawn in: `withCursor` is recorded only.
  std::optional<Image> captureRect(const Rect& area, bool withCursor) override {
    capturedRects.push_back(area);
    rectsWithCursor += withCursor ? 1 : 0;
    if (failCapture || area.width <= 0 || area.height <= 0) return std::nullopt;
    Image image;
    image.width = area.width;
    image.height = area.height;
    image.bgra.resize(static_cast<std::size_t>(area.width) * area.height * 4);
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const int sx = area.left + x, sy = area.top + y;
        const bool on = sx >= 0 && sy >= 0 && sx < width && sy < height;
        const Rgb c = on ? colourAt(sx, sy) : Rgb{};
        std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * area.width + x) * 4];
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
        p[3] = 0xFF;
      }
    }
    return image;
  }

  std::optional<CursorImage> cursorImage() override {
    if (!cursor) return std::nullopt;
    CursorImage shown = *cursor;
    shown.position = pointer;
    return shown;
  }

  void setPixel(int x, int y, Rgb colour) { pixels[{x, y}] = colour; }
  Rgb colourAt(int x, int y) const {
    const auto it = pixels.find({x, y});
    return it == pixels.end() ? background : it->second;
  }

  int width = 1024;
  int height = 768;
  Rgb background{0xFF, 0xFF, 0xFF};
  std::map<std::pair<int, int>, Rgb> pixels;
  Point pointer;
  bool failCapture = false;
  // The pointer's image (its position is `pointer`); none: not supported.
  std::optional<CursorImage> cursor;
  std::vector<Rect> capturedRects;
  int rectsWithCursor = 0;
};

}  // namespace quillon::platform::sim
