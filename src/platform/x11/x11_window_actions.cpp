// Acting on top-level windows: activation, show state, placement, closing.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#include "platform/x11/x11_properties.h"
#include "platform/x11/x11_windows.h"

namespace quillon::platform {
namespace {

// How a request says who made it: 2 is a pager or task bar, which the window
// manager obeys without its focus-stealing guard.
constexpr long kSourcePager = 2;
constexpr long kStateRemove = 0, kStateAdd = 1;

// How long forceForeground waits for the window manager to act, per attempt.
constexpr std::chrono::milliseconds kActivationWait{300};

std::string hostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

void X11Windows::sendToRoot(Window window, const char* messageType, long l0, long l1, long l2,
                            long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x_->atom(messageType);
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(x_->display(), x_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(x_->display());
}

bool X11Windows::activate(WindowId id) {
  const auto w = static_cast<Window>(id);
  x11::ErrorTrap trap(*x_);
  if (windowManagerRuns()) {
    sendToRoot(w, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, None);
  } else {
    XMapRaised(x_->display(), w);
    XSetInputFocus(x_->display(), w, RevertToParent, CurrentTime);
  }
  return !trap.failed();
}

bool X11Windows::waitUntilActive(Window window) {
  const auto deadline = std::chrono::steady_clock::now() + kActivationWait;
  for (;;) {
    if (activeWindow() == static_cast<WindowId>(window)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool X11Windows::forceForeground(WindowId id, bool restore) {
  const auto w = static_cast<Window>(id);
  const auto info = window(id);
  if (!info) return false;
  if (restore && info->minimized) setShowState(id, ShowCommand::Restore);
  if (activeWindow() == id) return true;
  activate(id);
  if (waitUntilActive(w)) return true;
  // The window manager did not oblige: raise the window and take the focus
  // ourselves.
  {
    x11::ErrorTrap trap(*x_);
    XRaiseWindow(x_->display(), w);
    XSetInputFocus(x_->display(), w, RevertToParent, CurrentTime);
    if (trap.failed()) return false;
  }
  return waitUntilActive(w);
}

bool X11Windows::setShowState(WindowId id, ShowCommand command) {
  const auto w = static_cast<Window>(id);
  const auto info = window(id);
  if (!info) return false;
  Display* d = x_->display();
  const long maxV = static_cast<long>(x_->atom("_NET_WM_STATE_MAXIMIZED_VERT"));
  const long maxH = static_cast<long>(x_->atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
  x11::ErrorTrap trap(*x_);
  switch (command) {
    case ShowCommand::Show:
      // A minimised window stays minimised, as on Windows.
      if (!info->minimized) XMapWindow(d, w);
      break;
    case ShowCommand::Hide:
      XWithdrawWindow(d, w, x_->screen());
      break;
    case ShowCommand::Minimize:
      XIconifyWindow(d, w, x_->screen());
      break;
    case ShowCommand::Maximize:
      if (info->minimized || !info->visible) XMapWindow(d, w);
      sendToRoot(w, "_NET_WM_STATE", kStateAdd, maxV, maxH, kSourcePager);
      break;
    case ShowCommand::Restore:
      // Out of the icon the window comes back as it was (maximised or not);
      // a window that is not minimised leaves its maximised state.
      if (info->minimized || !info->visible) {
        XMapWindow(d, w);
      } else if (info->maximized) {
        sendToRoot(w, "_NET_WM_STATE", kStateRemove, maxV, maxH, kSourcePager);
      }
      break;
    case ShowCommand::Normal:
      // Both at once: the window manager handles them in order, so a window
      // minimised while maximised comes back at its normal size.
      if (info->minimized || !info->visible) XMapWindow(d, w);
      if (info->maximized) sendToRoot(w, "_NET_WM_STATE", kStateRemove, maxV, maxH, kSourcePager);
      if (info->minimized || !info->visible || info->maximized) awaitNormal(id);
      break;
  }
  return !trap.failed();
}

// A move or resize that follows at once must find the window at its normal
// size with its normal frame: a window manager that is still restoring it
// would otherwise put it back where it was before it was maximised.
void X11Windows::awaitNormal(WindowId id) {
  if (!windowManagerRuns()) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
  while (std::chrono::steady_clock::now() < deadline) {
    XSync(x_->display(), False);
    const auto info = window(id);
    if (!info || (info->visible && !info->minimized && !info->maximized)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool X11Windows::moveResize(WindowId id, int left, int top, int width, int height) {
  const auto w = static_cast<Window>(id);
  const auto info = window(id);
  if (!info) return false;
  // The frame around the client window stays as it is.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x_->display(), w, &attributes)) return false;
  const int frameWidth = info->width - attributes.width;
  const int frameHeight = info->height - attributes.height;
  const int clientWidth = std::max(1, width - frameWidth);
  const int clientHeight = std::max(1, height - frameHeight);
  x11::ErrorTrap trap(*x_);
  if (windowManagerRuns()) {
    // North-west gravity: the position is that of the frame's outer corner.
    constexpr long kNorthWest = 1;
    constexpr long kAllFields = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11);
    sendToRoot(w, "_NET_MOVERESIZE_WINDOW", kNorthWest | kAllFields | (kSourcePager << 12), left,
               top, clientWidth, clientHeight);
  } else {
    XMoveResizeWindow(x_->display(), w, left, top, static_cast<unsigned>(clientWidth),
                      static_cast<unsigned>(clientHeight));
  }
  return !trap.failed();
}

bool X11Windows::close(WindowId id) {
  const auto w = static_cast<Window>(id);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x_->display(), w, &attributes)) return false;
  x11::ErrorTrap trap(*x_);
  if (windowManagerRuns()) {
    sendToRoot(w, "_NET_CLOSE_WINDOW", CurrentTime, kSourcePager);
  } else if (x11::hasProtocol(*x_, w, "WM_DELETE_WINDOW")) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = x_->atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x_->atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_->display(), w, False, NoEventMask, &event);
  } else {
    // What a window manager does with a window that cannot be asked.
    XKillClient(x_->display(), w);
  }
  return !trap.failed();
}

bool X11Windows::forceClose(WindowId id) {
  const auto w = static_cast<Window>(id);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x_->display(), w, &attributes)) return false;
  const auto pid = x11::number(*x_, w, "_NET_WM_PID", XA_CARDINAL);
  if (pid && static_cast<pid_t>(*pid) == getpid()) return false;
  // A process number means something only on the machine the client runs on.
  const auto machine = x11::textUtf8(*x_, w, "WM_CLIENT_MACHINE");
  if (pid && *pid > 1 && *pid <= static_cast<unsigned long>(INT_MAX) && machine &&
      *machine == hostName()) {
    return kill(static_cast<pid_t>(*pid), SIGTERM) == 0;
  }
  x11::ErrorTrap trap(*x_);
  XKillClient(x_->display(), w);
  return !trap.failed();
}

bool X11Windows::answers(WindowId id, int timeoutMs) {
  return pinger_.answers(static_cast<Window>(id), timeoutMs);
}

}  // namespace quillon::platform
