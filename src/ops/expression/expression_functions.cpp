#include "ops/expression/expression_functions.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "ops/expression/expression_calendar.h"
#include "ops/expression/expression_date_text.h"
#include "ops/expression/expression_text_functions.h"

namespace quillon::ops::expression {
namespace {

using T = ValueType;
using Args = std::span<const Value>;

const std::string& text(Args args, std::size_t i) {
  return std::get<std::string>(args[i]);
}
std::int64_t integer(Args args, std::size_t i) {
  return std::get<std::int64_t>(args[i]);
}
double number(Args args, std::size_t i) {
  return std::get<double>(args[i]);
}
DateTime dateTime(Args args, std::size_t i) {
  return std::get<DateTime>(args[i]);
}

// A float result; infinities and NaN (ln 0, sqrt -1, overflow) fail.
std::optional<Value> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return Value{value};
}

template <typename T>
std::optional<Value> maybe(const std::optional<T>& value) {
  if (!value) return std::nullopt;
  return Value{*value};
}

// Rounds a number argument that stands for a count or position.
std::optional<std::int64_t> nearest(Args args, std::size_t i) {
  return roundHalfEven(number(args, i));
}

std::optional<Value> dayOfWeek(Args args) {
  const auto parts = decodeDateTime(dateTime(args, 0));
  if (!parts) return std::nullopt;
  return Value{std::int64_t{parts->dayOfWeek}};
}

std::optional<Value> copy(Args args) {
  const auto start = nearest(args, 1);
  const auto count = nearest(args, 2);
  if (!start || !count) return std::nullopt;
  return Value{copyBytes(text(args, 0), *start, *count)};
}

std::optional<Value> line(Args args) {
  const auto n = nearest(args, 1);
  if (!n) return std::nullopt;
  return Value{lineOf(text(args, 0), *n)};
}

std::optional<Value> logarithm(Args args) {
  return finite(std::log(number(args, 1)) / std::log(number(args, 0)));
}

std::optional<Value> formatFunction(Args args) {
  return maybe(formatDateTimePattern(text(args, 0), dateTime(args, 1)));
}

const std::map<std::string_view, FunctionInfo>& table() {
  static const std::map<std::string_view, FunctionInfo> kTable = [] {
    const std::vector<FunctionInfo> specs = {
        {"dayofweek", {T::DateTime}, T::Integer, dayOfWeek},
        {"pos",
         {T::String, T::String},
         T::Integer,
         [](Args a) { return std::optional<Value>(findPosition(text(a, 0), text(a, 1))); }},
        {"round",
         {T::Float},
         T::Integer,
         [](Args a) { return maybe(roundHalfEven(number(a, 0))); }},
        {"length",
         {T::String},
         T::Integer,
         [](Args a) { return std::optional<Value>(static_cast<std::int64_t>(text(a, 0).size())); }},
        {"strtoint",
         {T::String},
         T::Integer,
         [](Args a) { return maybe(parseIntegerText(text(a, 0))); }},
        {"iff", {T::Boolean, T::Float, T::Float}, T::Float, nullptr},
        {"frac",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(x - std::trunc(x));
         }},
        {"int",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::trunc(x));
         }},
        {"exp",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::exp(x));
         }},
        {"ln",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::log(x));
         }},
        {"sin",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::sin(x));
         }},
        {"cos",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::cos(x));
         }},
        {"arcsin",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::asin(x));
         }},
        {"arccos",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::acos(x));
         }},
        {"sinh",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::sinh(x));
         }},
        {"cosh",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::cosh(x));
         }},
        {"arcsinh",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::asinh(x));
         }},
        {"arccosh",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::acosh(x));
         }},
        {"tan",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::tan(x));
         }},
        {"cotan",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(1.0 / std::tan(x));
         }},
        {"arctan",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::atan(x));
         }},
        {"tanh",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::tanh(x));
         }},
        {"arctanh",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::atanh(x));
         }},
        {"sqr",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(x * x);
         }},
        {"sqrt",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::sqrt(x));
         }},
        {"abs",
         {T::Float},
         T::Float,
         [](Args a) {
           const double x = number(a, 0);
           return finite(std::fabs(x));
         }},
        {"log", {T::Float, T::Float}, T::Float, logarithm},
        {"strtofloat",
         {T::String},
         T::Float,
         [](Args a) { return maybe(parseFloatText(text(a, 0))); }},
        {"not",
         {T::Boolean},
         T::Boolean,
         [](Args a) { return std::optional<Value>(!std::get<bool>(a[0])); }},
        {"isleapyear",
         {T::Integer},
         T::Boolean,
         [](Args a) { return std::optional<Value>(isLeapYear(integer(a, 0))); }},
        {"ansilowercase",
         {T::String},
         T::String,
         [](Args a) { return std::optional<Value>(localeLowerCase(text(a, 0))); }},
        {"ansiuppercase",
         {T::String},
         T::String,
         [](Args a) { return std::optional<Value>(localeUpperCase(text(a, 0))); }},
        {"lowercase",
         {T::String},
         T::String,
         [](Args a) { return std::optional<Value>(asciiLowerCase(text(a, 0))); }},
        {"uppercase",
         {T::String},
         T::String,
         [](Args a) { return std::optional<Value>(asciiUpperCase(text(a, 0))); }},
        {"trim",
         {T::String},
         T::String,
         [](Args a) { return std::optional<Value>(trimText(text(a, 0))); }},
        {"copy", {T::String, T::Float, T::Float}, T::String, copy},
        {"inttostr",
         {T::Integer},
         T::String,
         [](Args a) { return std::optional<Value>(std::to_string(integer(a, 0))); }},
        {"floattostr",
         {T::Float},
         T::String,
         [](Args a) { return std::optional<Value>(formatFloat(number(a, 0))); }},
        {"datetimetostr",
         {T::DateTime},
         T::String,
         [](Args a) { return maybe(formatDateTime(dateTime(a, 0))); }},
        {"timetostr",
         {T::DateTime},
         T::String,
         [](Args a) { return maybe(formatTime(dateTime(a, 0))); }},
        {"datetostr",
         {T::DateTime},
         T::String,
         [](Args a) { return maybe(formatDate(dateTime(a, 0))); }},
        {"formatdatetime", {T::String, T::DateTime}, T::String, formatFunction},
        {"encodedate",
         {T::Integer, T::Integer, T::Integer},
         T::DateTime,
         [](Args a) { return maybe(encodeDate(integer(a, 0), integer(a, 1), integer(a, 2))); }},
        {"encodetime",
         {T::Integer, T::Integer, T::Integer, T::Integer},
         T::DateTime,
         [](Args a) {
           return maybe(encodeTime(integer(a, 0), integer(a, 1), integer(a, 2), integer(a, 3)));
         }},
        {"incmonth",
         {T::DateTime, T::Integer},
         T::DateTime,
         [](Args a) { return maybe(incMonth(dateTime(a, 0), integer(a, 1))); }},
        {"strtodate",
         {T::String},
         T::DateTime,
         [](Args a) { return maybe(parseDateText(text(a, 0))); }},
        {"strtodatetime",
         {T::String},
         T::DateTime,
         [](Args a) { return maybe(parseDateTimeText(text(a, 0))); }},
        {"strtotime",
         {T::String},
         T::DateTime,
         [](Args a) { return maybe(parseTimeText(text(a, 0))); }},
        {"isincludezenkaku",
         {T::String},
         T::Boolean,
         [](Args a) { return std::optional<Value>(includesDoubleByte(text(a, 0))); }},
        {"isnumeric",
         {T::String},
         T::Boolean,
         [](Args a) { return std::optional<Value>(parseFloatText(text(a, 0)).has_value()); }},
        {"isascii",
         {T::String},
         T::Boolean,
         [](Args a) { return std::optional<Value>(isAsciiText(text(a, 0))); }},
        {"isdatetimestr",
         {T::String},
         T::Boolean,
         [](Args a) { return std::optional<Value>(parseDateTimeText(text(a, 0)).has_value()); }},
        {"comparestr",
         {T::String, T::String},
         T::Integer,
         [](Args a) {
           return std::optional<Value>(std::int64_t{compareText(text(a, 0), text(a, 1))});
         }},
        {"line", {T::String, T::Float}, T::String, line},
    };
    std::map<std::string_view, FunctionInfo> byName;
    for (const FunctionInfo& spec : specs) byName.emplace(spec.name, spec);
    return byName;
  }();
  return kTable;
}

}  // namespace

const FunctionInfo* findFunction(std::string_view lowerCaseName) {
  const auto& functions = table();
  const auto found = functions.find(lowerCaseName);
  return found == functions.end() ? nullptr : &found->second;
}

}  // namespace quillon::ops::expression
