#include "targeting/window_match.h"

#include "model/field_splitter.h"
#include "platform/cp932.h"

namespace quillon::targeting {
namespace {

// What the system's text calls return at most.
constexpr std::size_t kTitleBytes = 255;
constexpr std::size_t kClassBytes = 511;

bool isQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::string_view unquoted(std::string_view text) {
  return isQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

// A substring search that only tries character starts, so a pattern never
// matches from the trail byte of a double-byte character (0x5C, "\", is one).
bool occurs(std::string_view text, std::string_view needle) {
  if (needle.empty() || needle.size() > text.size()) return false;
  for (std::size_t pos = 0; pos + needle.size() <= text.size();
       pos += cp932::charLength(text, pos)) {
    if (text.compare(pos, needle.size(), needle) != 0) continue;
    // The match must also end on a character boundary.
    std::size_t end = pos;
    while (end < pos + needle.size()) end += cp932::charLength(text, end);
    if (end == pos + needle.size()) return true;
  }
  return false;
}

bool byTitle(WindowMode mode) {
  return mode == WindowMode::VisibleByTitle || mode == WindowMode::AllByTitle;
}

bool visibleOnly(WindowMode mode) {
  return mode == WindowMode::VisibleByTitle || mode == WindowMode::VisibleByClass ||
         mode == WindowMode::VisibleByTitleAndClass;
}

}  // namespace

std::optional<WindowMode> parseWindowMode(std::string_view digit) {
  if (digit.size() != 1 || digit[0] < '0' || digit[0] > '5') return std::nullopt;
  return static_cast<WindowMode>(digit[0] - '0');
}

bool patternMatches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return false;
  if (isQuoted(pattern)) return text == unquoted(pattern);
  return occurs(text, pattern);
}

std::optional<platform::WindowInfo> findWindow(const std::vector<platform::WindowInfo>& windows,
                                               const std::optional<std::string>& title,
                                               const std::optional<std::string>& className) {
  for (const platform::WindowInfo& w : windows) {
    if (title && w.title != *title) continue;
    if (className && w.className != *className) continue;
    return w;
  }
  return std::nullopt;
}

std::optional<TitleAndClass> splitTitleAndClass(std::string_view pattern,
                                                model::FieldExpander* expander) {
  const model::TDiv halves(pattern, ';', model::TDiv::kExpandAll, expander);
  if (halves.Count() != 2) return std::nullopt;
  return TitleAndClass{std::string(unquoted(halves.Fields()[0])),
                       std::string(unquoted(halves.Fields()[1]))};
}

bool isTitleAndClassMode(WindowMode mode) {
  return mode == WindowMode::VisibleByTitleAndClass || mode == WindowMode::AllByTitleAndClass;
}

std::string_view matchedText(const platform::WindowInfo& window, WindowMode mode) {
  return byTitle(mode) ? cp932::truncateAtCharBoundary(window.title, kTitleBytes)
                       : cp932::truncateAtCharBoundary(window.className, kClassBytes);
}

std::vector<platform::WindowInfo> matchingWindows(const std::vector<platform::WindowInfo>& windows,
                                                  WindowMode mode, std::string_view pattern) {
  std::vector<platform::WindowInfo> found;
  if (isTitleAndClassMode(mode) || pattern.empty()) return found;
  for (const platform::WindowInfo& w : windows) {
    if (visibleOnly(mode) && !w.visible) continue;
    const std::string_view text = matchedText(w, mode);
    if (!text.empty() && patternMatches(pattern, text)) found.push_back(w);
  }
  return found;
}

std::optional<platform::WindowInfo> titleAndClassWindow(
    const std::vector<platform::WindowInfo>& windows, WindowMode mode, std::string_view pattern,
    model::FieldExpander* expander) {
  if (!isTitleAndClassMode(mode)) return std::nullopt;
  const auto target = splitTitleAndClass(pattern, expander);
  if (!target) return std::nullopt;
  auto found = findWindow(windows, target->title, target->className);
  if (found && visibleOnly(mode) && !found->visible) return std::nullopt;
  return found;
}

bool windowShown(platform::Windows& windows, WindowMode mode, std::string_view pattern,
                 model::FieldExpander* expander) {
  if (isTitleAndClassMode(mode)) {
    return titleAndClassWindow(windows.topLevelWindows(), mode, pattern, expander).has_value();
  }
  if (pattern.empty()) return false;
  return !matchingWindows(windows.topLevelWindows(), mode, pattern).empty();
}

bool windowShown(platform::Windows& windows, std::string_view modeDigit, std::string_view pattern,
                 model::FieldExpander* expander) {
  const auto mode = parseWindowMode(modeDigit);
  return mode && windowShown(windows, *mode, pattern, expander);
}

}  // namespace quillon::targeting
