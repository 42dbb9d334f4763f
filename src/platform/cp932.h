#pragma once
// Conversion between code page 932 (the byte encoding of operation lines, macro
// files, the log and the result file) and UTF-8 (Qt, X11, the file system).
// Texts stay CP932 inside the core; convert only at the edges.

#include <optional>
#include <string>
#include <string_view>

namespace quillon::cp932 {

// Strict conversions: nullopt when a byte sequence is invalid or a character
// has no counterpart in the target encoding.
std::optional<std::string> toUtf8Strict(std::string_view cp932);
std::optional<std::string> fromUtf8Strict(std::string_view utf8);

// Lossy conversions for display and for texts coming from outside: an invalid
// or unmappable character becomes `replacement` and the rest goes through.
std::string toUtf8(std::string_view cp932, std::string_view replacement = "\xEF\xBF\xBD");
std::string fromUtf8(std::string_view utf8, std::string_view replacement = "?");

// CP932 text literal written in UTF-8 source; throws std::invalid_argument when
// the text has no CP932 form (a programming error, caught by the tests).
std::string sj(std::string_view utf8);

// A lead byte starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool isLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length in bytes of the character that starts at `pos` (1 or 2; 1 for a lead
// byte at the very end).
std::size_t charLength(std::string_view text, std::size_t pos);

// The longest prefix of `text` of at most `maxBytes` bytes that does not cut a
// double-byte character.
std::string_view truncateAtCharBoundary(std::string_view text, std::size_t maxBytes);

}  // namespace quillon::cp932
