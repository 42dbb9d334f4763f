#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/sim/sim_windows.h"

namespace quillon::platform::sim {

// A scripted set of controls in the windows of a SimWindows. Texts are CP932.
//
// A control lives as long as its window is listed by the SimWindows (when one
// is given), so closing a window in the middle of a step makes its controls
// answer `notFound`. Every request is recorded in `requests`, reads included;
// `sent()` leaves the reads out. What a control offers follows from what it
// holds: a check state only when `checkable`, entries only when it has some,
// tabs likewise; `refuses` makes an action answer `notPossible`, `answer`
// makes every request answer as given (a hung program: `noAnswer`).
class SimControls : public Controls {
 public:
  struct Control {
    ControlInfo info;
    WindowId window = 0;
    std::vector<std::string> entries;  // combo box entries
    int selectedEntry = -1;
    std::vector<std::string> tabs;  // tab captions
    int selectedTab = -1;
    int verticalPosition = 0, horizontalPosition = 0;
    std::string dateTime;
    std::set<std::string> refuses;  // actions answered notPossible
  };

  struct Request {
    Request() = default;
    Request(std::string action_, std::uint64_t id_, std::string text_ = {}, int number_ = 0)
        : action(std::move(action_)), id(id_), text(std::move(text_)), number(number_) {}

    std::string action;    // the method's name: "click", "writeText", "menu", ...
    std::uint64_t id = 0;  // the control, or the window for "controlsOf" and "menu"
    std::string text;
    int number = 0;  // hold, position, delta, index, command; 1/0 for flags
    friend bool operator==(const Request&, const Request&) = default;
  };

  explicit SimControls(const SimWindows* windows = nullptr) : windows_(windows) {}

  // Adds a control at the end of the window's depth-first order.
  ControlId add(WindowId window, std::string className, std::string text = {}, bool visible = true,
                bool enabled = true) {
    Control c;
    c.info.id = ++lastId_;
    c.info.className = std::move(className);
    c.info.text = std::move(text);
    c.info.roleName = c.info.className;
    c.info.depth = 1;
    c.info.visible = visible;
    c.info.enabled = enabled;
    c.window = window;
    controls.push_back(std::move(c));
    return lastId_;
  }

  Control* find(ControlId id) {
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [id](const Control& c) { return c.info.id == id; });
    return it == controls.end() ? nullptr : &*it;
  }

  std::vector<ControlInfo> controlsOf(WindowId window) override {
    record({"controlsOf", window});
    std::vector<ControlInfo> found;
    if (answer || !windowExists(window)) return found;
    for (const Control& c : controls) {
      if (c.window == window) found.push_back(c.info);
    }
    return found;
  }

  ControlInfo control(ControlId id) override {
    record({"control", id});
    Control* c = alive(id);
    return c && !answer ? c->info : ControlInfo{};
  }

  ControlResult click(ControlId id, int holdMs) override {
    return act({"click", id, {}, holdMs}, [](Control& c) {
      if (c.info.checkable) c.info.checked = !c.info.checked;
      return ControlResult::done;
    });
  }

  ControlText readText(ControlId id) override {
    ControlText read;
    read.result = act({"readText", id}, [&read](Control& c) {
      read.text = c.info.text;
      return ControlResult::done;
    });
    return read;
  }

  ControlResult writeText(ControlId id, std::string_view text) override {
    return act({"writeText", id, std::string(text)}, [text](Control& c) {
      c.info.text = std::string(text);
      return ControlResult::done;
    });
  }

  ControlCheck readCheck(ControlId id) override {
    ControlCheck read;
    read.result = act({"readCheck", id}, [&read](Control& c) {
      if (!c.info.checkable) return ControlResult::notPossible;
      read.checked = c.info.checked;
      return ControlResult::done;
    });
    return read;
  }

  ControlResult setCheck(ControlId id, bool checked) override {
    return act({"setCheck", id, {}, checked ? 1 : 0}, [checked](Control& c) {
      if (!c.info.checkable) return ControlResult::notPossible;
      c.info.checked = checked;
      return ControlResult::done;
    });
  }

