#pragma once
// The real desktop the player acts on: XTest input, the EWMH window list,
// the screen, each on the connection it needs, and other programs' controls
// through AT-SPI (the accessibility bus is joined on their first use).
#include <memory>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/windows.h"

namespace quillon::platform {

class X11Desktop {
 public:
  // nullptr when the display cannot be opened or lacks XTest or XKB.
  static std::unique_ptr<X11Desktop> open();

  Input& input() { return *input_; }
  Windows& windows() { return *windows_; }
  Screen& screen() { return *screen_; }
  Controls& controls() { return *controls_; }

 private:
  X11Desktop() = default;

  // Kept as the interfaces, so users do not see Xlib's macros.
  std::unique_ptr<Input> input_;
  std::unique_ptr<Windows> windows_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Controls> controls_;
};

}  // namespace quillon::platform
