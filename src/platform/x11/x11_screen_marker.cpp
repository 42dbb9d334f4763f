#include "platform/x11/x11_screen_marker.h"

#include <algorithm>

namespace quillon::platform {
namespace {

constexpr int kLineWidth = 2;

unsigned long pureRed(Display* display, int screen) {
  XColor red{};
  red.red = 0xFFFF;
  red.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(display, DefaultColormap(display, screen), &red)) return red.pixel;
  return WhitePixel(display, screen);
}

}  // namespace

X11ScreenMarker::X11ScreenMarker(std::shared_ptr<x11::X11Connection> connection)
    : x_(std::move(connection)) {}

X11ScreenMarker::~X11ScreenMarker() {
  hide();
}

void X11ScreenMarker::show(const Rect& area) {
  hide();
  Display* display = x_->display();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = pureRed(display, x_->screen());
  attributes.save_under = True;
  // A line never thinner than the rectangle allows, never of size 0 (X
  // refuses windows without area).
  const int width = std::max(area.width, 1), height = std::max(area.height, 1);
  const int line = std::min({kLineWidth, width, height});
  const Rect edges[] = {
      {area.left, area.top, width, line},                  // top
      {area.left, area.top + height - line, width, line},  // bottom
      {area.left, area.top, line, height},                 // left
      {area.left + width - line, area.top, line, height},  // right
  };
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    const Rect& e = edges[i];
    edges_[i] =
        XCreateWindow(display, x_->root(), e.left, e.top, static_cast<unsigned>(e.width),
                      static_cast<unsigned>(e.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel | CWSaveUnder, &attributes);
    XMapRaised(display, edges_[i]);
  }
  XSync(display, False);
  shown_ = true;
}

void X11ScreenMarker::hide() {
  if (!shown_) return;
  for (Window& edge : edges_) {
    XDestroyWindow(x_->display(), edge);
    edge = 0;
  }
  XSync(x_->display(), False);
  shown_ = false;
}

}  // namespace quillon::platform
