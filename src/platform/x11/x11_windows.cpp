#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <utility>

#include "platform/cp932.h"
#include "platform/x11/x11_geometry.h"
#include "platform/x11/x11_properties.h"

namespace quillon::platform {
namespace {

constexpr unsigned long kIconicState = 3;  // ICCCM WM_STATE

bool contains(const std::vector<unsigned long>& values, unsigned long value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

X11Windows::X11Windows(std::shared_ptr<x11::X11Connection> connection)
    : x_(std::move(connection)), pinger_(DisplayString(x_->display())) {}

bool X11Windows::windowManagerRuns() {
  // The check window names itself, unless it is a stale one of a window
  // manager that has gone.
  const auto check = x11::number(*x_, x_->root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (!check || *check == None) return false;
  const auto self = x11::number(*x_, *check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return self && *self == *check;
}

std::optional<std::vector<Window>> X11Windows::managedWindows() {
  if (!windowManagerRuns()) return std::nullopt;
  auto list = x11::numbers(*x_, x_->root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  if (!list) list = x11::numbers(*x_, x_->root(), "_NET_CLIENT_LIST", XA_WINDOW);
  if (!list) return std::nullopt;
  return std::vector<Window>(list->begin(), list->end());
}

std::optional<WindowInfo> X11Windows::describe(Window window, bool managed) {
  Display* d = x_->display();
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return std::nullopt;

  WindowInfo info;
  info.id = window;
  info.title = cp932::fromUtf8(x11::titleUtf8(*x_, window));
  info.className = cp932::fromUtf8(x11::classUtf8(*x_, window));
  info.pid = static_cast<int>(x11::number(*x_, window, "_NET_WM_PID", XA_CARDINAL).value_or(0));

  const auto states =
      x11::numbers(*x_, window, "_NET_WM_STATE", XA_ATOM).value_or(std::vector<unsigned long>());
  const Atom wmState = x_->atom("WM_STATE");
  const bool iconic = x11::number(*x_, window, "WM_STATE", wmState) == kIconicState;
  info.minimized = iconic || contains(states, x_->atom("_NET_WM_STATE_HIDDEN"));
  info.maximized = contains(states, x_->atom("_NET_WM_STATE_MAXIMIZED_VERT")) &&
                   contains(states, x_->atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
  // Minimised windows count as shown, as on Windows; an unmanaged window
  // only while the server shows it.
  info.visible =
      managed ? (attributes.map_state != IsUnmapped || iconic) : attributes.map_state == IsViewable;

  const auto outer = x11::outerRect(*x_, window);
  if (!outer) return std::nullopt;
  info.left = outer->left;
  info.top = outer->top;
  info.width = outer->width;
  info.height = outer->height;
  return info;
}

std::vector<WindowInfo> X11Windows::topLevelWindows() {
  Display* d = x_->display();
  std::vector<WindowInfo> result;
  const auto managed = managedWindows();
  if (managed) {
    for (auto it = managed->rbegin(); it != managed->rend(); ++it) {
      if (auto info = describe(*it, true)) result.push_back(std::move(*info));
    }
  }

  Window rootReturn = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, x_->root(), &rootReturn, &parent, &children, &count)) return result;
  const std::vector<Window> stack(children, children + count);
  if (children) XFree(children);

  // Root children top to bottom: with a window manager the unmanaged
  // unmapped client windows (frames and menus are left out); without one,
  // every client window.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const Window w = *it;
    if (managed && std::find(managed->begin(), managed->end(), w) != managed->end()) continue;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) continue;
    if (attributes.override_redirect || attributes.c_class == InputOnly) continue;
    if (managed && attributes.map_state != IsUnmapped) continue;
    XClassHint hint{nullptr, nullptr};
    if (!XGetClassHint(d, w, &hint)) continue;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (auto info = describe(w, false)) result.push_back(std::move(*info));
  }
  return result;
}

std::optional<WindowInfo> X11Windows::window(WindowId id) {
  const auto managed = managedWindows();
  const bool isManaged = managed && std::find(managed->begin(), managed->end(),
                                              static_cast<Window>(id)) != managed->end();
  return describe(static_cast<Window>(id), isManaged);
}

std::optional<WindowId> X11Windows::activeWindow() {
  if (windowManagerRuns()) {
    const auto active = x11::number(*x_, x_->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (active) {
      if (*active == None) return std::nullopt;
      return static_cast<WindowId>(*active);
    }
  }
  // No window manager to ask: the top-level window that holds the focus.
  Display* d = x_->display();
  Window focus = None;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == x_->root()) return std::nullopt;
  for (;;) {
    const Window parent = x11::parentOf(*x_, focus);
    if (parent == 0) return std::nullopt;
    if (parent == x_->root()) return static_cast<WindowId>(focus);
    focus = parent;
  }
}

}  // namespace quillon::platform
