#include "ops/file_steps_text_lines.h"

#include "platform/cp932.h"

namespace quillon::ops {
namespace {

// Cuts the line that starts at `pos`; `pos` moves past its line break.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
  const std::size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    const std::string_view line = text.substr(pos);
    pos = text.size();
    return line;
  }
  const std::string_view line = text.substr(pos, end - pos);
  pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  return line;
}

}  // namespace

std::vector<std::string_view> textLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < text.size();) lines.push_back(nextLine(text, pos));
  return lines;
}

std::string linesWithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t pos = 0; pos < text.size();) {
    out += nextLine(text, pos);
    out += "\r\n";
  }
  return out;
}

std::optional<std::string_view> textLineAt(std::string_view text, long long number) {
  if (number < 1) return std::nullopt;
  std::size_t pos = 0;
  for (long long n = 1; pos < text.size(); ++n) {
    const std::string_view line = nextLine(text, pos);
    if (n == number) return line;
  }
  return std::nullopt;
}

std::string lowerAscii(std::string_view cp932) {
  std::string out(cp932);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t length = cp932::charLength(out, i);
    if (length == 1 && out[i] >= 'A' && out[i] <= 'Z')
      out[i] = static_cast<char>(out[i] - 'A' + 'a');
    i += length;
  }
  return out;
}

}  // namespace quillon::ops
