#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ops/expression/expression_value.h"

namespace quillon::ops::expression {

// The system's date and time formats. The system is Japanese: short date
// "yyyy/mm/dd", long time "h:nn:ss", "/" and ":" as separators.
inline constexpr std::string_view kShortDateFormat = "yyyy/mm/dd";
inline constexpr std::string_view kLongTimeFormat = "h:nn:ss";

// A date-time in a pattern of the date step's format letters ("yyyy", "mm",
// "dd", "aaa", "hh", "nn", "ss", "AM/PM", quoted text ...). nullopt when the
// value is outside the calendar.
std::optional<std::string> formatDateTimePattern(std::string_view pattern, DateTime value);

// The system's forms: short date; long time; short date and long time, the
// time left out at exactly midnight.
std::optional<std::string> formatDate(DateTime value);
std::optional<std::string> formatTime(DateTime value);
std::optional<std::string> formatDateTime(DateTime value);

// Texts in the system's forms, blanks around them allowed. A date is
// year/month/day (a year of one or two digits lies in 1950-2049); a time is
// hour:minute[:second[.millisecond]]. `parseDateTimeText` takes a date, a
// date followed by a time, or a time alone (on 1899-12-30).
std::optional<DateTime> parseDateText(std::string_view text);
std::optional<DateTime> parseTimeText(std::string_view text);
std::optional<DateTime> parseDateTimeText(std::string_view text);
// A text that is a date, with or without a time (a time alone is not).
std::optional<DateTime> dateOfText(std::string_view text);
bool readsAsDate(std::string_view text);

}  // namespace quillon::ops::expression
