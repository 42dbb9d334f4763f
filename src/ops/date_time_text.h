#pragma once
// Dates and times as steps write and read them: the pattern letters of the
// date step and the date-time texts of the system's (Japanese) formats. Texts
// are CP932; a double-byte character in a pattern is always copied as it is,
// even when its trail byte looks like a pattern letter ("年" ends in "N").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/timers.h"

namespace quillon::ops {

// Formats `moment` (its dayOfWeek is not trusted; it is computed) with the
// pattern letters, letters in any case:
//   yy / yyyy  year in 2 / 4 digits      m / mm      month; mmm / mmmm "1月"
//   d / dd     day                       ddd / aaa   short day name ("月")
//   dddd/aaaa  long day name ("月曜日")   ddddd       short date, dddddd long date
//   h / hh     hour (12-hour with AM/PM)  n / nn      minute ("m" right after "h" too)
//   s / ss     second                    z / zzz     millisecond
//   t / tt     short / long time          c           short date and long time
//   AM/PM, A/P, AMPM                      the marker; sets the 12-hour clock
//   "..." and '...'                       copied without the quotes
// "/" and ":" are the date and time separators; any other character is copied.
std::string formatDateTime(std::string_view pattern, const platform::LocalDateTime& moment);

// Reads a date-time text in the system's formats: a date "y/m/d" or "m/d"
// (this year), optionally followed by blanks and a time, or a time alone
// "h[:n[:s[.z]]]" with an optional "AM"/"PM" before or after (a time alone
// lies on 1899-12-30, the day of the date-time zero). A two-digit year lies
// within 50 years before `currentYear` or after it. Blanks around are
// allowed; nullopt when anything else is left or a field is out of range.
std::optional<platform::LocalDateTime> parseDateTime(std::string_view text, int currentYear);

// `moment` moved by `minutes` (negative: back), fields and day of week
// recomputed.
platform::LocalDateTime addMinutes(const platform::LocalDateTime& moment, std::int64_t minutes);

}  // namespace quillon::ops
