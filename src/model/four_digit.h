#pragma once
// The numeric columns of an operation line hold four-byte zero-padded signed
// decimals; readers convert them with a plain decimal conversion.

#include <optional>
#include <string>
#include <string_view>

namespace quillon::model {

// 7 -> "0007", -5 -> "-005", 1234 -> "1234", -123 -> "-123". A value outside
// -999..9999 does not fit four bytes and is written with as many digits as it
// needs ("10000", "-1000"); line writers refuse such values before calling this.
std::string fourDigit(int value);

// Ordinary decimal integer conversion: optional leading blanks (space, tab),
// an optional sign, at least one digit and nothing after; nullopt otherwise,
// also when the value does not fit an int.
std::optional<int> parseDecimal(std::string_view text);

}  // namespace quillon::model
