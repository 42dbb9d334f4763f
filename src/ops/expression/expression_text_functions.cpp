#include "ops/expression/expression_text_functions.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/text_lines.h"

namespace quillon::ops::expression {
namespace {

using Byte = unsigned char;

// Applies `single` to every single-byte character and `pair` to the two bytes
// of every double-byte one.
template <typename Single, typename Pair>
std::string mapCharacters(std::string_view text, Single single, Pair pair) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t length = cp932::charLength(out, i);
    if (length == 2) {
      pair(reinterpret_cast<Byte&>(out[i]), reinterpret_cast<Byte&>(out[i + 1]));
    } else {
      out[i] = single(out[i]);
    }
    i += length;
  }
  return out;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
void leavePair(Byte&, Byte&) {}

// The code page's cased double-byte letters: full-width Latin (82 60-79 /
// 82 81-9A), Greek (83 9F-B6 / 83 BF-D6) and Cyrillic (84 40-60 / 84 70-91,
// where 84 7F is no character).
void lowerPair(Byte& lead, Byte& trail) {
  if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) {
    trail = static_cast<Byte>(trail + 0x21);
  } else if (lead == 0x83 && trail >= 0x9F && trail <= 0xB6) {
    trail = static_cast<Byte>(trail + 0x20);
  } else if (lead == 0x84 && trail >= 0x40 && trail <= 0x60) {
    const int lower = trail - 0x40 + 0x70;
    trail = static_cast<Byte>(lower >= 0x7F ? lower + 1 : lower);
  }
}

void upperPair(Byte& lead, Byte& trail) {
  if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) {
    trail = static_cast<Byte>(trail - 0x21);
  } else if (lead == 0x83 && trail >= 0xBF && trail <= 0xD6) {
    trail = static_cast<Byte>(trail - 0x20);
  } else if (lead == 0x84 && trail >= 0x70 && trail <= 0x91 && trail != 0x7F) {
    const int index = trail > 0x7F ? trail - 0x71 : trail - 0x70;
    trail = static_cast<Byte>(0x40 + index);
  }
}

}  // namespace

std::int64_t findPosition(std::string_view part, std::string_view text) {
  if (part.empty()) return 0;
  for (std::size_t i = 0; i + part.size() <= text.size(); i += cp932::charLength(text, i)) {
    if (text.compare(i, part.size(), part) == 0) return static_cast<std::int64_t>(i) + 1;
  }
  return 0;
}

std::string copyBytes(std::string_view text, std::int64_t start, std::int64_t count) {
  start = std::max<std::int64_t>(start, 1);
  if (count <= 0 || start > static_cast<std::int64_t>(text.size())) return "";
  const auto from = static_cast<std::size_t>(start - 1);
  const auto available = text.size() - from;
  const auto length = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), available);
  return std::string(text.substr(from, static_cast<std::size_t>(length)));
}

std::string trimText(std::string_view text) {
  const auto isTrimmed = [](char c) { return static_cast<Byte>(c) <= ' '; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string asciiLowerCase(std::string_view text) {
  return mapCharacters(text, lowerAscii, leavePair);
}

std::string asciiUpperCase(std::string_view text) {
  return mapCharacters(text, upperAscii, leavePair);
}

std::string localeLowerCase(std::string_view text) {
  return mapCharacters(text, lowerAscii, lowerPair);
}

std::string localeUpperCase(std::string_view text) {
  return mapCharacters(text, upperAscii, upperPair);
}

int compareText(std::string_view a, std::string_view b) {
  const int folded = asciiLowerCase(a).compare(asciiLowerCase(b));
  if (folded != 0) return folded < 0 ? -1 : 1;
  // Equal but for the case of some letters: the first such letter decides.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<Byte>(a[i]) > static_cast<Byte>(b[i]) ? -1 : 1;
  }
  return 0;
}

std::string lineOf(std::string_view text, std::int64_t n) {
  static constexpr std::string_view kLineBreakMarker = "!CR!";
  std::string joined;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, kLineBreakMarker.size()) == kLineBreakMarker) {
      joined += "\r\n";
      at += kLineBreakMarker.size();
    } else {
      joined += text[at++];
    }
  }
  return std::string(platform::lineAt(joined, n).value_or(""));
}

bool isAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<Byte>(c) >= 33 && static_cast<Byte>(c) <= 126;
  });
}

bool includesDoubleByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return cp932::isLeadByte(static_cast<Byte>(c)); });
}

}  // namespace quillon::ops::expression
