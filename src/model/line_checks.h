#pragma once
// Diagnoses one operation line for the macro validator: what would stop the
// player, shifted columns, and tags that only reach the mouse executor by
// accident.

#include <string>
#include <string_view>
#include <vector>

#include "model/operation_line.h"

namespace quillon::model {

struct LineProblem {
  enum class Severity { Error, Warning };
  Severity severity;
  std::string message;  // UTF-8, English
};

std::vector<LineProblem> checkLine(std::string_view line, ListKind list);

}  // namespace quillon::model
