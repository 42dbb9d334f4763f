#pragma once
// Text files as the file and data-file steps read them: a line ends at
// CR LF, LF or CR, and a line break at the very end starts no further line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::ops {

std::vector<std::string_view> textLines(std::string_view text);

// The lines, each followed by CR LF (so LF and CR endings come out as CR LF).
std::string linesWithCrLf(std::string_view text);

// The line numbered `number` (from 1) without its line break; nullopt when
// the text has fewer lines or the number is below 1.
std::optional<std::string_view> textLineAt(std::string_view text, long long number);

// ASCII letters in lower case; double-byte characters stay as they are, so
// a trail byte that looks like a letter is never changed.
std::string lowerAscii(std::string_view cp932);

}  // namespace quillon::ops
