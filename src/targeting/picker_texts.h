#pragma once
// The conventions of the dialogs that write step parameters (CP932).
//
// The comma rule: a free text that may hold a comma (a path, a title, a
// label) is written with "!COMMA!" in its place, which the field splitter
// turns back after splitting.
#include <optional>
#include <string>
#include <string_view>

namespace quillon::targeting {

inline constexpr std::string_view kCommaToken = "!COMMA!";

std::string escapeCommas(std::string_view text);
std::string unescapeCommas(std::string_view text);

// A destination input: "$" added at either end where missing; "!CLIP!" and
// an empty input (nothing chosen yet) stay as they are.
std::string normalisedDestination(std::string_view destination);
// `label` + "にｶﾝﾏを指定することはできません。\r\n" when `text` holds a comma,
// for the inputs that take no escaped comma (destinations, names).
std::optional<std::string> commaRefusal(std::string_view text, std::string_view label);

}  // namespace quillon::targeting
