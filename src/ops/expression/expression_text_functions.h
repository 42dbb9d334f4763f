#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::ops::expression {

// The expression step's text functions on CP932 texts. Positions and lengths
// count bytes; the second byte of a double-byte character is never taken
// for an ASCII letter or matched on its own.

// 1-based position of the first occurrence of `part` that starts on a
// character boundary; 0 when absent or when `part` is empty.
std::int64_t findPosition(std::string_view part, std::string_view text);
// `count` bytes from the 1-based `start`, clipped to the text; a start below
// 1 counts as 1.
std::string copyBytes(std::string_view text, std::int64_t start, std::int64_t count);
// Without leading and trailing blanks and control characters.
std::string trimText(std::string_view text);
// ASCII letters only.
std::string asciiLowerCase(std::string_view text);
std::string asciiUpperCase(std::string_view text);
// Every letter the Japanese code page has cases for: ASCII and the
// full-width Latin, Greek and Cyrillic letters.
std::string localeLowerCase(std::string_view text);
std::string localeUpperCase(std::string_view text);
// The system's case-sensitive order: letters sorted alphabetically, a
// lower-case letter before its capital, other bytes by value. -1, 0 or 1.
int compareText(std::string_view a, std::string_view b);
// Line `n` (from 1) of the text after "!CR!" became a line break; lines end
// at CR LF, LF or CR. Empty when the text has fewer lines.
std::string lineOf(std::string_view text, std::int64_t n);
// True when every byte is in 33 to 126 (an empty text included).
bool isAsciiText(std::string_view text);
// True when the text holds a double-byte character.
bool includesDoubleByte(std::string_view text);

}  // namespace quillon::ops::expression
