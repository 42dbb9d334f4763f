#pragma once
// The value of the serial number step in a given pass of the Repeat list.
#include <optional>
#include <string>
#include <string_view>

#include "model/field_splitter.h"

namespace quillon::ops {

// The step's fields: start, digits, step, direction ("u" / "d"), destination.
struct SerialNumberFields {
  std::string start;
  std::string digits = "1";
  std::string step = "1";
  std::string direction = "u";
  std::string destination;

  // Absent fields keep their defaults.
  static SerialNumberFields from(const model::TArrStr& fields);
};

// start + step × pass counting up, start − step × pass counting down, at
// least `digits` digits with zeros on the left (after a minus sign). A step of
// "16" counts in upper-case hexadecimal by one from a hexadecimal start. A
// start that is not a number counts as 0, a step or digits that are not a
// number as 1; digits beyond 255 count as 255 (a padded value no column could
// hold). nullopt when counting down went below 0.
std::optional<std::string> serialNumberValue(const SerialNumberFields& fields, int pass);

}  // namespace quillon::ops
