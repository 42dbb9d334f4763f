#include "ops/expression/expression_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "ops/expression/expression_date_text.h"
#include "platform/name_compare.h"

namespace quillon::ops::expression {
namespace {

// Significant digits of the general float format.
constexpr int kFloatDigits = 15;

std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the text is a float literal in the system's form: sign, digits
// with at most one ".", at least one digit, then an optional exponent.
bool hasFloatForm(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t exponentDigits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return at == text.size();
}

}  // namespace

ValueType typeOf(const Value& value) {
  return static_cast<ValueType>(value.index());
}

std::optional<std::int64_t> roundHalfEven(double value) {
  // 2^63 is exactly representable; everything below it in magnitude fits.
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // the default mode rounds half to even
  if (rounded >= kLimit || rounded < -kLimit) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

std::optional<std::int64_t> parseIntegerText(std::string_view text) {
  text = trimBlanks(text);
  const bool plusSign = !text.empty() && text.front() == '+';
  if (plusSign) text.remove_prefix(1);
  if (text.empty() || (plusSign && text.front() == '-')) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseFloatText(std::string_view text) {
  text = trimBlanks(text);
  if (!hasFloatForm(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string formatBoolean(bool value) {
  return value ? "True" : "False";
}

std::string formatFloat(double value) {
  if (!std::isfinite(value)) return "";
  if (value == 0) return "0";  // also -0
  // Digits and exponent of the value rounded to 15 significant digits.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", kFloatDigits - 1, std::fabs(value));
  const std::string_view scientific(buffer);
  const std::size_t ePos = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::from_chars(buffer + ePos + 1 + (buffer[ePos + 1] == '+'), buffer + scientific.size(),
                  exponent);

  std::string out = value < 0 ? "-" : "";
  if (exponent >= kFloatDigits || exponent < -5) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      out += digits + std::string(integerDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
  }
  return out;
}

std::optional<std::int64_t> toInteger(const Value& value) {
  switch (typeOf(value)) {
    case ValueType::Integer:
      return std::get<std::int64_t>(value);
    case ValueType::Float:
      return roundHalfEven(std::get<double>(value));
    case ValueType::DateTime:
      return roundHalfEven(std::get<DateTime>(value).days);
    case ValueType::String: {
      const std::string& text = std::get<std::string>(value);
      if (auto integer = parseIntegerText(text)) return integer;
      if (auto number = parseFloatText(text)) return roundHalfEven(*number);
      return std::nullopt;
    }
    case ValueType::Boolean:
      break;
  }
  return std::nullopt;
}

std::optional<double> toFloat(const Value& value) {
  switch (typeOf(value)) {
    case ValueType::Integer:
      return static_cast<double>(std::get<std::int64_t>(value));
    case ValueType::Float:
      if (!std::isfinite(std::get<double>(value))) return std::nullopt;
      return std::get<double>(value);
    case ValueType::DateTime:
      return std::get<DateTime>(value).days;
    case ValueType::String:
      return parseFloatText(std::get<std::string>(value));
    case ValueType::Boolean:
      break;
  }
  return std::nullopt;
}

std::optional<bool> toBoolean(const Value& value) {
  if (const bool* boolean = std::get_if<bool>(&value)) return *boolean;
  if (const std::string* text = std::get_if<std::string>(&value)) {
    const std::string_view trimmed = trimBlanks(*text);
    if (platform::sameName(trimmed, "true")) return true;
    if (platform::sameName(trimmed, "false")) return false;
  }
  return std::nullopt;
}

std::optional<DateTime> toDateTime(const Value& value) {
  switch (typeOf(value)) {
    case ValueType::DateTime:
      return std::get<DateTime>(value);
    case ValueType::Integer:
    case ValueType::Float: {
      const auto days = toFloat(value);
      if (!days) return std::nullopt;
      return DateTime{*days};
    }
    case ValueType::String:
      return parseDateTimeText(std::get<std::string>(value));
    case ValueType::Boolean:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> toText(const Value& value) {
  switch (typeOf(value)) {
    case ValueType::Integer:
      return std::to_string(std::get<std::int64_t>(value));
    case ValueType::Float:
      if (!std::isfinite(std::get<double>(value))) return std::nullopt;
      return formatFloat(std::get<double>(value));
    case ValueType::Boolean:
      return formatBoolean(std::get<bool>(value));
    case ValueType::String:
      return std::get<std::string>(value);
    case ValueType::DateTime:
      return formatDateTime(std::get<DateTime>(value));
  }
  return std::nullopt;
}

std::optional<Value> convert(const Value& value, ValueType to) {
  switch (to) {
    case ValueType::Integer:
      if (auto integer = toInteger(value)) return Value{*integer};
      break;
    case ValueType::Float:
      if (auto number = toFloat(value)) return Value{*number};
      break;
    case ValueType::Boolean:
      if (auto boolean = toBoolean(value)) return Value{*boolean};
      break;
    case ValueType::String:
      if (auto text = toText(value)) return Value{std::move(*text)};
      break;
    case ValueType::DateTime:
      if (auto dateTime = toDateTime(value)) return Value{*dateTime};
      break;
  }
  return std::nullopt;
}

}  // namespace quillon::ops::expression
