#include "targeting/picker_texts.h"

#include "platform/cp932.h"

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

std::string normalisedDestination(std::string_view destination) {
  std::string out(destination);
  if (out.empty() || out == "!CLIP!") return out;
  if (out.front() != '$') out.insert(out.begin(), '$');
  if (out.size() == 1 || out.back() != '$') out += '$';
  return out;
}

std::optional<std::string> commaRefusal(std::string_view text, std::string_view label) {
  if (text.find(',') == std::string_view::npos) return std::nullopt;
  return std::string(label) + cp932::sj("にｶﾝﾏを指定することはできません。") + "\r\n";
}

}  // namespace quillon::targeting
