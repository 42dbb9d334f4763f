#include "targeting/picker_texts.h"

namespace quillon::targeting {

std::string escapeCommas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == ',') {
      out += kCommaToken;
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescapeCommas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, kCommaToken.size()) == kCommaToken) {
      out += ',';
      i += kCommaToken.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace quillon::targeting
