#include "platform/x11/x11_withdrawal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace quillon::platform::x11 {
namespace {

// Requests on windows that went away meanwhile fail harmlessly.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

class QuietErrors {
 public:
  explicit QuietErrors(Display* d) : display_(d) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(ignoreErrors);
  }
  ~QuietErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_;
};

bool readProperty(Display* d, Window w, Atom name, Withdrawn::Property& out) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, name, 0, 4096, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success) {
    return false;
  }
  const bool found = type != None && format != 0;
  if (found) {
    // Xlib hands 32-bit items as longs.
    const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    out = {name, type, format, std::vector<unsigned char>(data, data + count * itemSize)};
  }
  if (data) XFree(data);
  return found;
}

// The window manager has let the window go: it is back under the root and
// no longer in the normal or iconic state.
bool released(Display* d, Window w) {
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return true;  // gone
  if (children) XFree(children);
  if (parent != root) return false;
  Withdrawn::Property state;
  if (!readProperty(d, w, XInternAtom(d, "WM_STATE", False), state)) return true;
  return state.data.size() < sizeof(long) ||
         *reinterpret_cast<const long*>(state.data.data()) == WithdrawnState;
}

template <typename Done>
void waitFor(Display* d, int timeoutMs, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    XSync(d, False);
    if (done() || std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::vector<std::uint64_t> bottomToTop(_XDisplay* d, const std::vector<std::uint64_t>& windows) {
  std::vector<std::uint64_t> out;
  Withdrawn::Property stacking;
  if (d &&
      readProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False),
                   stacking) &&
      stacking.format == 32) {
    const auto* ids = reinterpret_cast<const unsigned long*>(stacking.data.data());
    const std::size_t n = stacking.data.size() / sizeof(long);
    for (std::size_t i = 0; i < n; ++i) {
      if (std::find(windows.begin(), windows.end(), ids[i]) != windows.end()) out.push_back(ids[i]);
    }
  }
  for (std::uint64_t w : windows) {
    if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  }
  return out;
}

std::vector<Withdrawn> withdrawWindows(_XDisplay* d, const std::vector<std::uint64_t>& windows,
                                       int timeoutMs) {
  std::vector<Withdrawn> out;
  if (!d) return out;
  const Atom kept[] = {XInternAtom(d, "_NET_WM_STATE", False),
                       XInternAtom(d, "_NET_WM_DESKTOP", False)};
  {
    QuietErrors quiet(d);
    for (std::uint64_t id : windows) {
      Withdrawn entry{id, {}};
      for (Atom name : kept) {
        if (Withdrawn::Property p; readProperty(d, id, name, p)) entry.kept.push_back(std::move(p));
      }
      XWithdrawWindow(d, static_cast<Window>(id), DefaultScreen(d));
      out.push_back(std::move(entry));
    }
  }
  waitFor(d, timeoutMs, [&] {
    QuietErrors quiet(d);
    return std::all_of(out.begin(), out.end(),
                       [&](const Withdrawn& w) { return released(d, w.window); });
  });
  return out;
}

void waitUntilReleased(_XDisplay* d, std::uint64_t window, int timeoutMs) {
  if (!d) return;
  waitFor(d, timeoutMs, [&] {
    QuietErrors quiet(d);
    return released(d, static_cast<Window>(window));
  });
}

void remapWindows(_XDisplay* d, const std::vector<Withdrawn>& windows, int timeoutMs) {
  if (!d) return;
  {
    QuietErrors quiet(d);
    for (const Withdrawn& w : windows) {
      for (const auto& p : w.kept) {
        const int items = static_cast<int>(
            p.data.size() /
            (p.format == 32 ? sizeof(long) : static_cast<std::size_t>(p.format / 8)));
        XChangeProperty(d, static_cast<Window>(w.window), p.name, p.type, p.format, PropModeReplace,
                        p.data.data(), items);
      }
      XMapWindow(d, static_cast<Window>(w.window));
    }
  }
  waitFor(d, timeoutMs, [&] {
    QuietErrors quiet(d);
    return std::all_of(windows.begin(), windows.end(),
                       [&](const Withdrawn& w) { return isViewable(d, w.window); });
  });
}

bool isViewable(_XDisplay* d, std::uint64_t window) {
  if (!d) return false;
  QuietErrors quiet(d);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, static_cast<Window>(window), &attributes)) return false;
  return attributes.map_state == IsViewable;
}

}  // namespace quillon::platform::x11
