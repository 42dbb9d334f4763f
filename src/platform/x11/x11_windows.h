#pragma once
// The top-level windows of an X11 desktop, read and driven through the
// window manager's EWMH hints (plain Xlib calls when no window manager runs).
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/windows.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_ping.h"

namespace quillon::platform {

// The window list is _NET_CLIENT_LIST_STACKING front to back, followed by the
// unmapped client windows that the window manager does not manage (hidden
// windows). A managed window is visible, minimised ones included; a hidden
// window is not. Window ids are X window ids of the client windows.
class X11Windows final : public Windows {
 public:
  explicit X11Windows(std::shared_ptr<x11::X11Connection> connection);

  std::vector<WindowInfo> topLevelWindows() override;
  std::optional<WindowInfo> window(WindowId id) override;
  std::optional<WindowId> activeWindow() override;
  bool activate(WindowId id) override;
  bool forceForeground(WindowId id, bool restore) override;
  bool setShowState(WindowId id, ShowCommand command) override;
  bool moveResize(WindowId id, int left, int top, int width, int height) override;
  bool close(WindowId id) override;
  // Ends the process named by _NET_WM_PID (SIGTERM) when it runs on this
  // machine, else disconnects the window's client from the server. Never
  // ends this process.
  bool forceClose(WindowId id) override;
  bool answers(WindowId id, int timeoutMs) override;

 private:
  std::optional<WindowInfo> describe(Window window, bool managed);
  // Managed client windows bottom to top; nullopt without a window manager.
  std::optional<std::vector<Window>> managedWindows();
  bool windowManagerRuns();
  void sendToRoot(Window window, const char* messageType, long l0, long l1 = 0, long l2 = 0,
                  long l3 = 0, long l4 = 0);
  bool waitUntilActive(Window window);
  // Waits (up to a second) until the window manager shows the window at its normal size.
  void awaitNormal(WindowId id);

  std::shared_ptr<x11::X11Connection> x_;
  x11::Pinger pinger_;
};

}  // namespace quillon::platform
