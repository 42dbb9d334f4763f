#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon::platform {

using WindowId = std::uint64_t;

// A top-level window as the window list shows it. Texts are CP932 (the
// backend converts the UTF-8 titles). The position and size are those of the
// outer frame, decorations included.
struct WindowInfo {
  WindowId id = 0;
  std::string title;
  std::string className;
  // Shown by its program: a minimised window is visible too, as on Windows.
  bool visible = false;
  int left = 0, top = 0, width = 0, height = 0;
  int pid = 0;
  bool minimized = false;
  bool maximized = false;
};

// How a window is to be shown (the show commands of the window steps).
// Restore brings a minimised window back as it was (maximised or not);
// Normal leaves it neither minimised nor maximised.
enum class ShowCommand { Show, Hide, Minimize, Maximize, Restore, Normal };

// Top-level windows of the desktop. The methods with a body are optional:
// a backend that does not override one does not support it, and the body
// says what the caller then gets (false: nothing was done).
class Windows {
 public:
  virtual ~Windows() = default;
  // Every top-level window, front to back; hidden (unmapped) client windows
  // included, with visible = false.
  virtual std::vector<WindowInfo> topLevelWindows() = 0;

  // One window as topLevelWindows() would list it; nullopt when it no longer
  // exists (or not supported by this backend).
  virtual std::optional<WindowInfo> window(WindowId /*id*/) { return std::nullopt; }

  // The active (foreground) window; nullopt when none is, or not supported.
  virtual std::optional<WindowId> activeWindow() { return std::nullopt; }

  // Asks for the window to be raised and given the focus, as a task bar or
  // pager asks; true when the request was made. It takes effect when the
  // window manager has handled it.
  virtual bool activate(WindowId /*id*/) { return false; }

  // Brings the window to the front, restoring it first when it is minimised
  // and `restore` is set, and waits a moment for it to become active; true
  // when it is the active window afterwards.
  virtual bool forceForeground(WindowId /*id*/, bool /*restore*/) { return false; }

  // Shows, hides, minimises, maximises or restores the window; true when the
  // request was made.
  virtual bool setShowState(WindowId /*id*/, ShowCommand /*command*/) { return false; }

  // Moves and sizes the outer frame; true when the request was made.
  virtual bool moveResize(WindowId /*id*/, int /*left*/, int /*top*/, int /*width*/,
                          int /*height*/) {
    return false;
  }

  // Asks the window to close, as its close box does; true when asked.
  virtual bool close(WindowId /*id*/) { return false; }

  // Ends the window's program without asking it; true when that was done.
  virtual bool forceClose(WindowId /*id*/) { return false; }

  // Whether the window's program answers within the time (a hung program
  // does not). A window that cannot be asked counts as answering, and so
  // does every window of a backend that does not support the test.
  virtual bool answers(WindowId /*id*/, int /*timeoutMs*/) { return true; }
};

}  // namespace quillon::platform
