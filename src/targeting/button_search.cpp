#include "targeting/button_search.h"

#include <string>
#include <vector>

#include "model/field_splitter.h"
#include "platform/cp932.h"
#include "targeting/window_match.h"

namespace quillon::targeting {
namespace {

constexpr int kAnswerTimeoutMs = 1000;
constexpr std::string_view kMainWindowClass = "TfrmStav";

bool isQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::string_view unquoted(std::string_view text) {
  return isQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

bool isBlank(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

bool containsButton(std::string_view className) {
  std::string lower(className);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("button") != std::string::npos;
}

// "title;class" written with each half in quotes or as a whole in quotes.
std::optional<platform::WindowInfo> byTitleAndClass(
    const std::vector<platform::WindowInfo>& windows, std::string_view pattern) {
  model::TDiv halves(pattern, ';', model::TDiv::kRaw);
  if (halves.Count() == 2 && isQuoted(pattern) &&
      !(isQuoted(halves.Fields()[0]) && isQuoted(halves.Fields()[1]))) {
    halves = model::TDiv(unquoted(pattern), ';', model::TDiv::kRaw);
  }
  if (halves.Count() != 2) return std::nullopt;
  return findWindow(windows, std::string(unquoted(halves.Fields()[0])),
                    std::string(unquoted(halves.Fields()[1])));
}

}  // namespace

bool ButtonSearch::isMainWindow(const platform::WindowInfo& window) const {
  return window.className == kMainWindowClass || (mainWindow_ && *mainWindow_ == window.id);
}

bool ButtonSearch::hasButton(platform::WindowId window, std::string_view caption) {
  for (const platform::ControlInfo& c : controls_.controlsOf(window)) {
    if (c.visible && c.enabled && containsButton(c.className) && !isBlank(c.text) &&
        c.text == caption) {
      return true;
    }
  }
  return false;
}

bool ButtonSearch::buttonShown(std::string_view buttonTarget) {
  const model::TDiv split(buttonTarget, ',', model::TDiv::kRaw);
  const model::TArrStr& f = split.Fields();
  const std::vector<platform::WindowInfo> windows = windows_.topLevelWindows();
  if (f.size() == 1) {
    const std::string_view caption = unquoted(f[0]);
    for (const platform::WindowInfo& w : windows) {
      if (!w.visible || isMainWindow(w) || !windows_.answers(w.id, kAnswerTimeoutMs)) continue;
      if (hasButton(w.id, caption)) return true;
    }
    return false;
  }
  if (f.size() != 3) return false;
  std::optional<platform::WindowInfo> parent;
  const std::string parentText(unquoted(f[1]));
  if (f[0] == cp932::sj("ﾀｲﾄﾙ")) {
    parent = findWindow(windows, parentText, std::nullopt);
  } else if (f[0] == cp932::sj("ｸﾗｽ")) {
    parent = findWindow(windows, std::nullopt, parentText);
  } else if (f[0] == cp932::sj("ﾀｲﾄﾙ&ｸﾗｽ")) {
    parent = byTitleAndClass(windows, f[1]);
  }
  if (!parent || !parent->visible || isMainWindow(*parent)) return false;
  return hasButton(parent->id, unquoted(f[2]));
}

}  // namespace quillon::targeting
