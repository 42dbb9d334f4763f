#include "platform/x11/x11_window_class.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace quillon::platform::x11 {

void setWindowClass(_XDisplay* display, std::uint64_t window, const char* instance,
                    const char* className) {
  if (!display || !window) return;
  // XClassHint takes non-const strings.
  std::string instancePart(instance), classPart(className);
  XClassHint hint{instancePart.data(), classPart.data()};
  XSetClassHint(display, static_cast<Window>(window), &hint);
  XFlush(display);
}

}  // namespace quillon::platform::x11
