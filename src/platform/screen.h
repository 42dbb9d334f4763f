#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace quillon::platform {

// A captured image, 8-bit BGRA rows top to bottom (alpha unused).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0; }
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
  int x = 0, y = 0;
};

// The screen as pixels, and the pointer position.
class Screen {
 public:
  virtual ~Screen() = default;
  // The whole primary screen; nullopt when it cannot be captured.
  virtual std::optional<Image> captureScreen() = 0;
  virtual std::optional<Rgb> pixel(int x, int y) = 0;
  virtual Point pointerPosition() = 0;
};

}  // namespace quillon::platform
