#pragma once
// The screen marker on X11: four thin red windows that the window manager
// leaves alone (override-redirect), stacked above everything. Unlike lines
// drawn on the root window they show on composited desktops too, and taking
// them away has the server repaint whatever they covered.
#include <X11/Xlib.h>

#include <array>
#include <memory>

#include "platform/screen_marker.h"
#include "platform/x11/x11_connection.h"

namespace quillon::platform {

class X11ScreenMarker final : public ScreenMarker {
 public:
  explicit X11ScreenMarker(std::shared_ptr<x11::X11Connection> connection);
  ~X11ScreenMarker() override;
  X11ScreenMarker(const X11ScreenMarker&) = delete;
  X11ScreenMarker& operator=(const X11ScreenMarker&) = delete;

  void show(const Rect& area) override;
  void hide() override;

 private:
  std::shared_ptr<x11::X11Connection> x_;
  std::array<Window, 4> edges_{};
  bool shown_ = false;
};

}  // namespace quillon::platform
