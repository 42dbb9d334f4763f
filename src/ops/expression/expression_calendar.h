#pragma once
#include <cstdint>
#include <optional>

#include "ops/expression/expression_value.h"

namespace quillon::ops::expression {

// A date-time taken apart. Years run from 1 to 9999.
struct CalendarDateTime {
  int year = 1899;
  int month = 12;  // 1-12
  int day = 30;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 7;  // 1 Sunday to 7 Saturday
};

bool isLeapYear(std::int64_t year);

// nullopt for a value outside the years 1 to 9999 or not finite. A negative
// value keeps its time of day as the fraction's magnitude (-1.25 is
// 1899-12-29 06:00), as date arithmetic elsewhere expects.
std::optional<CalendarDateTime> decodeDateTime(DateTime value);

// nullopt for a field out of range (month 13, 31 April, hour 24 ...).
std::optional<DateTime> encodeDate(std::int64_t year, std::int64_t month, std::int64_t day);
std::optional<DateTime> encodeTime(std::int64_t hour, std::int64_t minute, std::int64_t second,
                                   std::int64_t millisecond);
// A date and a time of day joined into one value (before 1899-12-30 the time
// is subtracted, so the fraction still counts forward from midnight).
DateTime composeDateTime(DateTime date, DateTime time);

// The same day of the month `months` later (or earlier), the last day of the
// month when that month is shorter; the time of day is kept.
std::optional<DateTime> incMonth(DateTime value, std::int64_t months);

}  // namespace quillon::ops::expression
