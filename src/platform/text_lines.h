#pragma once
// Text as readers of text files see it: CR LF, a lone CR and a lone LF each
// end a line; a last line without a break still counts, and a break at the
// very end starts no further line. CP932 trail bytes are never CR or LF, so
// cutting bytes is safe.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform {

std::vector<std::string_view> splitLines(std::string_view text);

// The line numbered `number` (from 1) without its break; nullopt when the
// text has fewer lines or the number is below 1.
std::optional<std::string_view> lineAt(std::string_view text, long long number);

// The lines, each followed by CR LF (so LF and CR endings come out as CR LF).
std::string linesWithCrLf(std::string_view text);

// The text before its first zero byte, where some readers stop.
std::string_view beforeZeroByte(std::string_view text);

}  // namespace quillon::platform
