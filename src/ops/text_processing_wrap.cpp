#include "ops/text_processing_wrap.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/text_lines.h"

namespace quillon::ops {
namespace {

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = cp932::charLength(text, i);
    chars.push_back(text.substr(i, length));
    i += length;
  }
  return chars;
}

bool isOneOf(std::string_view character, const std::vector<std::string_view>& set) {
  return std::find(set.begin(), set.end(), character) != set.end();
}

// The last whole character of `line`; empty for an empty line.
std::string_view lastCharacter(std::string_view line) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); i += cp932::charLength(line, i)) start = i;
  return line.substr(start);
}

}  // namespace

std::vector<std::string> wrapRows(std::string_view text, int widthBytes) {
  const std::size_t width = static_cast<std::size_t>(std::max(widthBytes, 1));
  std::vector<std::string> rows;
  for (std::string_view line : platform::splitLines(text)) {
    if (line.empty()) rows.emplace_back();
    while (!line.empty()) {
      std::string_view row = cp932::truncateAtCharBoundary(line, width);
      if (row.empty()) row = line.substr(0, cp932::charLength(line, 0));
      rows.emplace_back(row);
      line.remove_prefix(row.size());
    }
  }
  return rows;
}

std::string joinLines(std::string_view text, bool keepParagraphs, std::string_view startChars,
                      std::string_view endChars) {
  const std::vector<std::string_view> starts = characters(startChars);
  const std::vector<std::string_view> ends = characters(endChars);
  std::vector<std::size_t> breaks;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
       at = text.find("\r\n", at + 2)) {
    breaks.push_back(at);
  }
  std::vector<bool> keep(breaks.size(), false);
  if (keepParagraphs) {
    // Pairs are taken left to right without overlap, so three breaks in a
    // row keep two.
    for (std::size_t i = 0; i + 1 < breaks.size();) {
      if (breaks[i + 1] == breaks[i] + 2) {
        keep[i] = keep[i + 1] = true;
        i += 2;
      } else {
        ++i;
      }
    }
  }
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    const std::size_t next = breaks[i] + 2;
    const std::string_view following =
        next < text.size() ? text.substr(next, cp932::charLength(text, next)) : std::string_view();
    const std::string_view line = text.substr(lineStart, breaks[i] - lineStart);
    if (isOneOf(following, starts) || isOneOf(lastCharacter(line), ends)) keep[i] = true;
    lineStart = next;
  }
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    if (keep[i]) continue;
    out.append(text.substr(from, breaks[i] - from));
    from = breaks[i] + 2;
  }
  out.append(text.substr(from));
  return out;
}

std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace quillon::ops
