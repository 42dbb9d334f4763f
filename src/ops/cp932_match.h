#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Searching and replacing in CP932 texts without ever matching from inside a
// double-byte character: its trail byte can be an ASCII letter or a symbol
// ("ソ" is 0x83 0x5C), so a plain byte search could cut it.
namespace quillon::ops::cp932_match {

// Position of the first exact occurrence of `needle` that starts and ends on
// character boundaries; npos when none (an empty needle never occurs).
std::size_t find(std::string_view text, std::string_view needle);
inline bool occurs(std::string_view text, std::string_view needle) {
  return find(text, needle) != std::string_view::npos;
}

// As find, but ASCII letters match regardless of case; double-byte
// characters always compare exactly.
std::size_t findIgnoreCase(std::string_view text, std::string_view needle);

// Replaces every occurrence found as by findIgnoreCase, left to right, never
// rescanning inserted text. Returns how many were replaced; the text is not
// touched when none. A replacement that would take the text past `maxSize`
// bytes is not made (that occurrence and the rest stay as written).
std::size_t replaceAllIgnoreCase(std::string& text, std::string_view needle, std::string_view value,
                                 std::size_t maxSize = std::string::npos);

}  // namespace quillon::ops::cp932_match
