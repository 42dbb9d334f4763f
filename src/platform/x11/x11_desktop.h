#pragma once
// The real desktop the player acts on: XTest input, the EWMH window list and
// the screen, each on the connection it needs.
#include <memory>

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

 private:
  X11Desktop() = default;

  // Kept as the interfaces, so users do not see Xlib's macros.
  std::unique_ptr<Input> input_;
  std::unique_ptr<Windows> windows_;
  std::unique_ptr<Screen> screen_;
};

}  // namespace quillon::platform
