#pragma once
#include <cstdint>

// Xlib's display, declared here so that callers need no Xlib header (its
// macros clash with Qt's names).
struct _XDisplay;

namespace quillon::platform::x11 {

// Sets the WM_CLASS of `window` on the connection `display` (instance and
// class parts), so that steps and other instances find the window by class.
void setWindowClass(_XDisplay* display, std::uint64_t window, const char* instance,
                    const char* className);

}  // namespace quillon::platform::x11
