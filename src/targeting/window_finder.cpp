#include "targeting/window_finder.h"

#include <vector>

#include "model/field_splitter.h"
#include "model/four_digit.h"

namespace quillon::targeting {
namespace {

// How long a program may take to answer before a close leaves it alone.
constexpr int kAnswerTimeoutMs = 1000;
// The pause between activating a window and placing it.
constexpr platform::Milliseconds kPauseBeforePlacing{100};
// How long a window shown on request may take to be mapped.
constexpr int kShowChecks = 20;
constexpr platform::Milliseconds kShowCheckInterval{10};

// The modes a close or activate parameter may name; "0," is part of a title.
std::optional<WindowMode> stepMode(const model::TArrStr& fields) {
  if (fields.size() < 2 || fields[0] == "0") return std::nullopt;
  return parseWindowMode(fields[0]);
}

bool isForceFlag(const std::string& field) {
  return field == "f" || field == "F";
}

std::string joined(const model::TArrStr& fields, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += fields[i];
  }
  return text;
}

int numberOrZero(const std::string& field) {
  return model::parseDecimal(field).value_or(0);
}

WindowPlacement placementFrom(const model::TArrStr& fields, std::size_t first) {
  return WindowPlacement{numberOrZero(fields[first]), numberOrZero(fields[first + 1]),
                         numberOrZero(fields[first + 2]), numberOrZero(fields[first + 3])};
}

// Texts made of nothing but blanks and control characters count as empty.
bool isBlank(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

}  // namespace

CloseTarget parseCloseTarget(std::string_view parameter, model::FieldExpander* expander) {
  const model::TDiv split(parameter, ',', model::TDiv::kExpandAll, expander);
  const model::TArrStr& fields = split.Fields();
  CloseTarget target;
  if (const auto mode = stepMode(fields)) {
    target.mode = *mode;
    target.pattern = fields[1];
    target.force = fields.size() >= 3 && isForceFlag(fields[2]);
    return target;
  }
  target.force = fields.size() >= 2 && isForceFlag(fields.back());
  target.pattern = joined(fields, fields.size() - (target.force ? 1 : 0));
  return target;
}

ActivateTarget parseActivateTarget(std::string_view parameter, model::FieldExpander* expander) {
  constexpr std::size_t kPositionFields = 4;
  const model::TDiv split(parameter, ',', model::TDiv::kExpandAll, expander);
  const model::TArrStr& fields = split.Fields();
  ActivateTarget target;
  if (const auto mode = stepMode(fields)) {
    target.mode = *mode;
    target.pattern = fields[1];
    if (fields.size() >= 2 + kPositionFields) target.position = placementFrom(fields, 2);
    return target;
  }
  std::size_t patternFields = fields.size();
  if (fields.size() > kPositionFields) {
    patternFields -= kPositionFields;
    target.position = placementFrom(fields, patternFields);
  }
  target.pattern = joined(fields, patternFields);
  return target;
}

WindowFinder::WindowFinder(platform::Windows& windows, platform::Timers& timers,
                           model::FieldExpander* expander)
    : windows_(windows), timers_(timers), expander_(expander) {}

bool WindowFinder::isApplication(platform::WindowId id) const {
  return own_.application && *own_.application == id;
}

int WindowFinder::closeWindows(std::string_view parameter) {
  return closeWindows(parseCloseTarget(parameter, expander_));
}

int WindowFinder::closeWindows(const CloseTarget& target) {
  const std::vector<platform::WindowInfo> all = windows_.topLevelWindows();
  if (isTitleAndClassMode(target.mode)) {
    const auto found = titleAndClassWindow(all, target.mode, target.pattern, nullptr);
    if (!found || isApplication(found->id)) return 0;
    return windows_.close(found->id) ? 1 : 0;
  }
  int closed = 0;
  for (const platform::WindowInfo& w : matchingWindows(all, target.mode, target.pattern)) {
    if (isBlank(matchedText(w, target.mode)) || isApplication(w.id)) continue;
    if (target.force) {
      if (windows_.forceClose(w.id)) ++closed;
    } else if (windows_.answers(w.id, kAnswerTimeoutMs) && windows_.close(w.id)) {
      ++closed;
    }
  }
  return closed;
}

int WindowFinder::activateWindows(std::string_view parameter) {
  return activateWindows(parseActivateTarget(parameter, expander_));
}

int WindowFinder::activateWindows(const ActivateTarget& target) {
  const std::vector<platform::WindowInfo> all = windows_.topLevelWindows();
  std::optional<platform::WindowId> last;
  int activated = 0;
  if (isTitleAndClassMode(target.mode)) {
    const auto found = titleAndClassWindow(all, target.mode, target.pattern, nullptr);
    if (!found) return 0;
    windows_.activate(found->id);
    if (found->minimized) windows_.setShowState(found->id, platform::ShowCommand::Restore);
    last = found->id;
    activated = 1;
  } else {
    const bool mayShow =
        target.mode == WindowMode::AllByTitle || target.mode == WindowMode::AllByClass;
    for (const platform::WindowInfo& w : matchingWindows(all, target.mode, target.pattern)) {
      if (isApplication(w.id)) continue;
      if (mayShow && !w.visible && !showHidden(w.id)) continue;
      if (own_.main) forceForeground(*own_.main, false);
      forceForeground(w.id, true);
      last = w.id;
      ++activated;
    }
  }
  if (last && target.position) {
    timers_.sleepFor(kPauseBeforePlacing);
    placeWindow(windows_, *last, *target.position);
  }
  return activated;
}

bool WindowFinder::showHidden(platform::WindowId id) {
  if (!windows_.setShowState(id, platform::ShowCommand::Show)) return false;
  for (int check = 0; check < kShowChecks; ++check) {
    const auto now = windows_.window(id);
    if (!now) return false;
    if (now->visible) return true;
    timers_.sleepFor(kShowCheckInterval);
  }
  return false;
}

bool WindowFinder::forceForeground(platform::WindowId id, bool restore) {
  return windows_.forceForeground(id, restore);
}

}  // namespace quillon::targeting
