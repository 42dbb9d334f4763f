#include "targeting/control_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace quillon::targeting {

std::vector<ControlEntry> controlTable(const std::vector<platform::ControlInfo>& controls) {
  std::vector<ControlEntry> table;
  table.reserve(controls.size());
  std::set<std::string, std::less<>> taken;
  // The last number given per class: every lower one is taken for good, so
  // the search for a free name starts there.
  std::map<std::string, int, std::less<>> lastNumber;
  for (const platform::ControlInfo& control : controls) {
    int& number = lastNumber[control.className];
    std::string name = control.className;
    if (number > 0 || taken.contains(name)) {
      number = std::max(number, 1);
      do {
        ++number;
        name = control.className + "(" + std::to_string(number) + ")";
      } while (taken.contains(name));
    }
    taken.insert(name);
    taken.insert(control.text);
    table.push_back({std::move(name), control});
  }
  return table;
}

std::vector<ControlEntry> controlTable(platform::Controls& controls, platform::WindowId window) {
  return controlTable(controls.controlsOf(window));
}

std::vector<ControlEntry> controlNameTable(platform::Controls& controls,
                                           platform::WindowId window) {
  return controlTable(controls.controlNames(window));
}

const ControlEntry* findEntry(const std::vector<ControlEntry>& table, std::string_view name) {
  for (const ControlEntry& entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string handleText(std::uint64_t id) {
  char text[24];
  std::snprintf(text, sizeof text, "$%08llX", static_cast<unsigned long long>(id));
  return text;
}

}  // namespace quillon::targeting
