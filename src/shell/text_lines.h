#pragma once
#include <string_view>
#include <vector>

namespace quillon::shell {

// The lines of a text file: CR LF, a lone CR and a lone LF each end a line; a
// last line without a break still counts; a zero byte ends the text.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace quillon::shell
