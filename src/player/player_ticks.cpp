// The list timers' ticks: one tick reads nothing new but runs the line that
// was read when the player moved onto it, then moves onto the next one.
#include <algorithm>
#include <chrono>
#include <climits>

#include "model/kind_table.h"
#include "platform/cp932.h"
#include "player/player.h"
#include "player/player_texts.h"
#include "player/volume_level.h"

namespace quillon::player {
namespace {

using model::ListKind;
using Column = ops::Substituter::Column;

constexpr int kVirtualKeyReturn = 0x0D;

int listNumber(ListKind list) {
  return static_cast<int>(list) + 1;
}

int shifted(int value, int step, int pass) {
  const long long moved = value + static_cast<long long>(step) * pass;
  return static_cast<int>(std::clamp<long long>(moved, INT_MIN, INT_MAX));
}

}  // namespace

// ---- Reading lines ----

bool Player::moveOnto(ListKind list, int index) {
  const std::vector<std::string>& lines = document().list(list);
  if (index < 0 || index >= static_cast<int>(lines.size())) {
    stop();  // a position that no line holds: nothing sensible to play
    return false;
  }
  const std::string& line = lines[static_cast<std::size_t>(index)];
  if (options_.debugMode) {
    deps_.view.selectLine(list, index);
    deps_.view.setStatusPanel(1,
                              std::to_string(listNumber(list)) + "," + std::to_string(index + 1));
  }
  model::ReadStep read = model::readStep(line, list);
  if (!read) {
    refuseLine(list, index, *read.fault);
    return false;
  }
  current_ = std::move(*read.step);
  currentList_ = list;
  currentIndex_ = index;
  if (current_.commentOut == 1) {
    skip_ = true;
    current_.delay = 0;
    current_.conditionFlag = 0;
    return true;  // never runs: nothing to substitute
  }
  // Placeholders take the values they have once the previous step is done.
  ops::Substituter& substituter = deps_.substituter;
  substituter.playerPassInPlace(current_.parameter, Column::Parameter, current_.kindTag,
                                current_.conditionCode);
  substituter.playerPassInPlace(current_.conditionParameter, Column::Condition, current_.kindTag,
                                current_.conditionCode);
  if (list == ListKind::Repeat) {
    current_.x = shifted(current_.x, current_.xStep, pass_);
    current_.y = shifted(current_.y, current_.yStep, pass_);
  }
  return true;
}

// A line that cannot be played stops the run with a message that names it.
void Player::refuseLine(ListKind list, int index, const model::LineFault& fault) {
  stop();
  const std::string what = texts::lineNotANumber(list, index + 1, fault.column);
  deps_.view.selectLine(list, index);
  deps_.view.setStatusPanel(1, std::to_string(listNumber(list)) + "," + std::to_string(index + 1));
  deps_.log.write(what + texts::playStopped());
  platform::MessageBoxRequest box;
  box.text = what + "\r\n" + texts::playStopped() + "\r\n";
  box.caption = texts::programName();
  box.warning = true;
  deps_.prompter.messageBox(box);
}

int Player::intervalFor(int delay) {
  const IntervalSettings rule = intervalSettingsOf(settings());
  if (rule.random) {
    delay = randomDelay(rule.randomLow, rule.randomHigh, randomUpTo_);
    current_.delay = delay;
  }
  return scaledIntervalMs(delay, rule.tenths, rule.speedRate) + jitter_.value();
}

void Player::arm(platform::Timer& timer, int ms) {
  if (ms <= 0) {
    timer.stop();
  } else {
    timer.start(std::chrono::milliseconds(ms));
  }
}

// ---- The ticks ----

void Player::listTick(ListKind list) {
  const int number = listNumber(list);
  const int index = indexOf(list);
  // 1. A condition holds the list until it is decided.
  if (current_.conditionFlag == 1) {
    beginCondition(number, index + 1, true);
    return;
  }
  // 2. An empty or exhausted list hands over to the next one.
  if (index >= static_cast<int>(document().list(list).size())) {
    leaveList(list);
    jitter_.advance();
    return;
  }
  // 3-6. Skip, or log, execute and the after-step handling.
  if (skip_) {
    skip_ = false;
  } else {
    deps_.log.setPosition(number, index + 1);
    deps_.log.write(texts::executed(current_.kindTag));
    if (!executeStep(list, false)) return;
    afterStep(list, false);
  }
  // 7-9.
  showProgress(list, index + 1);
  advance(list);
  jitter_.advance();
}

void Player::testTick() {
  if (current_.conditionFlag == 1) {
    beginCondition(0, 0, false);
    return;
  }
  if (skip_) {
    skip_ = false;
  } else {
    if (!executeStep(currentList_, true)) return;
    afterStep(currentList_, true);
  }
  PlayerView& view = deps_.view;
  view.setProgress(1, 1);
  view.setApplicationTitle(texts::completed());
  stopEnabled_ = false;
  view.setPlayControls(true, false, false);
  enterIdleState();
  view.restoreMainWindow();
  view.setProgress(0, 1);
  view.setApplicationTitle(view.caption());
  stepPlay_ = false;
  listTimers_[kTest]->stop();
}

// Runs the current line's kind. False when the tick ends here: the step has
// repositioned or stopped the player.
bool Player::executeStep(ListKind list, bool stepPlay) {
  const std::uint64_t epoch = epoch_;
  const std::string& tag = current_.kindTag;
  const std::string& parameter = current_.parameter;
  const bool inRepeatList = !stepPlay && list == ListKind::Repeat;
  const bool passKindsAct = stepPlay || list == ListKind::Repeat;
  const int repeatLength = static_cast<int>(document().repeat.size());
  auto setPass = [&] {
    if (inRepeatList && repeatLength > 0) pass_ = repeatTotal_ / repeatLength;
  };
  auto run = [&](bool toMouseExecutor) {
    ops::StepContext context{current_, list,  inRepeatList ? pass_ : 0,
                             stepPlay, *this, toMouseExecutor};
    return deps_.executors.execute(tag, context);
  };

  jumpTaken_ = false;
  ops::StepOutcome outcome = ops::StepOutcome::Continue;
  const model::DispatchRule rule = model::dispatchRuleOf(tag);
  if (rule != model::DispatchRule::Mouse && rule != model::DispatchRule::DataColumn) setPass();
  switch (rule) {
    // Copies: flow control reads the line after it has moved the player on.
    case model::DispatchRule::Link:
      flow_.link(std::string(tag), std::string(parameter));
      return false;
    case model::DispatchRule::Jump:
      flow_.jump(std::string(parameter));
      return false;
    case model::DispatchRule::Nothing:
    case model::DispatchRule::KeyOnly:
      break;
    case model::DispatchRule::MessageBox:
      if (!runMessageBoxStep()) return false;
      break;
    case model::DispatchRule::WithParameter:
      if (!parameter.empty()) outcome = run(false);
      break;
    case model::DispatchRule::Volume:
      if (isVolumeLevel(parameter)) outcome = run(false);
      break;
    case model::DispatchRule::Recogniser:
      outcome = run(false);
      if (jumpTaken_) return false;
      break;
    case model::DispatchRule::DataColumn:
      if (passKindsAct) {
        setPass();
        outcome = run(false);
      } else {
        outcome = run(true);
      }
      break;
    case model::DispatchRule::PassValue:
      if (passKindsAct) outcome = run(false);
      break;
    case model::DispatchRule::Executor:
      outcome = run(false);
      break;
    case model::DispatchRule::Mouse:
      outcome = run(false);
      setPass();
      break;
  }
  return outcome == ops::StepOutcome::Continue && epoch == epoch_;
}

void Player::afterStep(ListKind list, bool stepPlay) {
  deps_.timers.sleepFor(std::chrono::milliseconds(settings().stepInterval * 10));
  const std::string& parameter = current_.parameter;
  if (parameter.empty()) return;
  const std::string& tag = current_.kindTag;
  // Outside the Repeat list "CSV   " and "Column" were mouse steps.
  const bool fellToMouse = !stepPlay && list != ListKind::Repeat &&
                           model::dispatchRuleOf(tag) == model::DispatchRule::DataColumn;
  if (!model::parameterIsKeyText(tag) && !fellToMouse) return;

  const int times =
      !stepPlay && list == ListKind::Repeat && current_.repeatKey == 'R' ? pass_ + 1 : 1;
  const int keyIntervalMs = settings().keyInterval * 100;
  for (int i = 0; i < times; ++i) {
    if (parameter == texts::enterKeyText()) {
      // The keypad Enter, pressed and released: it reaches the focused
      // control of the active window, which is where a typed Enter would go.
      deps_.input.keyDown(kVirtualKeyReturn, true);
      deps_.input.keyUp(kVirtualKeyReturn, true);
    } else {
      deps_.keys.send(parameter, keyIntervalMs);
    }
  }
}

void Player::showProgress(ListKind list, int line) {
  elapsed_ = 0;
  ++progressTotal_;
  deps_.view.setProgress(progressTotal_, progressMaximum_);
  const int percent =
      progressMaximum_ > 0
          ? static_cast<int>(static_cast<long long>(progressTotal_) * 100 / progressMaximum_)
          : 100;
  std::string panel;
  panel.reserve(48);
  panel += '[';
  panel += std::to_string(listNumber(list));
  panel += ',';
  panel += std::to_string(line);
  panel += "] ";
  panel += std::to_string(percent);
  panel += texts::percentDone();
  if (list == ListKind::Repeat) {
    panel += '/';
    panel += std::to_string(pass_ + 1);
    panel += texts::passSuffix();
  }
  const std::string title = panel + texts::appSuffix();
  PlayerView& view = deps_.view;
  view.setApplicationTitle(title);
  view.setStatusPanel(2, panel);
  view.setTrayTip(title);
  view.setTrayIcon(percent < 34 ? TrayIcon::Low : percent < 67 ? TrayIcon::Middle : TrayIcon::High);
}

void Player::advance(ListKind list) {
  const model::MacroDocument& doc = document();
  switch (list) {
    case ListKind::Begin:
      if (++beginIndex_ >= static_cast<int>(doc.begin.size())) {
        leaveList(ListKind::Begin);
        return;
      }
      break;
    case ListKind::Repeat: {
      ++repeatIndex_;
      ++repeatTotal_;
      const long long length = static_cast<long long>(doc.repeat.size());
      if (repeatTotal_ >= length * repeatCount()) {
        leaveList(ListKind::Repeat);
        return;
      }
      if (repeatIndex_ >= static_cast<int>(length)) {
        repeatIndex_ = 0;
        ++pass_;
      }
      break;
    }
    case ListKind::End:
      if (++endIndex_ >= static_cast<int>(doc.end.size())) {
        leaveList(ListKind::End);
        return;
      }
      break;
  }
  if (!moveOnto(list, indexOf(list))) return;
  arm(listTimer(list), intervalFor(current_.delay));
}

// The list ran out (or was empty from the start).
void Player::leaveList(ListKind list) {
  listTimer(list).stop();
  switch (list) {
    case ListKind::Begin:
      enterRepeatList();
      break;
    case ListKind::Repeat:
      startEndList(10);
      break;
    case ListKind::End:
      endOfMacro();
      break;
  }
}

void Player::enterRepeatList() {
  if (document().repeat.empty()) {
    running_ = RunningList::None;  // nothing runs during the 10 ms passage
    arm(*listTimers_[kRepeat], 10);
    return;
  }
  running_ = RunningList::Repeat;
  repeatIndex_ = 0;
  if (!moveOnto(ListKind::Repeat, 0)) return;
  arm(*listTimers_[kRepeat], intervalFor(current_.delay));
}

void Player::startEndList(int emptyListMs) {
  ++epoch_;
  listTimers_[kRepeat]->stop();
  endIndex_ = 0;
  if (document().end.empty()) {
    running_ = RunningList::None;
    arm(*listTimers_[kEnd], emptyListMs);
    return;
  }
  running_ = RunningList::End;
  if (!moveOnto(ListKind::End, 0)) return;
  arm(*listTimers_[kEnd], intervalFor(current_.delay));
}

void Player::endOfMacro() {
  if (flow_.hasReturnPoint()) {
    flow_.returnToCaller();
  } else {
    finish();
  }
}

}  // namespace quillon::player
