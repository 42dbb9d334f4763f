// Holding and releasing the running list (pause, conditions, dialogs), the
// condition and time-out timers, and the timers that run beside the lists.
#include <chrono>
#include <cstdio>

#include "player/player.h"
#include "player/player_texts.h"

namespace quillon::player {
namespace {

using namespace std::chrono_literals;

std::string hourMinute(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%d", hour, minute);
  return text;
}

}  // namespace

// ---- Hold and release ----

std::optional<Player::Slot> Player::toggleSlot() const {
  if (stepPlay_) return kTest;
  switch (running_) {
    case RunningList::Begin:
      return kBegin;
    case RunningList::Repeat:
      return kRepeat;
    case RunningList::End:
      return kEnd;
    case RunningList::None:
      break;
  }
  return std::nullopt;
}

bool Player::held() const {
  for (bool paused : paused_) {
    if (paused) return true;
  }
  return false;
}

bool Player::conditionRunning() const {
  return titleTimer_->active();
}

void Player::hold() {
  if (!stopEnabled_ || dialog_) return;
  const std::optional<Slot> slot = toggleSlot();
  if (!slot) return;
  platform::Timer& timer = *listTimers_[*slot];
  if (!timer.active() || paused_[*slot]) return;
  timer.stop();
  elapsedTimer_->stop();
  if (*slot == kRepeat) keptRepeatTotal_ = repeatTotal_;
  if (*slot != kTest) keptIndex_[*slot] = indexOf(static_cast<model::ListKind>(*slot - 1));
  paused_[*slot] = true;
  deps_.view.setApplicationIconOn(false);
  deps_.view.setPauseShowsResume(true);
}

void Player::release(ReleaseBy by) {
  if (!stopEnabled_ || dialog_) return;
  if (const std::optional<Slot> slot = toggleSlot()) releaseSlot(*slot, by);
}

void Player::releaseSlot(Slot slot, ReleaseBy by) {
  platform::Timer& timer = *listTimers_[slot];
  if (timer.active() || !paused_[slot]) return;
  paused_[slot] = false;
  if (slot == kRepeat) repeatTotal_ = keptRepeatTotal_;
  if (slot != kTest) indexOf(static_cast<model::ListKind>(slot - 1)) = keptIndex_[slot];
  // The rest of the line's delay, with two seconds' grace.
  const int remaining = std::max(0, current_.delay - elapsed_ + 2);
  switch (by) {
    case ReleaseBy::Condition:
    case ReleaseBy::Dialog:
      arm(timer, 11 + slot);
      break;
    case ReleaseBy::HotKey:
      arm(timer, intervalFor(remaining));
      break;
    case ReleaseBy::Button:
      arm(timer, remaining > 0 ? remaining * 1000 : 10);
      break;
  }
  elapsedTimer_->start(1000ms);
  titleTimer_->stop();
  timeoutTimer_->stop();
  deps_.view.setApplicationIconOn(true);
  deps_.view.setPauseShowsResume(false);
}

// A user's resume while a condition waits abandons it and runs the step.
void Player::pauseButton() {
  if (!stopEnabled_ || dialog_) return;
  const std::optional<Slot> slot = toggleSlot();
  if (!slot) return;
  if (!paused_[*slot]) return hold();
  if (titleTimer_->active()) evaluator_.abandon();
  release(ReleaseBy::Button);
}

void Player::pauseHotKey() {
  if (!stopEnabled_ || dialog_) return;
  const std::optional<Slot> slot = toggleSlot();
  if (!slot) return;
  if (!paused_[*slot]) return hold();
  if (titleTimer_->active()) evaluator_.abandon();
  release(ReleaseBy::HotKey);
}

void Player::holdForDialog() {
  hold();
  dialog_ = true;
  deps_.view.setStartStopHotKeyEnabled(false);
}

void Player::releaseAfterDialog() {
  deps_.view.setStartStopHotKeyEnabled(true);
  dialog_ = false;
  release(ReleaseBy::Dialog);
}

// Pause requests are ignored while the step waits, as during a dialog.
void Player::holdWhileWaiting() {
  hold();
  dialog_ = true;
}

void Player::releaseAfterWaiting() {
  dialog_ = false;
  release(ReleaseBy::Dialog);
}

// ---- Conditions ----

void Player::beginCondition(int listNumber, int line, bool logStart) {
  hold();
  if (logStart) {
    deps_.log.setPosition(listNumber, line);
    deps_.log.write(texts::conditionStarted(ConditionEvaluator::description(current_.conditionCode),
                                            current_.measuringPoint));
  }
  const int intervalMs = settings().conditionInterval * 10;
  titleTimer_->start(std::chrono::milliseconds(intervalMs > 0 ? intervalMs : 10));
  current_.conditionFlag = 0;
  conditionDone_ = false;
  if (current_.timeout >= 1) {
    timeoutTimer_->start(std::chrono::seconds(current_.timeout));
  } else {
    timeoutTimer_->stop();
  }
  if (current_.responseTime == 1) responseClock_.start();
  evaluator_.begin(current_.conditionCode, current_.conditionParameter, current_.timeout);
}

void Player::endCondition(ConditionOutcome outcome) {
  if (outcome == ConditionOutcome::Continue || conditionDone_) return;
  titleTimer_->stop();
  conditionDone_ = true;
  conditionResume_ = true;
  if (outcome == ConditionOutcome::Skip) skip_ = true;
  release(ReleaseBy::Condition);
}

void Player::conditionDecided(ConditionOutcome outcome) {
  endCondition(outcome);
}

void Player::conditionEndedLikeTimeout() {
  endConditionLikeTimeout();
}

// The wait is over without success: the step runs.
void Player::endConditionLikeTimeout() {
  if (responseClock_.running()) {
    responseClock_.stopWithTimeout(current_.measuringPoint, current_.timeout,
                                   deps_.log.settings().timeoutValue);
  }
  titleTimer_->stop();
  conditionDone_ = true;
  conditionResume_ = true;
  release(ReleaseBy::Condition);
  timeoutTimer_->stop();
  evaluator_.abandon();
}

void Player::onTimeout() {
  timeoutTimer_->stop();
  if (!held()) return;
  endConditionLikeTimeout();
  deps_.variables.setErrorCode("ERROR_TIMEOUT");
  recordTimeout(deps_.log, deps_.files, deps_.screen, deps_.timers);
}

// ---- Beside the lists ----

void Player::onElapsedSecond() {
  const model::MacroSettings& s = settings();
  const std::string name = macroName();
  const std::string& shown = name.empty() ? texts::untitled() : name;
  const int delay = current_.delay;
  std::string caption;
  if (s.intervalInTenths) {
    const int remaining = delay - elapsed_ * 10;
    caption = std::to_string(remaining < 0 ? 0 : remaining) + "/" + std::to_string(delay) +
              texts::tenthsUnit() + shown;
  } else {
    caption = std::to_string(delay - elapsed_) + "/" + std::to_string(delay) +
              texts::secondsUnit() + shown;
  }
  if (s.randomInterval || delay - elapsed_ >= 0) deps_.view.setCaption(caption);
  ++elapsed_;
}

// A set time fires once in its minute; "9:05" is compared as "9:5".
void Player::onStartTime() {
  const model::MacroSettings& s = settings();
  const platform::LocalDateTime now = deps_.timers.localNow();
  const bool due =
      s.startTimer && hourMinute(now.hour, now.minute) == hourMinute(s.startHour, s.startMinute);
  if (!due) {
    startTimeFired_ = false;
    return;
  }
  if (startTimeFired_) return;
  startTimeFired_ = true;
  if (!stopEnabled_ && !dialog_) start();  // a run under way is not restarted
}

void Player::onStopTime() {
  const model::MacroSettings& s = settings();
  const platform::LocalDateTime now = deps_.timers.localNow();
  const bool due =
      s.stopTimer && hourMinute(now.hour, now.minute) == hourMinute(s.stopHour, s.stopMinute);
  if (!due) {
    stopTimeFired_ = false;
    return;
  }
  if (stopTimeFired_) return;
  stopTimeFired_ = true;
  if (!s.runEndAtStop) {
    if (s.closeAtEnd) closeTimer_->start(100ms);
    if (stopEnabled_) stop();
    return;
  }
  // Finish with the End list, unless it already runs.
  if (!stopEnabled_ || stepPlay_ || running_ == RunningList::End) return;
  for (Slot slot : {kBegin, kRepeat}) {
    if (paused_[slot]) releaseSlot(slot, ReleaseBy::Dialog);
  }
  listTimers_[kBegin]->stop();
  startEndList(100);
}

}  // namespace quillon::player
