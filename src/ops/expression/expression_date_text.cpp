#include "ops/expression/expression_date_text.h"

#include <cstdint>

#include "ops/date_time_text.h"
#include "ops/expression/expression_calendar.h"

namespace quillon::ops::expression {
namespace {

std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads 1 to `maxDigits` decimal digits at `at`; more digits than that fail.
bool readNumber(std::string_view text, std::size_t& at, std::size_t maxDigits, std::int64_t& value,
                std::size_t& digits) {
  value = 0;
  digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (++digits > maxDigits) return false;
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  return digits > 0;
}

bool readSeparator(std::string_view text, std::size_t& at, char separator) {
  if (at >= text.size() || text[at] != separator) return false;
  ++at;
  return true;
}

std::optional<DateTime> readDate(std::string_view text, std::size_t& at) {
  std::int64_t year = 0, month = 0, day = 0;
  std::size_t yearDigits = 0, digits = 0;
  if (!readNumber(text, at, 4, year, yearDigits) || !readSeparator(text, at, '/') ||
      !readNumber(text, at, 2, month, digits) || !readSeparator(text, at, '/') ||
      !readNumber(text, at, 2, day, digits)) {
    return std::nullopt;
  }
  if (yearDigits <= 2) year += year < 50 ? 2000 : 1900;
  return encodeDate(year, month, day);
}

std::optional<DateTime> readTime(std::string_view text, std::size_t& at) {
  std::int64_t hour = 0, minute = 0, second = 0, millisecond = 0;
  std::size_t digits = 0;
  if (!readNumber(text, at, 2, hour, digits) || !readSeparator(text, at, ':') ||
      !readNumber(text, at, 2, minute, digits)) {
    return std::nullopt;
  }
  if (readSeparator(text, at, ':')) {
    if (!readNumber(text, at, 2, second, digits)) return std::nullopt;
    if (readSeparator(text, at, '.') && !readNumber(text, at, 3, millisecond, digits)) {
      return std::nullopt;
    }
  }
  return encodeTime(hour, minute, second, millisecond);
}

// A date, optionally followed by blanks and a time, filling the whole text.
std::optional<DateTime> readDateWithOptionalTime(std::string_view text) {
  std::size_t at = 0;
  const auto date = readDate(text, at);
  if (!date) return std::nullopt;
  if (at == text.size()) return date;
  const std::size_t timeStart = text.find_first_not_of(" \t", at);
  if (timeStart == at || timeStart == std::string_view::npos) return std::nullopt;
  at = timeStart;
  const auto time = readTime(text, at);
  if (!time || at != text.size()) return std::nullopt;
  return composeDateTime(*date, *time);
}

}  // namespace

std::optional<std::string> formatDateTimePattern(std::string_view pattern, DateTime value) {
  const auto parts = decodeDateTime(value);
  if (!parts) return std::nullopt;
  platform::LocalDateTime moment;
  moment.year = parts->year;
  moment.month = parts->month;
  moment.day = parts->day;
  moment.hour = parts->hour;
  moment.minute = parts->minute;
  moment.second = parts->second;
  moment.millisecond = parts->millisecond;
  moment.dayOfWeek = parts->dayOfWeek - 1;
  return ops::formatDateTime(pattern, moment);
}

std::optional<std::string> formatDate(DateTime value) {
  return formatDateTimePattern(kShortDateFormat, value);
}

std::optional<std::string> formatTime(DateTime value) {
  return formatDateTimePattern(kLongTimeFormat, value);
}

std::optional<std::string> formatDateTime(DateTime value) {
  const auto parts = decodeDateTime(value);
  if (!parts) return std::nullopt;
  std::string out = *formatDate(value);
  if (parts->hour != 0 || parts->minute != 0 || parts->second != 0 || parts->millisecond != 0) {
    out += ' ';
    out += *formatTime(value);
  }
  return out;
}

std::optional<DateTime> parseDateText(std::string_view text) {
  text = trimBlanks(text);
  std::size_t at = 0;
  const auto date = readDate(text, at);
  return date && at == text.size() ? date : std::nullopt;
}

std::optional<DateTime> parseTimeText(std::string_view text) {
  text = trimBlanks(text);
  std::size_t at = 0;
  const auto time = readTime(text, at);
  return time && at == text.size() ? time : std::nullopt;
}

std::optional<DateTime> parseDateTimeText(std::string_view text) {
  if (auto dateTime = dateOfText(text)) return dateTime;
  return parseTimeText(text);
}

std::optional<DateTime> dateOfText(std::string_view text) {
  return readDateWithOptionalTime(trimBlanks(text));
}

bool readsAsDate(std::string_view text) {
  return dateOfText(text).has_value();
}

}  // namespace quillon::ops::expression
