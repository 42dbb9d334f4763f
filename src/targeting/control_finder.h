#pragma once
// Finding the window a "高　度" step names and the control in it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"
#include "targeting/control_step_notation.h"
#include "targeting/control_table.h"

namespace quillon::targeting {

// The window a target way and a parent pattern name, found as the system's
// find-by-title-and-class call finds it (front to back, exact, hidden
// windows too): the title, the class, or "title;class" with each half
// trimmed (object operations also drop a half's enclosing double quotes; the
// title and class ways take the pattern as written, quotes included). A way
// that refuses hidden parents finds nothing when the window is hidden.
std::optional<platform::WindowInfo> findParentWindow(
    const std::vector<platform::WindowInfo>& windows, const TargetWay& way,
    std::string_view pattern);

// The entry names the control; its state and place are not read (ask the
// control for them).
struct FoundControl {
  platform::WindowInfo parent;
  ControlEntry entry;
};

class ControlFinder {
 public:
  ControlFinder(platform::Windows& windows, platform::Controls& controls);

  // The control named `controlName` in the window the way and pattern name;
  // nullopt when either is missing.
  std::optional<FoundControl> find(const TargetWay& way, std::string_view parentPattern,
                                   std::string_view controlName);

  // While on, the window titled "Opera" of class "ThunderRT6FormDC", named
  // by the pattern "OPERA", "ThunderRT6FormDC" or "OPERA;ThunderRT6FormDC",
  // keeps the control table built on its first use until it is a new window
  // or forgetKeptTable() is called, instead of enumerating its controls at
  // every step. The kept table names controls as the live one does.
  void setKeepOperaTable(bool on);
  void forgetKeptTable();

 private:
  std::optional<FoundControl> findInKeptTable(const std::vector<platform::WindowInfo>& windows,
                                              const TargetWay& way, std::string_view controlName);

  platform::Windows& windows_;
  platform::Controls& controls_;
  bool keepOperaTable_ = false;
  std::optional<platform::WindowId> keptWindow_;
  std::vector<ControlEntry> keptTable_;
};

}  // namespace quillon::targeting
