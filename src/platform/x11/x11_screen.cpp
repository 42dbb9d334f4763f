#include "platform/x11/x11_screen.h"

#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <utility>

#include "platform/x11/x11_geometry.h"

namespace quillon::platform {

X11Screen::X11Screen(std::shared_ptr<x11::X11Connection> connection)
    : x_(std::move(connection)), grabber_(x_) {
  int eventBase = 0, errorBase = 0;
  hasXFixes_ = XFixesQueryExtension(x_->display(), &eventBase, &errorBase) == True;
}

std::optional<Size> X11Screen::screenSize() {
  return x11::primaryScreenSize(*x_);
}

std::optional<Image> X11Screen::captureScreen() {
  const Size size = x11::primaryScreenSize(*x_);
  return captureRect({0, 0, size.width, size.height}, false);
}

bool X11Screen::captureInto(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                            std::size_t stride) {
  if (area.width <= 0 || area.height <= 0) return false;
  const Size root = x11::rootSize(*x_);
  const Rect inside = x11::intersect(area, {0, 0, root.width, root.height});
  const std::size_t bytes = layout == PixelLayout::bgra ? 4 : 3;
  // Black, and opaque, only where the screen does not reach.
  const auto black = [&](int y, int x, int width) {
    std::uint8_t* at = pixels + static_cast<std::size_t>(y) * stride + x * bytes;
    if (layout == PixelLayout::bgr) {
      std::fill_n(at, width * bytes, 0);
      return;
    }
    for (int i = 0; i < width; ++i) {
      at[i * 4 + 0] = at[i * 4 + 1] = at[i * 4 + 2] = 0;
      at[i * 4 + 3] = 0xFF;
    }
  };
  if (inside.width <= 0 || inside.height <= 0) {
    for (int y = 0; y < area.height; ++y) black(y, 0, area.width);
    return true;
  }
  const int top = inside.top - area.top, left = inside.left - area.left;
  const int right = area.width - left - inside.width;
  for (int y = 0; y < area.height; ++y) {
    if (y < top || y >= top + inside.height) {
      black(y, 0, area.width);
      continue;
    }
    if (left > 0) black(y, 0, left);
    if (right > 0) black(y, left + inside.width, right);
  }
  return grabber_.grabInto(inside, layout,
                           pixels + static_cast<std::size_t>(top) * stride + left * bytes, stride);
}

std::optional<Image> X11Screen::captureRect(const Rect& area, bool withCursor) {
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  Image image;
  image.width = area.width;
  image.height = area.height;
  image.bgra.resize(static_cast<std::size_t>(area.width) * area.height * 4);
  if (!captureInto(area, PixelLayout::bgra, image.bgra.data(),
                   static_cast<std::size_t>(area.width) * 4)) {
    return std::nullopt;
  }
  if (withCursor) {
    if (const auto cursor = cursorImage()) drawCursor(image, {area.left, area.top}, *cursor);
  }
  return image;
}

std::optional<Rect> X11Screen::windowArea(WindowId window) {
  const auto outer = x11::outerRect(*x_, static_cast<Window>(window));
  if (!outer) return std::nullopt;
  const Size root = x11::rootSize(*x_);
  const Rect visible = x11::intersect(*outer, {0, 0, root.width, root.height});
  if (visible.width <= 0 || visible.height <= 0) return std::nullopt;
  return visible;
}

std::optional<Image> X11Screen::captureWindow(WindowId window, bool withCursor) {
  const auto visible = windowArea(window);
  if (!visible) return std::nullopt;
  return captureRect(*visible, withCursor);
}

std::optional<Rgb> X11Screen::pixel(int x, int y) {
  const Size root = x11::rootSize(*x_);
  if (x < 0 || y < 0 || x >= root.width || y >= root.height) return std::nullopt;
  const auto image = grabber_.grab({x, y, 1, 1});
  if (!image) return std::nullopt;
  return Rgb{image->bgra[2], image->bgra[1], image->bgra[0]};
}

Point X11Screen::pointerPosition() {
  Window rootReturn = None, child = None;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(x_->display(), x_->root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                &mask);
  return {rootX, rootY};
}

std::optional<CursorImage> X11Screen::cursorImage() {
  if (!hasXFixes_) return std::nullopt;
  XFixesCursorImage* raw = XFixesGetCursorImage(x_->display());
  if (!raw) return std::nullopt;
  CursorImage cursor;
  cursor.position = {raw->x, raw->y};
  cursor.hotspot = {raw->xhot, raw->yhot};
  cursor.image.width = raw->width;
  cursor.image.height = raw->height;
  cursor.image.bgra.resize(static_cast<std::size_t>(raw->width) * raw->height * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(raw->width) * raw->height; ++i) {
    // 32-bit ARGB in a long each.
    const auto argb = static_cast<std::uint32_t>(raw->pixels[i]);
    cursor.image.bgra[i * 4 + 0] = static_cast<std::uint8_t>(argb);
    cursor.image.bgra[i * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
    cursor.image.bgra[i * 4 + 2] = static_cast<std::uint8_t>(argb >> 16);
    cursor.image.bgra[i * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
  }
  XFree(raw);
  return cursor;
}

void drawCursor(Image& image, Point origin, const CursorImage& cursor) {
  const int left = cursor.position.x - cursor.hotspot.x - origin.x;
  const int top = cursor.position.y - cursor.hotspot.y - origin.y;
  for (int cy = 0; cy < cursor.image.height; ++cy) {
    const int y = top + cy;
    if (y < 0 || y >= image.height) continue;
    for (int cx = 0; cx < cursor.image.width; ++cx) {
      const int x = left + cx;
      if (x < 0 || x >= image.width) continue;
      const std::uint8_t* src =
          &cursor.image.bgra[(static_cast<std::size_t>(cy) * cursor.image.width + cx) * 4];
      std::uint8_t* dst = &image.bgra[(static_cast<std::size_t>(y) * image.width + x) * 4];
      const int keep = 255 - src[3];
      for (int c = 0; c < 3; ++c) {
        dst[c] = static_cast<std::uint8_t>(std::min(255, src[c] + (dst[c] * keep + 127) / 255));
      }
    }
  }
}

}  // namespace quillon::platform
