#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/windows.h"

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
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle of the screen in pixels.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The pointer's current image. Unlike a captured Image, its alpha is used:
// premultiplied, 0 transparent.
struct CursorImage {
  Point position;  // the pointer on the screen
  Point hotspot;   // the pixel of the image that sits on `position`
  Image image;
};

// How captureInto lays out a pixel: B, G, R and 0xFF, or B, G, R.
enum class PixelLayout { bgra, bgr };

// The screen as pixels, and the pointer position. The methods with a body are
// optional: a backend that does not override one does not support it.
class Screen {
 public:
  virtual ~Screen() = default;
  // The whole primary screen; nullopt when it cannot be captured.
  virtual std::optional<Image> captureScreen() = 0;
  virtual std::optional<Rgb> pixel(int x, int y) = 0;
  virtual Point pointerPosition() = 0;

  // The primary screen's size; nullopt when not supported.
  virtual std::optional<Size> screenSize() { return std::nullopt; }

  // A rectangle of the screen, `area.width` by `area.height` pixels; the
  // parts outside the screen come out black. With `withCursor` the pointer's
  // image is drawn in where it is. nullopt for an empty rectangle, a failed
  // capture, or when not supported.
  virtual std::optional<Image> captureRect(const Rect& /*area*/, bool /*withCursor*/) {
    return std::nullopt;
  }

  // The part of the screen that a top-level window's outer frame covers, cut
  // to the screen, as the screen shows it (windows in front of it included).
  // nullopt when the window does not exist or lies wholly off the screen, or
  // when not supported.
  virtual std::optional<Image> captureWindow(WindowId /*window*/, bool /*withCursor*/) {
    return std::nullopt;
  }

  // A rectangle of the screen as captureRect takes it (pointer not drawn,
  // parts off the screen black), written into memory the caller owns and
  // may reuse: `area.height` rows `stride` bytes apart, pixels as `layout`
  // says. For callers that capture again and again it saves an allocation,
  // a fill and a conversion. False when the capture failed or `area` is
  // empty (the memory is then undefined).
  virtual bool captureInto(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                           std::size_t stride);

  // The part of the screen captureWindow would capture for the window;
  // nullopt when it would capture nothing, or when not supported.
  virtual std::optional<Rect> windowArea(WindowId /*window*/) { return std::nullopt; }

  // The pointer's image and place; nullopt when not supported.
  virtual std::optional<CursorImage> cursorImage() { return std::nullopt; }
};

// Copies `height` rows of `width` BGRx pixels (the unused byte ignored) into
// `layout`.
void convertBgraRows(const std::uint8_t* from, std::size_t fromStride, int width, int height,
                     PixelLayout layout, std::uint8_t* to, std::size_t toStride);

}  // namespace quillon::platform
