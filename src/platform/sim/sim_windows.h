#pragma once
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows.h"

namespace quillon::platform::sim {

// A settable list of top-level windows, front to back. Texts are CP932.
//
// The actions take effect at once: activating raises the window to the front
// and makes it active, closing (asked or forced) removes it. Each request is
// recorded in `requests`.
class SimWindows : public Windows {
 public:
  struct Request {
    std::string action;  // "activate", "foreground", "show", "hide", "minimize", "maximize",
                         // "restore", "normal", "moveResize", "close", "forceClose"
    WindowId id = 0;
    friend bool operator==(const Request&, const Request&) = default;
  };

  std::vector<WindowInfo> topLevelWindows() override {
    ++enumerations;
    return windows;
  }

  std::optional<WindowInfo> window(WindowId id) override {
    const WindowInfo* w = find(id);
    if (!w) return std::nullopt;
    return *w;
  }

  std::optional<WindowId> activeWindow() override { return active; }

  bool activate(WindowId id) override {
    requests.push_back({"activate", id});
    return raise(id);
  }

  bool forceForeground(WindowId id, bool restore) override {
    requests.push_back({"foreground", id});
    WindowInfo* w = find(id);
    if (!w) return false;
    if (restore) w->minimized = false;
    if (refusesFocus.contains(id)) return active == id;
    return raise(id);
  }

  bool setShowState(WindowId id, ShowCommand command) override {
    static constexpr const char* kNames[] = {"show",     "hide",    "minimize",
                                             "maximize", "restore", "normal"};
    requests.push_back({kNames[static_cast<int>(command)], id});
    WindowInfo* w = find(id);
    if (!w) return false;
    switch (command) {
      case ShowCommand::Show:
        if (!staysHidden.contains(id)) w->visible = true;
        break;
      case ShowCommand::Hide:
        w->visible = false;
        break;
      case ShowCommand::Minimize:
        w->minimized = true;
        break;
      case ShowCommand::Maximize:
        w->visible = true;
        w->minimized = false;
        w->maximized = true;
        break;
      case ShowCommand::Restore:
        w->visible = true;
        if (w->minimized) {
          w->minimized = false;
        } else {
          w->maximized = false;
        }
        break;
      case ShowCommand::Normal:
        w->visible = true;
        w->minimized = false;
        w->maximized = false;
        break;
    }
    return true;
  }

  bool moveResize(WindowId id, int left, int top, int width, int height) override {
    requests.push_back({"moveResize", id});
    WindowInfo* w = find(id);
    if (!w) return false;
    w->left = left;
    w->top = top;
    w->width = width;
    w->height = height;
    return true;
  }

  bool close(WindowId id) override {
    requests.push_back({"close", id});
    return remove(id);
  }

  bool forceClose(WindowId id) override {
    requests.push_back({"forceClose", id});
    return remove(id);
  }

  bool answers(WindowId id, int /*timeoutMs*/) override { return !hung.contains(id); }

  // Adds a window behind the others and returns its id.
  WindowId add(std::string title, std::string className, bool visible = true) {
    WindowInfo info;
    info.id = ++lastId_;
    info.title = std::move(title);
    info.className = std::move(className);
    info.visible = visible;
    windows.push_back(std::move(info));
    return lastId_;
  }

  // Sets a window's outer frame.
  void place(WindowId id, int left, int top, int width, int height) {
    if (WindowInfo* w = find(id)) {
      w->left = left;
      w->top = top;
      w->width = width;
      w->height = height;
    }
  }

  WindowInfo* find(WindowId id) {
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [id](const WindowInfo& w) { return w.id == id; });
    return it == windows.end() ? nullptr : &*it;
  }

  // The requests of one kind, in order.
  std::vector<WindowId> requested(const std::string& action) const {
    std::vector<WindowId> ids;
    for (const Request& r : requests) {
      if (r.action == action) ids.push_back(r.id);
    }
    return ids;
  }

  std::vector<WindowInfo> windows;
  int enumerations = 0;
  std::optional<WindowId> active;
  std::vector<Request> requests;
  std::set<WindowId> hung;          // do not answer
  std::set<WindowId> staysHidden;   // ignore requests to show them
  std::set<WindowId> refusesFocus;  // forceForeground cannot bring them forward

 private:
  bool raise(WindowId id) {
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [id](const WindowInfo& w) { return w.id == id; });
    if (it == windows.end()) return false;
    std::rotate(windows.begin(), it, it + 1);
    active = id;
    return true;
  }

  bool remove(WindowId id) {
    const auto before = windows.size();
    std::erase_if(windows, [id](const WindowInfo& w) { return w.id == id; });
    if (active == id) active.reset();
    return windows.size() != before;
  }

  WindowId lastId_ = 0;
};

}  // namespace quillon::platform::sim
