#pragma once
// The screen's pixels and the pointer of an X11 display.
#include <memory>

#include "platform/screen.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_root_grabber.h"

namespace quillon::platform {

// Captures come from the root window, so they show what the screen shows:
// overlapping windows included. The primary screen is the primary RandR
// output's size, taken from the root's origin.
class X11Screen final : public Screen {
 public:
  explicit X11Screen(std::shared_ptr<x11::X11Connection> connection);

  std::optional<Image> captureScreen() override;
  std::optional<Rgb> pixel(int x, int y) override;
  Point pointerPosition() override;
  std::optional<Size> screenSize() override;
  // The cursor is drawn with its hot spot on the pointer position.
  std::optional<Image> captureRect(const Rect& area, bool withCursor) override;
  std::optional<Image> captureWindow(WindowId window, bool withCursor) override;
  // nullopt when the server lacks the XFixes extension.
  std::optional<CursorImage> cursorImage() override;

  bool captureInto(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                   std::size_t stride) override;
  std::optional<Rect> windowArea(WindowId window) override;
  bool usesSharedMemory() const { return grabber_.usesSharedMemory(); }

 private:
  std::shared_ptr<x11::X11Connection> x_;
  x11::RootGrabber grabber_;
  bool hasXFixes_ = false;
};

// Draws a cursor image (premultiplied alpha) into a captured image whose
// top-left pixel is `origin` on the screen.
void drawCursor(Image& image, Point origin, const CursorImage& cursor);

}  // namespace quillon::platform
