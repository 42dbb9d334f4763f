#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ops/expression/expression_value.h"

namespace quillon::ops::expression {

// One function the expressions may call.
struct FunctionInfo {
  // The arguments arrive converted to their parameter types; nullopt makes
  // the evaluation fail.
  using Apply = std::optional<Value> (*)(std::span<const Value> arguments);

  std::string_view name;  // lower case
  std::vector<ValueType> parameters;
  ValueType result;
  // nullptr for "iff", which evaluates only the branch its condition picks.
  Apply apply = nullptr;
};

// The function named `lowerCaseName`; nullptr when there is none.
const FunctionInfo* findFunction(std::string_view lowerCaseName);

}  // namespace quillon::ops::expression
