#include "player/clipboard_pattern.h"

#include <locale.h>
#include <regex.h>

#include <optional>
#include <string_view>

#include "platform/cp932.h"

// The C library's matcher rather than std::regex: it neither recurses per
// character (std::regex overflows the stack on a clipboard of some hundred
// kilobytes) nor cuts multibyte characters, given a UTF-8 locale.
namespace quillon::player {
namespace {

bool isOctal(char c) {
  return c >= '0' && c <= '7';
}

// An escape of \n, \t, ... or \/ and \"; nullopt for other characters.
std::optional<char> simpleEscape(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case '/':
      return '/';
    case '"':
      return '"';
    default:
      return std::nullopt;
  }
}

// Reads one to three octal digits after the backslash at `i`; `i` moves past them.
char octalByte(std::string_view text, std::size_t& i) {
  unsigned value = 0;
  std::size_t end = i + 1;
  while (end < text.size() && end < i + 4 && isOctal(text[end])) {
    value = value * 8 + static_cast<unsigned>(text[end] - '0');
    ++end;
  }
  i = end;
  return static_cast<char>(value & 0xFF);
}

// AWK's escapes turned into what the extended syntax reads: control
// characters become themselves, a character given in octal is taken
// literally, and escapes of the syntax ("\.", "\\") stay.
std::string extendedPattern(std::string_view pattern) {
  static constexpr std::string_view kSpecial = ".[]()*+?{}|^$\\";
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const std::size_t length = cp932::charLength(pattern, i);
    if (length == 2 || pattern[i] != '\\' || i + 1 == pattern.size()) {
      out.append(pattern.substr(i, length));
      i += length;
      continue;
    }
    const char next = pattern[i + 1];
    if (isOctal(next)) {
      const char byte = octalByte(pattern, i);
      if (kSpecial.find(byte) != std::string_view::npos) out.push_back('\\');
      out.push_back(byte);
    } else if (const auto plain = simpleEscape(next)) {
      out.push_back(*plain);
      i += 2;
    } else {
      out.append(pattern.substr(i, 2));
      i += 2;
    }
  }
  return out;
}

locale_t utf8Locale() {
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l ? l : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
  }();
  return locale;
}

// Runs the matcher under the UTF-8 locale on this thread only.
class Utf8Scope {
 public:
  Utf8Scope() : previous_(utf8Locale() ? uselocale(utf8Locale()) : static_cast<locale_t>(0)) {}
  ~Utf8Scope() {
    if (previous_) uselocale(previous_);
  }
  Utf8Scope(const Utf8Scope&) = delete;
  Utf8Scope& operator=(const Utf8Scope&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

std::string resolveAwkEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = cp932::charLength(text, i);
    if (length == 2 || text[i] != '\\' || i + 1 == text.size()) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    const char next = text[i + 1];
    if (isOctal(next)) {
      out.push_back(octalByte(text, i));
      continue;
    }
    if (const auto plain = simpleEscape(next)) {
      out.push_back(*plain);
    } else if (next == '\\') {
      out.push_back('\\');
    } else {
      out.append(text.substr(i, 2));
    }
    i += 2;
  }
  return out;
}

struct ClipboardPattern::Compiled {
  regex_t regex{};
  bool valid = false;
  ~Compiled() {
    if (valid) regfree(&regex);
  }
};

ClipboardPattern::ClipboardPattern() = default;
ClipboardPattern::~ClipboardPattern() = default;

bool ClipboardPattern::foundIn(std::string_view pattern, std::string_view text) {
  const Utf8Scope scope;
  if (!compiled_ || pattern != pattern_) {
    pattern_ = std::string(pattern);
    compiled_ = std::make_unique<Compiled>();
    const std::string utf8 = cp932::toUtf8(extendedPattern(pattern));
    compiled_->valid = regcomp(&compiled_->regex, utf8.c_str(), REG_EXTENDED | REG_NOSUB) == 0;
  }
  if (!compiled_->valid) return false;
  const std::string subject = cp932::toUtf8(text);
  regmatch_t range{};
  range.rm_so = 0;
  range.rm_eo = static_cast<regoff_t>(subject.size());
  return regexec(&compiled_->regex, subject.c_str(), 1, &range, REG_STARTEND) == 0;
}

}  // namespace quillon::player
