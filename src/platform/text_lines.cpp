#include "platform/text_lines.h"

#include <algorithm>
#include <cstring>

namespace quillon::platform {
namespace {

// The next position of `c` at or after `from`, or the size when there is none.
std::size_t nextOf(std::string_view text, char c, std::size_t from) {
  if (from >= text.size()) return text.size();
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
}

// Hands out the lines one by one. The next CR and the next LF are looked up
// with memchr and remembered until passed, so the scan is one pass.
class LineReader {
 public:
  explicit LineReader(std::string_view text)
      : text_(text), nextCr_(nextOf(text, '\r', 0)), nextLf_(nextOf(text, '\n', 0)) {}

  bool done() const { return start_ >= text_.size(); }

  // Only while !done().
  std::string_view next() {
    if (nextCr_ < start_) nextCr_ = nextOf(text_, '\r', start_);
    if (nextLf_ < start_) nextLf_ = nextOf(text_, '\n', start_);
    const std::size_t stop = std::min(nextCr_, nextLf_);
    const std::string_view line = text_.substr(start_, stop - start_);
    start_ = stop + 1;
    if (stop == nextCr_ && nextLf_ == start_) ++start_;
    return line;
  }

 private:
  std::string_view text_;
  std::size_t start_ = 0;
  std::size_t nextCr_;
  std::size_t nextLf_;
};

}  // namespace

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (LineReader reader(text); !reader.done();) lines.push_back(reader.next());
  return lines;
}

std::optional<std::string_view> lineAt(std::string_view text, long long number) {
  if (number < 1) return std::nullopt;
  LineReader reader(text);
  for (long long n = 1; !reader.done(); ++n) {
    const std::string_view line = reader.next();
    if (n == number) return line;
  }
  return std::nullopt;
}

std::string linesWithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (LineReader reader(text); !reader.done();) {
    out += reader.next();
    out += "\r\n";
  }
  return out;
}

std::string_view beforeZeroByte(std::string_view text) {
  return text.substr(0, nextOf(text, '\0', 0));
}

}  // namespace quillon::platform
