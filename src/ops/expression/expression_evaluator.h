#pragma once
#include <optional>
#include <string>

#include "ops/expression/expression_parser.h"
#include "ops/expression/expression_value.h"

namespace quillon::ops::expression {

// Evaluates a parsed expression and converts the value to the expression's
// result type. nullopt when the evaluation fails: division by zero, integer
// overflow, a float that is not finite, an operator or function argument of
// a type that does not convert, a text a conversion function cannot read.
std::optional<Value> evaluateExpression(const ParsedExpression& expression);

// The evaluated value in its result type's text form: integers in decimal,
// floats in general format, "True"/"False", texts as they are, date-times in
// the system's short date and long time.
std::optional<std::string> evaluateToText(const ParsedExpression& expression);

}  // namespace quillon::ops::expression
