#pragma once
// The AWK-syntax regular expressions of the clipboard conditions.
#include <memory>
#include <string>
#include <string_view>

namespace quillon::player {

// Resolves the AWK escape sequences in a CP932 text: \n \t \r \f \v \a \b,
// \\ \" \/, and one to three octal digits for a byte. Any other backslash
// stays as written; the second byte of a double-byte character is never
// taken for a backslash.
std::string resolveAwkEscapes(std::string_view text);

// An AWK-syntax pattern (POSIX extended syntax with AWK's escapes) searched
// anywhere in a text. Both are CP932 and are matched character by character,
// so a double-byte character is one character to "." and to brackets, and a
// pattern never matches half of one. The compiled pattern is kept while the
// same pattern is asked for again. An invalid pattern matches nothing.
class ClipboardPattern {
 public:
  ClipboardPattern();
  ~ClipboardPattern();
  ClipboardPattern(const ClipboardPattern&) = delete;
  ClipboardPattern& operator=(const ClipboardPattern&) = delete;

  bool foundIn(std::string_view pattern, std::string_view text);

 private:
  struct Compiled;
  std::string pattern_;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace quillon::player
