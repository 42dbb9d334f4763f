#include "ops/expression/expression_calendar.h"

#include <algorithm>
#include <cmath>

namespace quillon::ops::expression {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day numbers of 0001-01-01 and 9999-12-31 counted from 1899-12-30.
constexpr std::int64_t kFirstDay = -693'593;
constexpr std::int64_t kLastDay = 2'958'465;
// 1970-01-01 counted from 1899-12-30.
constexpr std::int64_t kUnixEpochDay = 25'569;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t z, CalendarDateTime& out) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  out.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2));
}

int daysInMonth(std::int64_t year, std::int64_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool isLeapYear(std::int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::optional<CalendarDateTime> decodeDateTime(DateTime value) {
  if (!std::isfinite(value.days) || value.days < static_cast<double>(kFirstDay - 1) ||
      value.days > static_cast<double>(kLastDay + 1)) {
    return std::nullopt;
  }
  std::int64_t day = static_cast<std::int64_t>(std::trunc(value.days));
  const double fraction = std::fabs(value.days - std::trunc(value.days));
  std::int64_t ms = std::llround(fraction * static_cast<double>(kMsPerDay));
  if (ms >= kMsPerDay) {  // rounded up into the next day
    ms -= kMsPerDay;
    day += value.days < 0 ? -1 : 1;
  }
  if (day < kFirstDay || day > kLastDay) return std::nullopt;

  CalendarDateTime out;
  civilFromDays(day - kUnixEpochDay, out);
  out.hour = static_cast<int>(ms / 3'600'000);
  out.minute = static_cast<int>(ms / 60'000 % 60);
  out.second = static_cast<int>(ms / 1000 % 60);
  out.millisecond = static_cast<int>(ms % 1000);
  // Day 0 (1899-12-30) was a Saturday.
  out.dayOfWeek = static_cast<int>(((day % 7 + 7) % 7 + 6) % 7) + 1;
  return out;
}

std::optional<DateTime> encodeDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month)) {
    return std::nullopt;
  }
  const std::int64_t days =
      daysFromCivil(year, static_cast<int>(month), static_cast<int>(day)) + kUnixEpochDay;
  return DateTime{static_cast<double>(days)};
}

std::optional<DateTime> encodeTime(std::int64_t hour, std::int64_t minute, std::int64_t second,
                                   std::int64_t millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  const std::int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
  return DateTime{static_cast<double>(ms) / static_cast<double>(kMsPerDay)};
}

DateTime composeDateTime(DateTime date, DateTime time) {
  return DateTime{date.days < 0 ? date.days - time.days : date.days + time.days};
}

std::optional<DateTime> incMonth(DateTime value, std::int64_t months) {
  const auto parts = decodeDateTime(value);
  // Beyond 9999 years either way no result can be in range; the bound also
  // keeps the month arithmetic below from overflowing.
  if (!parts || months > 120'000 || months < -120'000) return std::nullopt;
  const std::int64_t monthIndex = parts->year * 12 + (parts->month - 1) + months;
  const std::int64_t year = monthIndex >= 0 ? monthIndex / 12 : -1;
  const std::int64_t month = monthIndex >= 0 ? monthIndex % 12 + 1 : 1;
  if (year < 1 || year > 9999) return std::nullopt;
  const std::int64_t day = std::min<std::int64_t>(parts->day, daysInMonth(year, month));
  const auto date = encodeDate(year, month, day);
  if (!date) return std::nullopt;
  const auto time = encodeTime(parts->hour, parts->minute, parts->second, parts->millisecond);
  return composeDateTime(*date, *time);
}

}  // namespace quillon::ops::expression
