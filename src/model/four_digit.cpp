#include "model/four_digit.h"

#include <limits>

namespace quillon::model {

std::string fourDigit(int value) {
  if (value < -999 || value > 9999) return std::to_string(value);
  std::string out(4, '0');
  unsigned magnitude = value < 0 ? static_cast<unsigned>(-value) : static_cast<unsigned>(value);
  if (value < 0) out[0] = '-';
  for (std::size_t pos = 4; magnitude > 0; magnitude /= 10) out[--pos] = char('0' + magnitude % 10);
  return out;
}

std::optional<int> parseDecimal(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  if (pos == text.size()) return std::nullopt;
  // Stop as soon as the magnitude exceeds what an int can hold with either sign.
  long long value = 0;
  constexpr long long kLimit = -static_cast<long long>(std::numeric_limits<int>::min());
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (!negative && value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace quillon::model
