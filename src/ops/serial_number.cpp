#include "ops/serial_number.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "model/four_digit.h"

namespace quillon::ops {
namespace {

constexpr int kHexadecimalStep = 16;
constexpr int kMostDigits = 255;

// Up to eight hexadecimal digits, either case; nullopt otherwise.
std::optional<std::int64_t> parseHexadecimal(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return value;
}

std::string digitsOf(std::uint64_t magnitude, bool hexadecimal) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const unsigned base = hexadecimal ? 16 : 10;
  std::string out;
  do {
    out.insert(out.begin(), kDigits[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return out;
}

}  // namespace

SerialNumberFields SerialNumberFields::from(const model::TArrStr& fields) {
  SerialNumberFields f;
  std::string* const slots[] = {&f.start, &f.digits, &f.step, &f.direction, &f.destination};
  for (std::size_t i = 0; i < fields.size() && i < std::size(slots); ++i) *slots[i] = fields[i];
  return f;
}

std::optional<std::string> serialNumberValue(const SerialNumberFields& fields, int pass) {
  const int step = model::parseDecimal(fields.step).value_or(1);
  const bool hexadecimal = step == kHexadecimalStep;
  const bool down = fields.direction == "d" || fields.direction == "D";
  const std::int64_t start = hexadecimal ? parseHexadecimal(fields.start).value_or(0)
                                         : model::parseDecimal(fields.start).value_or(0);
  const std::int64_t increment = (hexadecimal ? 1 : std::int64_t{step}) * pass;
  const std::int64_t value = down ? start - increment : start + increment;
  if (down && value < 0) return std::nullopt;

  const int digits = std::clamp(model::parseDecimal(fields.digits).value_or(1), 1, kMostDigits);
  std::string text = digitsOf(value < 0 ? -static_cast<std::uint64_t>(value) : value, hexadecimal);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  if (value < 0) text.insert(0, 1, '-');
  return text;
}

}  // namespace quillon::ops
