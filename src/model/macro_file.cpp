#include "model/macro_file.h"

#include <vector>

#include "model/four_digit.h"
#include "platform/text_lines.h"

namespace quillon::model {
namespace {

constexpr std::string_view kBreak = "\r\n";
constexpr std::string_view kBeginLine = "Begin";
constexpr std::string_view kRepeatLine = "Repeat";
constexpr std::string_view kEndLine = "End";
constexpr std::string_view kCountLine = "Count";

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

  const std::vector<std::string_view> lines = platform::splitLines(platform::beforeZeroByte(bytes));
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
