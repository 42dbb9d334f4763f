#pragma once
// The small text rules of the conditions: numbers, pass lists, date patterns
// and colour texts. Texts are CP932.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/field_splitter.h"
#include "platform/screen.h"
#include "platform/timers.h"

namespace quillon::player {

// A decimal integer as parameters write it: leading blanks, an optional sign
// and digits, nothing after them. nullopt for anything else or out of range.
std::optional<std::int64_t> parseDecimal(std::string_view text);
// The same within int; a text that is not such a number gives `otherwise`.
int decimalOr(std::string_view text, int otherwise);

// Whether the 1-based pass `pass` is named by a list of items separated by
// "|": the pass number itself, "奇数" (odd), "偶数" (even), or "<N>n" / "<N>N"
// with N dividing the pass (N missing, not a number or 0 never matches).
bool passListMatches(std::string_view items, int pass);

// The locale's abbreviated day name, "日" (Sunday) to "土"; the system is
// Japanese, so these are the names a pattern lists.
const std::string& dayOfWeekName(int dayOfWeek);

// Whether year, month, day, day of week, hour and minute (the first six
// fields) all match `now`. Each field is "n" for any value or the decimal
// text without leading zeros (the year with four digits); the day-of-week
// field matches when today's abbreviated name occurs in it. A pattern with
// fewer than six fields never matches.
bool datePatternMatches(const model::TArrStr& fields, const platform::LocalDateTime& now);

// "RRGGBB", upper-case hexadecimal.
std::string colourText(platform::Rgb colour);
// Two colour texts compared ignoring the case of their letters.
bool sameColourText(std::string_view a, std::string_view b);

}  // namespace quillon::player
