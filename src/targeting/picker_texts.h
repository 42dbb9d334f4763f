#pragma once
// The comma rule of the dialogs that write step parameters: a free text that
// may hold a comma (a path, a title, a label) is written with "!COMMA!" in
// its place, which the field splitter turns back after splitting.
#include <string>
#include <string_view>

namespace quillon::targeting {

inline constexpr std::string_view kCommaToken = "!COMMA!";

std::string escapeCommas(std::string_view text);
std::string unescapeCommas(std::string_view text);

}  // namespace quillon::targeting
