#include "model/macro_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/four_digit.h"

namespace quillon::model {
namespace {

constexpr std::string_view kBreak = "\r\n";
constexpr std::string_view kBeginLine = "Begin";
constexpr std::string_view kRepeatLine = "Repeat";
constexpr std::string_view kEndLine = "End";
constexpr std::string_view kCountLine = "Count";

// The next position of `c` at or after `from`, or the size when there is none.
std::size_t nextOf(std::string_view bytes, char c, std::size_t from) {
  const void* hit = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data())
             : bytes.size();
}

// CR LF, a lone CR and a lone LF each end a line; a last line without a break
// still counts; a zero byte ends the text. The next CR and the next LF are
// looked up with memchr and remembered until passed, so the scan is one pass.
std::vector<std::string_view> splitLines(std::string_view bytes) {
  bytes = bytes.substr(0, nextOf(bytes, '\0', 0));
  std::vector<std::string_view> lines;
  std::size_t nextCr = nextOf(bytes, '\r', 0);
  std::size_t nextLf = nextOf(bytes, '\n', 0);
  std::size_t start = 0;
  while (start < bytes.size()) {
    if (nextCr < start) nextCr = nextOf(bytes, '\r', start);
    if (nextLf < start) nextLf = nextOf(bytes, '\n', start);
    const std::size_t stop = std::min(nextCr, nextLf);
    lines.push_back(bytes.substr(start, stop - start));
    start = stop + 1;
    if (stop == nextCr && nextLf == start) ++start;
  }
  return lines;
}

// Copies lines from `next` up to the first one equal to `terminator` into
// `list` and steps past the terminator; false when there is none.
bool readListUntil(const std::vector<std::string_view>& lines, std::size_t& next,
                   std::string_view terminator, std::vector<std::string>& list) {
  for (; next < lines.size(); ++next) {
    if (lines[next] == terminator) {
      ++next;
      return true;
    }
    list.emplace_back(lines[next]);
  }
  return false;
}

void appendLine(std::string& out, std::string_view line) {
  out += line;
  out += kBreak;
}

}  // namespace

std::string writeMacro(const MacroDocument& document) {
  const std::string block = encodeSettingsBlock(document.settings);
  std::size_t size = kMacroHeaderMarker.size() + block.size() + document.repeatCount.size() + 64;
  for (const auto* list : {&document.begin, &document.repeat, &document.end}) {
    for (const std::string& line : *list) size += line.size() + kBreak.size();
  }
  std::string out;
  out.reserve(size);
  out += kMacroHeaderMarker;
  appendLine(out, block);
  appendLine(out, kBeginLine);
  for (const std::string& line : document.begin) appendLine(out, line);
  appendLine(out, kRepeatLine);
  for (const std::string& line : document.repeat) appendLine(out, line);
  appendLine(out, kEndLine);
  for (const std::string& line : document.end) appendLine(out, line);
  appendLine(out, kCountLine);
  appendLine(out, document.repeatCount);
  return out;
}

LoadResult readMacro(std::string_view bytes, const MacroSettings& previous) {
  LoadResult result;
  MacroDocument& doc = result.document;
  doc.settings = previous;
  auto fail = [&result](std::string reason) {
    result.failed = true;
    result.reason = std::move(reason);
    return result;
  };

  const std::vector<std::string_view> lines = splitLines(bytes);
  if (lines.empty()) return fail("the file is empty");

  // The marker is not examined: the block is whatever follows its 19 bytes.
  const std::string_view header = lines[0];
  const std::string_view block =
      header.size() > kMacroHeaderMarker.size() ? header.substr(kMacroHeaderMarker.size()) : "";
  doc.settings = decodeSettingsBlock(block, previous);

  // Line 2 is normally "Begin" and is dropped whatever it holds.
  std::size_t next = 2;
  if (!readListUntil(lines, next, kRepeatLine, doc.begin)) return fail("no \"Repeat\" line");
  if (!readListUntil(lines, next, kEndLine, doc.repeat)) return fail("no \"End\" line");
  if (!readListUntil(lines, next, kCountLine, doc.end)) return fail("no \"Count\" line");
  if (next >= lines.size()) return fail("no repeat count after \"Count\"");
  doc.repeatCount = std::to_string(parseDecimal(lines[next]).value_or(1));
  return result;
}

}  // namespace quillon::model
