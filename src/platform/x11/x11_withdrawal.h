#pragma once
// Taking a window of this program off the screen and back at the X level,
// behind the toolkit's back: the toolkit still counts it as shown, so a
// dialog in its own loop keeps running.
#include <cstdint>
#include <string>
#include <vector>

// Xlib's display, declared here so that callers need no Xlib header (its
// macros clash with Qt's names).
struct _XDisplay;

namespace quillon::platform::x11 {

// A withdrawn window and the window manager's properties of it, which the
// window manager erases when it lets the window go.
struct Withdrawn {
  std::uint64_t window = 0;
  struct Property {
    unsigned long name = 0, type = 0;
    int format = 0;
    std::vector<unsigned char> data;
  };
  std::vector<Property> kept;
};

// The windows among `windows` in the window manager's stacking order,
// bottom to top; the ones it does not list (unmanaged windows) follow in
// their given order.
std::vector<std::uint64_t> bottomToTop(_XDisplay* display,
                                       const std::vector<std::uint64_t>& windows);

// Withdraws the windows and waits (at most `timeoutMs`) until the window
// manager has taken their frames off the screen.
std::vector<Withdrawn> withdrawWindows(_XDisplay* display,
                                       const std::vector<std::uint64_t>& windows, int timeoutMs);

// Maps them again in the order given, with their properties as they were,
// and waits (at most `timeoutMs`) until they are viewable.
void remapWindows(_XDisplay* display, const std::vector<Withdrawn>& windows, int timeoutMs);

// Waits (at most `timeoutMs`) until the window manager has let go of a
// window its program has hidden.
void waitUntilReleased(_XDisplay* display, std::uint64_t window, int timeoutMs);

// Whether the window is mapped and all its ancestors are (it can show).
bool isViewable(_XDisplay* display, std::uint64_t window);

}  // namespace quillon::platform::x11
