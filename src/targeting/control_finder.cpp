#include "targeting/control_finder.h"

#include "targeting/window_match.h"

namespace quillon::targeting {
namespace {

constexpr std::string_view kOperaTitle = "Opera";
constexpr std::string_view kOperaClass = "ThunderRT6FormDC";

bool isQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Leading and trailing blanks and control characters off.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::optional<platform::WindowInfo> byTitleAndClass(
    const std::vector<platform::WindowInfo>& windows, std::string_view pattern, bool unquote) {
  // The step's fields are expanded already: split the halves as they are,
  // at the last ";" (class names hold none; titles may; ";" is never the
  // second byte of a CP932 character).
  const std::size_t split = pattern.rfind(';');
  if (split == std::string_view::npos) return std::nullopt;
  std::string_view title = trimmed(pattern.substr(0, split));
  std::string_view className = trimmed(pattern.substr(split + 1));
  if (unquote) {
    if (isQuoted(title)) title = title.substr(1, title.size() - 2);
    if (isQuoted(className)) className = className.substr(1, className.size() - 2);
  }
  return findWindow(windows, std::string(title), std::string(className));
}

bool isOperaPattern(std::string_view pattern) {
  return pattern == "OPERA" || pattern == kOperaClass || pattern == "OPERA;ThunderRT6FormDC";
}

}  // namespace

std::optional<platform::WindowInfo> findParentWindow(
    const std::vector<platform::WindowInfo>& windows, const TargetWay& way,
    std::string_view pattern) {
  std::optional<platform::WindowInfo> found;
  switch (way.by) {
    case ParentBy::Title:
      found = findWindow(windows, std::string(pattern), std::nullopt);
      break;
    case ParentBy::Class:
      found = findWindow(windows, std::nullopt, std::string(pattern));
      break;
    case ParentBy::TitleAndClass:
      found = byTitleAndClass(windows, pattern, !way.menu);
      break;
  }
  if (found && !way.includeHidden && !found->visible) return std::nullopt;
  return found;
}

ControlFinder::ControlFinder(platform::Windows& windows, platform::Controls& controls)
    : windows_(windows), controls_(controls) {}

void ControlFinder::setKeepOperaTable(bool on) {
  keepOperaTable_ = on;
  forgetKeptTable();
}

void ControlFinder::forgetKeptTable() {
  keptWindow_.reset();
  keptTable_.clear();
}

std::optional<FoundControl> ControlFinder::find(const TargetWay& way,
                                                std::string_view parentPattern,
                                                std::string_view controlName) {
  const std::vector<platform::WindowInfo> windows = windows_.topLevelWindows();
  if (keepOperaTable_ && isOperaPattern(parentPattern)) {
    return findInKeptTable(windows, way, controlName);
  }
  const auto parent = findParentWindow(windows, way, parentPattern);
  if (!parent) return std::nullopt;
  const std::vector<ControlEntry> table = controlNameTable(controls_, parent->id);
  const ControlEntry* entry = findEntry(table, controlName);
  if (!entry) return std::nullopt;
  return FoundControl{*parent, *entry};
}

std::optional<FoundControl> ControlFinder::findInKeptTable(
    const std::vector<platform::WindowInfo>& windows, const TargetWay& way,
    std::string_view controlName) {
  const auto parent = findWindow(windows, std::string(kOperaTitle), std::string(kOperaClass));
  if (!parent || (!way.includeHidden && !parent->visible)) return std::nullopt;
  // An empty table (the program did not answer) is not kept.
  if (keptWindow_ != parent->id || keptTable_.empty()) {
    keptTable_ = controlNameTable(controls_, parent->id);
    keptWindow_ = parent->id;
  }
  const ControlEntry* entry = findEntry(keptTable_, controlName);
  if (!entry) return std::nullopt;
  return FoundControl{*parent, *entry};
}

}  // namespace quillon::targeting
