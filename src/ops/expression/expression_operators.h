#pragma once
#include <optional>

#include "ops/expression/expression_value.h"

namespace quillon::ops::expression {

enum class BinaryOp {
  // Arithmetic and joining.
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  IntegerDivide,
  Modulo,
  // Comparisons, giving a boolean.
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  // Logical, on booleans.
  And,
  Or,
  Xor,
};

bool isComparison(BinaryOp op);
bool isLogical(BinaryOp op);

// The operators on two values. Integers stay integers under "+", "-", "*",
// "div" and "mod" and fail on overflow; a float on either side gives a float;
// "/" and "^" always give floats. A date-time plus or minus a number moves
// it by days, two date-times subtract to days, and a text that reads as a
// date counts as that date-time next to a number or a date-time. "+" joins
// texts, a value of another type joined in its text form. nullopt when the
// operator does not apply to the two types, on division by zero, on integer
// overflow and on a float result that is not finite.
std::optional<Value> applyArithmetic(BinaryOp op, const Value& left, const Value& right);

// Numbers with numbers, texts byte by byte, booleans (False before True),
// date-times with date-times, numbers or texts that read as date-times.
// nullopt for other pairs.
std::optional<bool> compareValues(BinaryOp op, const Value& left, const Value& right);

// The sign before an operand: numbers only.
std::optional<Value> applySign(bool negate, const Value& operand);

}  // namespace quillon::ops::expression
