#include "platform/x11/x11_desktop.h"

#include "platform/x11/lazy_controls.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_windows.h"

namespace quillon::platform {

std::unique_ptr<X11Desktop> X11Desktop::open() {
  // The input reads and drops the events of its connection, so it has one alone.
  auto inputConnection = x11::X11Connection::open();
  auto shared = x11::X11Connection::open();
  if (!inputConnection || !shared) return nullptr;
  std::unique_ptr<X11Desktop> desktop(new X11Desktop);
  desktop->input_ = X11Input::create(inputConnection);
  if (!desktop->input_) return nullptr;
  desktop->windows_ = std::make_unique<X11Windows>(shared);
  desktop->screen_ = std::make_unique<X11Screen>(shared);
  desktop->controls_ = std::make_unique<LazyControls>(*desktop->windows_);
  return desktop;
}

}  // namespace quillon::platform
