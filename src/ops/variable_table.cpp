#include "ops/variable_table.h"

namespace quillon::ops {

void VariableTable::set(std::string_view name, std::string_view value) {
  if (name.empty()) return;
  const bool deleting = value == kNull;
  for (THensu& entry : entries_) {
    if (entry.name != name) continue;
    if (deleting) {
      entry.name.clear();
      entry.value.clear();
    } else {
      entry.value = value;
    }
    return;
  }
  if (deleting) return;
  entries_.push_back(THensu{std::string(name), std::string(value)});
  firstBytes_[static_cast<unsigned char>(name.front())] = true;
}

const THensu* VariableTable::find(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const THensu& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool VariableTable::mayOccurIn(std::string_view text) const {
  // Bits of deleted names stay set: the filter may let a text through, never
  // wrongly stop one.
  for (char c : text) {
    if (firstBytes_[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

}  // namespace quillon::ops
