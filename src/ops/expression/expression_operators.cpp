#include "ops/expression/expression_operators.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "ops/expression/expression_date_text.h"

namespace quillon::ops::expression {
namespace {

bool isNumber(const Value& v) {
  return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
}

bool isIntegers(const Value& a, const Value& b) {
  return std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b);
}

bool isDateOrNumber(const Value& v) {
  return isNumber(v) || std::holds_alternative<DateTime>(v);
}

// A text that reads as a date, as the date-time it names; other values as
// they are.
Value withDateText(const Value& v) {
  if (const auto* text = std::get_if<std::string>(&v)) {
    if (const auto date = dateOfText(*text)) return Value{*date};
  }
  return v;
}

// Number or date-time as days or a plain float.
double asDouble(const Value& v) {
  if (const auto* integer = std::get_if<std::int64_t>(&v)) return static_cast<double>(*integer);
  if (const auto* dateTime = std::get_if<DateTime>(&v)) return dateTime->days;
  return std::get<double>(v);
}

std::optional<Value> finiteFloat(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return Value{value};
}

std::optional<Value> finiteDateTime(double days) {
  if (!std::isfinite(days)) return std::nullopt;
  return Value{DateTime{days}};
}

// A float operand of "div" or "mod" must be a whole number.
std::optional<std::int64_t> wholeNumber(const Value& v) {
  if (const auto* integer = std::get_if<std::int64_t>(&v)) return *integer;
  if (const auto* number = std::get_if<double>(&v); number && std::trunc(*number) == *number) {
    return roundHalfEven(*number);
  }
  return std::nullopt;
}

std::optional<Value> integerArithmetic(BinaryOp op, std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  bool overflow = false;
  switch (op) {
    case BinaryOp::Add:
      overflow = __builtin_add_overflow(a, b, &result);
      break;
    case BinaryOp::Subtract:
      overflow = __builtin_sub_overflow(a, b, &result);
      break;
    case BinaryOp::Multiply:
      overflow = __builtin_mul_overflow(a, b, &result);
      break;
    case BinaryOp::IntegerDivide:
    case BinaryOp::Modulo:
      if (b == 0) return std::nullopt;
      if (b == -1) {  // the smallest integer divided by -1 does not fit
        if (op == BinaryOp::Modulo) return Value{std::int64_t{0}};
        overflow = __builtin_sub_overflow(std::int64_t{0}, a, &result);
      } else {
        result = op == BinaryOp::IntegerDivide ? a / b : a % b;
      }
      break;
    default:
      return std::nullopt;
  }
  if (overflow) return std::nullopt;
  return Value{result};
}

std::optional<Value> joinTexts(const Value& left, const Value& right) {
  const auto a = toText(left);
  const auto b = toText(right);
  if (!a || !b) return std::nullopt;
  return Value{*a + *b};
}

std::optional<Value> add(const Value& rawLeft, const Value& rawRight) {
  const bool leftText = std::holds_alternative<std::string>(rawLeft);
  const bool rightText = std::holds_alternative<std::string>(rawRight);
  if (leftText && rightText) return joinTexts(rawLeft, rawRight);
  const Value left = isDateOrNumber(rawRight) ? withDateText(rawLeft) : rawLeft;
  const Value right = isDateOrNumber(rawLeft) ? withDateText(rawRight) : rawRight;
  if (std::holds_alternative<std::string>(left) || std::holds_alternative<std::string>(right)) {
    return joinTexts(left, right);
  }
  if (!isDateOrNumber(left) || !isDateOrNumber(right)) return std::nullopt;
  if (std::holds_alternative<DateTime>(left) || std::holds_alternative<DateTime>(right)) {
    return finiteDateTime(asDouble(left) + asDouble(right));
  }
  return finiteFloat(asDouble(left) + asDouble(right));
}

std::optional<Value> subtract(const Value& rawLeft, const Value& rawRight) {
  const Value left = withDateText(rawLeft);
  const Value right = withDateText(rawRight);
  if (!isDateOrNumber(left) || !isDateOrNumber(right)) return std::nullopt;
  const bool leftDate = std::holds_alternative<DateTime>(left);
  const bool rightDate = std::holds_alternative<DateTime>(right);
  if (leftDate && !rightDate) return finiteDateTime(asDouble(left) - asDouble(right));
  return finiteFloat(asDouble(left) - asDouble(right));
}

// Days of a date-time or a number, or of a text that reads as a date-time.
std::optional<double> daysOf(const Value& v) {
  if (isDateOrNumber(v)) return asDouble(v);
  if (const auto* text = std::get_if<std::string>(&v)) {
    if (const auto dateTime = parseDateTimeText(*text)) return dateTime->days;
  }
  return std::nullopt;
}

// -1, 0 or 1; nullopt when the two values do not compare.
std::optional<int> order(const Value& left, const Value& right) {
  const auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  if (isIntegers(left, right)) {
    return sign(std::get<std::int64_t>(left), std::get<std::int64_t>(right));
  }
  if (isNumber(left) && isNumber(right)) return sign(asDouble(left), asDouble(right));
  if (std::holds_alternative<std::string>(left) && std::holds_alternative<std::string>(right)) {
    const int c = std::get<std::string>(left).compare(std::get<std::string>(right));
    return sign(c, 0);
  }
  if (std::holds_alternative<bool>(left) && std::holds_alternative<bool>(right)) {
    return sign(std::get<bool>(left), std::get<bool>(right));
  }
  const auto a = daysOf(left);
  const auto b = daysOf(right);
  if (a && b) return sign(*a, *b);
  return std::nullopt;
}

}  // namespace

