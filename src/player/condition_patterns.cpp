#include "player/condition_patterns.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

#include "model/four_digit.h"
#include "ops/cp932_match.h"
#include "platform/cp932.h"

namespace quillon::player {

std::optional<std::int64_t> parseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  if (negative)
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
  return static_cast<std::int64_t>(magnitude);
}

int decimalOr(std::string_view text, int otherwise) {
  return model::parseDecimal(text).value_or(otherwise);
}

bool passListMatches(std::string_view items, int pass) {
  static const std::string odd = cp932::sj("奇数");
  static const std::string even = cp932::sj("偶数");
  const std::string passText = std::to_string(pass);
  const model::TDiv list(items, '|', model::TDiv::kRaw);
  for (const std::string& item : list.Fields()) {
    if (item == passText) return true;
    if (item == odd && pass % 2 != 0) return true;
    if (item == even && pass % 2 == 0) return true;
    if (!item.empty() && (item.back() == 'n' || item.back() == 'N')) {
      const auto divisor = parseDecimal(std::string_view(item).substr(0, item.size() - 1));
      if (divisor && *divisor != 0 && pass % *divisor == 0) return true;
    }
  }
  return false;
}

const std::string& dayOfWeekName(int dayOfWeek) {
  static const std::array<std::string, 7> names = {
      cp932::sj("日"), cp932::sj("月"), cp932::sj("火"), cp932::sj("水"),
      cp932::sj("木"), cp932::sj("金"), cp932::sj("土"),
  };
  return names[static_cast<std::size_t>(((dayOfWeek % 7) + 7) % 7)];
}

bool datePatternMatches(const model::TArrStr& fields, const platform::LocalDateTime& now) {
  if (fields.size() < 6) return false;
  const auto matches = [](const std::string& field, int value) {
    return field == "n" || field == std::to_string(value);
  };
  const std::string& weekday = fields[3];
  return matches(fields[0], now.year) && matches(fields[1], now.month) &&
         matches(fields[2], now.day) &&
         (weekday == "n" || ops::cp932_match::occurs(weekday, dayOfWeekName(now.dayOfWeek))) &&
         matches(fields[4], now.hour) && matches(fields[5], now.minute);
}

std::string colourText(platform::Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour.r, colour.g, colour.b);
  return text;
}

bool sameColourText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace quillon::player
