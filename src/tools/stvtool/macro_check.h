#pragma once
// Validation of a whole macro file for `stvtool check`.
#include <string>
#include <string_view>
#include <vector>

namespace quillon::stvtool {

struct CheckReport {
  std::vector<std::string> messages;  // UTF-8, one per problem
  int errors = 0;
  int warnings = 0;
};

CheckReport checkMacroBytes(std::string_view bytes);

}  // namespace quillon::stvtool
