#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillon::ops::expression {

// The five types the expression step computes with, in the order of the
// alternatives of `Value`.
enum class ValueType { Integer, Float, Boolean, String, DateTime };

// Days since 1899-12-30, the time of day as the fraction (+1 is the next
// day), so date arithmetic is plain addition.
struct DateTime {
  double days = 0;
};

// Texts are CP932 bytes. Build a string value from std::string, never from a
// character literal (that would pick bool).
using Value = std::variant<std::int64_t, double, bool, std::string, DateTime>;

ValueType typeOf(const Value& value);

// The conversions between the types, for function arguments and for the
// expression's result type. nullopt when the value has no form of that type
// (a boolean as a number, a text that does not read as one, a float outside
// the integer range, a non-finite float).
std::optional<std::int64_t> toInteger(const Value& value);
std::optional<double> toFloat(const Value& value);
std::optional<bool> toBoolean(const Value& value);
std::optional<DateTime> toDateTime(const Value& value);
// Every value has a text; a date-time outside the calendar's years 1 to 9999
// has none and gives nullopt.
std::optional<std::string> toText(const Value& value);
std::optional<Value> convert(const Value& value, ValueType to);

// The system's number forms: "True"/"False"; floats in general format with up
// to 15 significant digits, "." as decimal separator and "E" exponents
// ("1E20", "1.5E-6") outside the fixed range.
std::string formatBoolean(bool value);
std::string formatFloat(double value);

// A whole text read as a number the way the system's conversions do:
// surrounding blanks allowed, an optional sign; floats with an optional
// decimal point and exponent. nullopt for anything else or out of range.
std::optional<std::int64_t> parseIntegerText(std::string_view text);
std::optional<double> parseFloatText(std::string_view text);

// The nearest integer, a half going to the even neighbour; nullopt outside
// the integer range or for a non-finite value.
std::optional<std::int64_t> roundHalfEven(double value);

}  // namespace quillon::ops::expression
