#pragma once
// Acting on the windows that a close or activate step names: the parameter's
// notation (mode digit, pattern, force flag or position), closing, activating
// and forcing a window to the front.
#include <optional>
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "targeting/window_match.h"
#include "targeting/window_placement.h"

namespace quillon::targeting {

// A close step's parameter: "mode,pattern[,f]" with a mode digit 1-5, or
// otherwise the whole parameter as a title pattern of visible windows (so
// "0," is part of the pattern) with an optional trailing ",f" or ",F".
struct CloseTarget {
  WindowMode mode = WindowMode::VisibleByTitle;
  std::string pattern;
  bool force = false;
};

// An activate step's parameter: "mode,pattern[,left,top,width,height]" with a
// mode digit 1-5, or otherwise a title pattern of visible windows, optionally
// followed by the four position fields. A position field that is not a
// number counts as 0.
struct ActivateTarget {
  WindowMode mode = WindowMode::VisibleByTitle;
  std::string pattern;
  std::optional<WindowPlacement> position;
};

// Both split the parameter at commas, every field fully expanded (a comma in
// a title is written "!COMMA!"); without a mode the fields that make up the
// pattern are joined again with commas.
CloseTarget parseCloseTarget(std::string_view parameter, model::FieldExpander* expander);
ActivateTarget parseActivateTarget(std::string_view parameter, model::FieldExpander* expander);

// The program's own windows, which the finder treats apart.
struct OwnWindows {
  // The window that stands for the program as a whole: never closed or
  // activated by a pattern of modes 0-3, never closed by one of modes 4-5.
  std::optional<platform::WindowId> application;
  // The main window: brought to the front before each window that a pattern
  // activates, so that the switch is not refused as focus stealing.
  std::optional<platform::WindowId> main;
};

class WindowFinder {
 public:
  // The expander expands the fields of a step's parameter; the patterns of
  // parsed targets are taken as already expanded.
  WindowFinder(platform::Windows& windows, platform::Timers& timers,
               model::FieldExpander* expander = nullptr);

  void setOwnWindows(const OwnWindows& own) { own_ = own; }

  // Closes every window the target names and returns how many were asked.
  // Modes 0-3 skip windows whose matched text is blank; with force the
  // window's program is ended, without it a window is asked to close only
  // when its program answers within 1000 ms. Modes 4-5 ask the one window
  // (mode 4: if visible) to close, force or not.
  int closeWindows(const CloseTarget& target);
  int closeWindows(std::string_view parameter);

  // Activates every window the target names, in the order of the window list,
  // so that the last match ends in front, and returns how many it brought
  // forward. Modes 1 and 3 show a hidden match first and skip it when it
  // stays hidden. Modes 4-5 activate the one window (mode 4: if visible) and
  // restore it when minimised. With a position, after 100 ms the window
  // activated last is placed as the adjust step places windows.
  int activateWindows(const ActivateTarget& target);
  int activateWindows(std::string_view parameter);

  // Brings the window to the front, restoring it first when it is minimised
  // and `restore` is set; true when it is the active window afterwards.
  bool forceForeground(platform::WindowId id, bool restore);

 private:
  bool isApplication(platform::WindowId id) const;
  // Shows a hidden window and waits a moment for it to be mapped; true when
  // it is visible.
  bool showHidden(platform::WindowId id);

  platform::Windows& windows_;
  platform::Timers& timers_;
  model::FieldExpander* expander_;
  OwnWindows own_;
};

}  // namespace quillon::targeting
