#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::ops {

// One variable: the text searched for in parameters and its replacement.
// A deleted entry keeps its place with both empty.
struct THensu {
  std::string name, value;
};

// The program's variables, in order of first definition. It lives as long as
// the program: plays and macro loads do not empty it. Names are CP932 byte
// strings compared exactly (case matters) when defining.
class VariableTable {
 public:
  // Where the last step's result code goes; substituted like any variable.
  static constexpr std::string_view kErrorCode = "!ERROR_CODE!";
  // As a value, deletes the variable.
  static constexpr std::string_view kNull = "!NULL!";

  // Defines, changes or (with kNull) deletes `name`. A deleted entry stays
  // empty and is never reused: defining the name again appends. An empty name
  // is ignored, since it would match every deleted entry and every text.
  void set(std::string_view name, std::string_view value);
  void setErrorCode(std::string_view value) { set(kErrorCode, value); }

  // The live entry named exactly `name`; nullptr when there is none.
  const THensu* find(std::string_view name) const;

  // All entries in table order, deleted ones included (for display and for
  // the substitutions, which walk them in this order).
  const std::vector<THensu>& entries() const { return entries_; }

  // False only when no live name can occur in `text`: a cheap filter on the
  // names' first bytes that lets the substitutions skip the table walk.
  bool mayOccurIn(std::string_view text) const;

 private:
  std::vector<THensu> entries_;
  std::array<bool, 256> firstBytes_{};
};

}  // namespace quillon::ops
