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

// A byte that can end a double-byte character (0x40-0x7E, 0x80-0xFC).
constexpr bool isTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Length in bytes of the character that starts at `pos`: 2 for a lead byte
// followed by a trail byte, else 1. A lead byte before anything else (a comma,
// a control byte, the end) stands alone, so the byte after it is still a
// character of its own for searches, splits and truncation.
std::size_t charLength(std::string_view text, std::size_t pos);

// The longest prefix of `text` of at most `maxBytes` bytes that does not cut a
// double-byte character.
std::string_view truncateAtCharBoundary(std::string_view text, std::size_t maxBytes);

}  // namespace quillon::cp932
