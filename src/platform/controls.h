#pragma once
// The child controls of other programs' windows and their menu bars, as the
// control steps, the button search and the object browser see them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"

namespace quillon::platform {

// Names one control for as long as its program keeps it; a backend's own
// handle, meaningless to other backends. 0 names nothing.
using ControlId = std::uint64_t;

// One control of a window. Texts are CP932. Class names follow the Win32
// names of the control's role ("Button", "Edit", "ComboBox", "ListBox",
// "SysTabControl32", "ScrollBar", "Static", "SysDateTimePick32",
// "SysTreeView32", "SysListView32"; other roles their role name without
// blanks), so macros name controls the same way whatever toolkit drew them.
struct ControlInfo {
  ControlId id = 0;
  std::string className;
  std::string text;      // the control's text or caption, at most 512 bytes
  std::string roleName;  // the toolkit's role, for the object browser
  int depth = 0;         // 1 for a direct child of the window's frame
  bool visible = false;
  bool enabled = false;
  bool checkable = false;
  bool checked = false;
  int left = 0, top = 0, width = 0, height = 0;  // screen coordinates
};

// One entry of a window's menu bar, depth first. `commandId` counts command
// items (items that open no submenu; separators and submenu headers are not
// counted) from 1 in that order; it is -1 for submenu headers and 0 for
// separators.
struct MenuEntry {
  std::string caption;  // CP932, accelerator marks as the toolkit shows them
  int depth = 0;        // 1 for the entries of the menu bar itself
  int commandId = 0;
  bool enabled = true;
};

// What became of a request. `notPossible`: the control or its toolkit does
// not offer the operation (nothing was done, nothing faked); `notFound`: the
// control or window is gone, or the entry, tab or menu command asked for does
// not exist; `noAnswer`: the program did not answer in time.
enum class ControlResult { done, notFound, notPossible, noAnswer };

// A text read from a control, with what became of the request.
struct ControlText {
  ControlResult result = ControlResult::notFound;
  std::string text;  // CP932
};

// A check state read from a control.
struct ControlCheck {
  ControlResult result = ControlResult::notFound;
  bool checked = false;
};

// The controls of top-level windows. The methods with a body are optional: a
// backend that does not override one answers as the body does.
class Controls {
 public:
  virtual ~Controls() = default;

  // Every control of the window in depth-first order (the window's frame
  // itself not included); empty when the window's program exposes none or
  // does not answer.
  virtual std::vector<ControlInfo> controlsOf(WindowId window) = 0;

  // The same controls with only their ids, class names, texts and depths
  // (state and place left at their defaults): what finding one by name
  // needs. A backend for which the rest is costly overrides it.
  virtual std::vector<ControlInfo> controlNames(WindowId window) { return controlsOf(window); }

  // The control's current state; `id` 0 in the result when it is gone.
  virtual ControlInfo control(ControlId /*id*/) { return {}; }

  // Presses the control as its own press or click action does; the pointer
  // does not move. `holdMs` > 0 keeps it pressed that long where the toolkit
  // separates press and release.
  virtual ControlResult click(ControlId /*id*/, int /*holdMs*/) {
    return ControlResult::notPossible;
  }
  virtual ControlText readText(ControlId /*id*/) { return {ControlResult::notPossible, {}}; }
  // Replaces the whole text.
  virtual ControlResult writeText(ControlId /*id*/, std::string_view /*text*/) {
    return ControlResult::notPossible;
  }
  virtual ControlCheck readCheck(ControlId /*id*/) { return {ControlResult::notPossible, false}; }
  // Sets the checked state without the click the user would make.
  virtual ControlResult setCheck(ControlId /*id*/, bool /*checked*/) {
    return ControlResult::notPossible;
  }
  // Selects the first entry whose text begins with `text` (`exact`: equals
  // it), as a combo box's own search does.
  virtual ControlResult selectEntry(ControlId /*id*/, std::string_view /*text*/, bool /*exact*/) {
    return ControlResult::notPossible;
  }
  // The captions of a tab list's tabs, in order.
  virtual std::vector<std::string> tabCaptions(ControlId /*id*/) { return {}; }
  // Selects the tab at `index` (0 = first).
  virtual ControlResult selectTab(ControlId /*id*/, int /*index*/) {
    return ControlResult::notPossible;
  }
  // Sets the scroll position of a scroll bar or scrolled control.
  virtual ControlResult scrollTo(ControlId /*id*/, bool /*vertical*/, int /*position*/) {
    return ControlResult::notPossible;
  }
  // Turns the wheel over the control: `delta` in 120ths of a notch, positive
  // away from the user.
  virtual ControlResult wheel(ControlId /*id*/, int /*delta*/) {
    return ControlResult::notPossible;
  }
  virtual ControlResult setEnabled(ControlId /*id*/, bool /*enabled*/) {
    return ControlResult::notPossible;
  }
  virtual ControlResult focus(ControlId /*id*/) { return ControlResult::notPossible; }
  // Sets a date editor to the date and time given as "YYYY/MM/DD hh:mm:ss".
  virtual ControlResult setDateTime(ControlId /*id*/, std::string_view /*dateTime*/) {
    return ControlResult::notPossible;
  }

  // The window's menu bar, depth first; empty when it has none.
  virtual std::vector<MenuEntry> menuOf(WindowId /*window*/) { return {}; }
  // Runs the command item with that identifier (see MenuEntry).
  virtual ControlResult invokeMenuCommand(WindowId /*window*/, int /*commandId*/) {
    return ControlResult::notPossible;
  }
};

}  // namespace quillon::platform