bool isComparison(BinaryOp op) {
  return op >= BinaryOp::Equal && op <= BinaryOp::GreaterEqual;
}

bool isLogical(BinaryOp op) {
  return op >= BinaryOp::And;
}

std::optional<Value> applyArithmetic(BinaryOp op, const Value& left, const Value& right) {
  switch (op) {
    case BinaryOp::Add:
      if (isIntegers(left, right))
        return integerArithmetic(op, std::get<std::int64_t>(left), std::get<std::int64_t>(right));
      return add(left, right);
    case BinaryOp::Subtract:
      if (isIntegers(left, right))
        return integerArithmetic(op, std::get<std::int64_t>(left), std::get<std::int64_t>(right));
      return subtract(left, right);
    case BinaryOp::Multiply:
      if (isIntegers(left, right))
        return integerArithmetic(op, std::get<std::int64_t>(left), std::get<std::int64_t>(right));
      if (!isNumber(left) || !isNumber(right)) return std::nullopt;
      return finiteFloat(asDouble(left) * asDouble(right));
    case BinaryOp::Divide:
      if (!isNumber(left) || !isNumber(right) || asDouble(right) == 0) return std::nullopt;
      return finiteFloat(asDouble(left) / asDouble(right));
    case BinaryOp::Power:
      if (!isNumber(left) || !isNumber(right)) return std::nullopt;
      return finiteFloat(std::pow(asDouble(left), asDouble(right)));
    case BinaryOp::IntegerDivide:
    case BinaryOp::Modulo: {
      const auto a = wholeNumber(left);
      const auto b = wholeNumber(right);
      if (!a || !b) return std::nullopt;
      return integerArithmetic(op, *a, *b);
    }
    default:
      return std::nullopt;
  }
}

std::optional<bool> compareValues(BinaryOp op, const Value& left, const Value& right) {
  const auto c = order(left, right);
  if (!c) return std::nullopt;
  switch (op) {
    case BinaryOp::Equal:
      return *c == 0;
    case BinaryOp::NotEqual:
      return *c != 0;
    case BinaryOp::Less:
      return *c < 0;
    case BinaryOp::Greater:
      return *c > 0;
    case BinaryOp::LessEqual:
      return *c <= 0;
    case BinaryOp::GreaterEqual:
      return *c >= 0;
    default:
      return std::nullopt;
  }
}

std::optional<Value> applySign(bool negate, const Value& operand) {
  if (const auto* integer = std::get_if<std::int64_t>(&operand)) {
    if (!negate) return operand;
    if (*integer == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return Value{-*integer};
  }
  if (const auto* number = std::get_if<double>(&operand)) {
    return Value{negate ? -*number : *number};
  }
  return std::nullopt;
}

}  // namespace quillon::ops::expression