  ControlResult selectEntry(ControlId id, std::string_view text, bool exact) override {
    return act({"selectEntry", id, std::string(text), exact ? 1 : 0}, [text, exact](Control& c) {
      if (c.entries.empty()) return ControlResult::notPossible;
      for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const std::string& entry = c.entries[i];
        if (exact ? entry == text : entry.starts_with(text)) {
          c.selectedEntry = static_cast<int>(i);
          c.info.text = entry;
          return ControlResult::done;
        }
      }
      return ControlResult::notFound;
    });
  }

  std::vector<std::string> tabCaptions(ControlId id) override {
    std::vector<std::string> captions;
    act({"tabCaptions", id}, [&captions](Control& c) {
      captions = c.tabs;
      return ControlResult::done;
    });
    return captions;
  }

  ControlResult selectTab(ControlId id, int index) override {
    return act({"selectTab", id, {}, index}, [index](Control& c) {
      if (c.tabs.empty()) return ControlResult::notPossible;
      if (index < 0 || index >= static_cast<int>(c.tabs.size())) return ControlResult::notFound;
      c.selectedTab = index;
      return ControlResult::done;
    });
  }

  ControlResult scrollTo(ControlId id, bool vertical, int position) override {
    return act({vertical ? "scrollVertical" : "scrollHorizontal", id, {}, position},
               [vertical, position](Control& c) {
                 (vertical ? c.verticalPosition : c.horizontalPosition) = position;
                 return ControlResult::done;
               });
  }

  ControlResult wheel(ControlId id, int delta) override {
    return act({"wheel", id, {}, delta}, [](Control&) { return ControlResult::done; });
  }

  ControlResult setEnabled(ControlId id, bool enabled) override {
    return act({"setEnabled", id, {}, enabled ? 1 : 0}, [enabled](Control& c) {
      c.info.enabled = enabled;
      return ControlResult::done;
    });
  }

  ControlResult focus(ControlId id) override {
    return act({"focus", id}, [this, id](Control&) {
      focused = id;
      return ControlResult::done;
    });
  }

  ControlResult setDateTime(ControlId id, std::string_view dateTime) override {
    return act({"setDateTime", id, std::string(dateTime)}, [dateTime](Control& c) {
      if (c.info.className != "SysDateTimePick32") return ControlResult::notPossible;
      c.dateTime = std::string(dateTime);
      return ControlResult::done;
    });
  }

  std::vector<MenuEntry> menuOf(WindowId window) override {
    record({"menuOf", window});
    const auto it = menus.find(window);
    if (answer || it == menus.end() || !windowExists(window)) return {};
    return it->second;
  }

  ControlResult invokeMenuCommand(WindowId window, int commandId) override {
    record({"menu", window, {}, commandId});
    if (answer) return *answer;
    if (!windowExists(window)) return ControlResult::notFound;
    const auto it = menus.find(window);
    if (it == menus.end()) return ControlResult::notPossible;
    for (const MenuEntry& entry : it->second) {
      if (entry.commandId == commandId && commandId > 0) {
        invokedCommands.push_back({window, commandId});
        return ControlResult::done;
      }
    }
    return ControlResult::notFound;
  }

  // The requests that act on a control or window, without the reads.
  std::vector<Request> sent() const {
    static const std::set<std::string, std::less<>> reads = {
        "controlsOf", "control", "readText", "readCheck", "tabCaptions", "menuOf"};
    std::vector<Request> acted;
    for (const Request& r : requests) {
      if (!reads.contains(r.action)) acted.push_back(r);
    }
    return acted;
  }

  std::vector<Control> controls;
  std::map<WindowId, std::vector<MenuEntry>> menus;
  std::vector<std::pair<WindowId, int>> invokedCommands;
  std::vector<Request> requests;
  ControlId focused = 0;
  // Every request answers this, and nothing is done.
  std::optional<ControlResult> answer;
  // Sees each request before it is answered (a test may close the window).
  std::function<void(const Request&)> onRequest;

 private:
  void record(const Request& request) {
    requests.push_back(request);
    if (onRequest) onRequest(request);
  }

  bool windowExists(WindowId window) const {
    if (!windows_) return true;
    return std::any_of(windows_->windows.begin(), windows_->windows.end(),
                       [window](const WindowInfo& w) { return w.id == window; });
  }

  Control* alive(ControlId id) {
    Control* c = find(id);
    return c && windowExists(c->window) ? c : nullptr;
  }

  template <typename Action>
  ControlResult act(const Request& request, Action action) {
    record(request);
    if (answer) return *answer;
    Control* c = alive(request.id);
    if (!c) return ControlResult::notFound;
    if (c->refuses.contains(request.action)) return ControlResult::notPossible;
    return action(*c);
  }

  const SimWindows* windows_;
  ControlId lastId_ = 0;
};

}  // namespace quillon::platform::sim
