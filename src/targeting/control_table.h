#pragma once
// The names steps give the controls of a window: the class name for the
// first control of a class, then the class name with "(2)", "(3)" ... for a
// later one whose name would already be taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"

namespace quillon::targeting {

struct ControlEntry {
  std::string name;
  platform::ControlInfo control;
};

// Names the controls in the order given (depth first). A name counts as
// taken when an earlier control got it or an earlier control's text equals
// it, so a label reading "Edit" before the first edit field makes that
// field "Edit(2)".
std::vector<ControlEntry> controlTable(const std::vector<platform::ControlInfo>& controls);

// The table of the window's controls as its program reports them now.
std::vector<ControlEntry> controlTable(platform::Controls& controls, platform::WindowId window);

// The same names, with the controls' state and place left out: enough to
// find one by name, and much cheaper for big windows.
std::vector<ControlEntry> controlNameTable(platform::Controls& controls,
                                           platform::WindowId window);

// The first entry with exactly that name; nullptr when there is none.
const ControlEntry* findEntry(const std::vector<ControlEntry>& table, std::string_view name);

// "$" and at least eight upper-case hexadecimal digits, as the browser shows
// window and control handles.
std::string handleText(std::uint64_t id);

}  // namespace quillon::targeting
