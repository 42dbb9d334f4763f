#include "player/player.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <utility>

#include "model/four_digit.h"
#include "platform/cp932.h"
#include "player/notivo_alert.h"
#include "player/player_texts.h"

namespace quillon::player {
namespace {

using model::ListKind;
using namespace std::chrono_literals;

constexpr int kVirtualKeyShift = 0x10;
constexpr int kVirtualKeyControl = 0x11;

std::function<int(int)> systemRandom() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine](int n) { return std::uniform_int_distribution<int>(0, n)(*engine); };
}

int clampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

Player::Player(PlayerDeps deps)
    : deps_(std::move(deps)),
      options_(deps_.options),
      randomUpTo_(deps_.randomUpTo ? deps_.randomUpTo : systemRandom()),
      cpuMonitor_(deps_.system.cpuSampler(), deps_.timers),
      evaluator_(ConditionServices{deps_.timers, deps_.clipboard, deps_.files, deps_.system,
                                   deps_.windows, deps_.screen, deps_.dialUp, deps_.buttons,
                                   deps_.images, deps_.variables, deps_.substituter},
                 *this),
      flow_(*this, deps_.files, &deps_.substituter),
      responseClock_(deps_.timers) {
  platform::Timers& timers = deps_.timers;
  listTimers_[kTest] = timers.createTimer([this] { testTick(); });
  listTimers_[kBegin] = timers.createTimer([this] { listTick(ListKind::Begin); });
  listTimers_[kRepeat] = timers.createTimer([this] { listTick(ListKind::Repeat); });
  listTimers_[kEnd] = timers.createTimer([this] { listTick(ListKind::End); });
  titleTimer_ = timers.createTimer([this] {
    const ConditionOutcome outcome = evaluator_.tick();
    if (outcome != ConditionOutcome::Continue) endCondition(outcome);
  });
  timeoutTimer_ = timers.createTimer([this] { onTimeout(); });
  elapsedTimer_ = timers.createTimer([this] { onElapsedSecond(); });
  startTimeTimer_ = timers.createTimer([this] { onStartTime(); });
  stopTimeTimer_ = timers.createTimer([this] { onStopTime(); });
  closeTimer_ = timers.createTimer([this] {
    closeTimer_->stop();
    deps_.view.closeMainWindow();
  });
  launchTimer_ = timers.createTimer([this] {
    launchTimer_->stop();
    start();
  });
  boxTimer_ = timers.createTimer([this] {
    boxTimer_->stop();
    deps_.prompter.closeMessageBox();
  });
  startTimeTimer_->start(1000ms);
  stopTimeTimer_->start(1000ms);
}

Player::~Player() = default;

platform::Timer& Player::listTimer(ListKind list) {
  switch (list) {
    case ListKind::Begin:
      return *listTimers_[kBegin];
    case ListKind::Repeat:
      return *listTimers_[kRepeat];
    case ListKind::End:
      break;
  }
  return *listTimers_[kEnd];
}

int& Player::indexOf(ListKind list) {
  switch (list) {
    case ListKind::Begin:
      return beginIndex_;
    case ListKind::Repeat:
      return repeatIndex_;
    case ListKind::End:
      break;
  }
  return endIndex_;
}

std::string Player::macroName() {
  const std::string& path = document().path;
  const std::size_t slash = path.find_last_of("/\\");
  return cp932::fromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

int Player::repeatCount() const {
  return model::parseDecimal(deps_.documents.document().repeatCount).value_or(1);
}

void Player::armStartAtLaunch(platform::Milliseconds delay) {
  launchTimer_->start(delay > 0ms ? delay : 10ms);
}

// ---- Starting ----

void Player::start() {
  if (options_.autoSaveBeforePlay) deps_.documents.save();
  leftHanded_ = options_.leftHanded;
  if (!prepareRun(true)) return;
  showNotivo(settings(), deps_.windows, deps_.companions);
  const model::MacroDocument& doc = document();
  int ms = 10;  // an empty Begin list is passed in 10 ms
  if (!doc.begin.empty()) {
    if (!moveOnto(ListKind::Begin, 0)) return;
    running_ = RunningList::Begin;
    ms = intervalFor(current_.delay);
  }
  arm(*listTimers_[kBegin], ms);
  enterPlayingState();
}

bool Player::prepareRun(bool mayAskRepeatCount) {
  if (mayAskRepeatCount && settings().askRepeatCount) askRepeatCount();
  model::MacroDocument& doc = document();
  const std::optional<int> count = model::parseDecimal(doc.repeatCount);
  if (!count) {
    platform::MessageBoxRequest box;
    box.text = texts::notAnInteger(doc.repeatCount);
    box.caption = texts::programName();
    box.warning = true;
    deps_.prompter.messageBox(box);
    return false;
  }
  if (*count <= 0) doc.repeatCount = "1";
  // Relative paths in steps resolve against the macro's own folder.
  if (!doc.path.empty()) {
    deps_.files.setCurrentFolder(std::filesystem::path(doc.path).parent_path().string());
  }
  resetRunState();

  const long long maximum = static_cast<long long>(doc.repeat.size()) * repeatCount() +
                            static_cast<long long>(doc.begin.size() + doc.end.size());
  progressMaximum_ = clampToInt(maximum);
  PlayerView& view = deps_.view;
  view.setApplicationTitle(texts::startedZero());
  view.setTrayTip(texts::startedZero());
  view.setTrayIcon(TrayIcon::Low);
  view.setProgress(0, progressMaximum_);
  if (!settings().noMinimise) view.minimiseMainWindow();
  view.hideManualRecorder();
  deps_.log.setMacroName(macroName());
  return true;
}

void Player::askRepeatCount() {
  static const std::string caption = cp932::sj("繰り返し回数の設定");
  static const std::string prompt = cp932::sj("回数を設定して下さい");
  dialog_ = true;
  deps_.view.setStartStopHotKeyEnabled(false);
  const std::optional<std::string> reply =
      deps_.prompter.inputBox(caption, prompt, document().repeatCount);
  if (reply) {
    const std::optional<int> count = model::parseDecimal(*reply);
    if (count && *count >= 0) {
      document().repeatCount = std::to_string(*count);
      deps_.documents.save();
    }
  }
  deps_.view.setStartStopHotKeyEnabled(true);
  dialog_ = false;
}

void Player::resetRunState() {
  ++epoch_;
  // Nothing of a previous course may keep ticking.
  disarmListTimers();
  titleTimer_->stop();
  timeoutTimer_->stop();
  paused_.fill(false);
  beginIndex_ = repeatIndex_ = repeatTotal_ = endIndex_ = 0;
  current_ = model::StepColumns{};
  current_.repeatKey = ',';
  currentList_ = ListKind::Begin;
  currentIndex_ = 0;
  elapsed_ = 0;
  conditionDone_ = false;
  skip_ = false;
  jitter_.reset();
  progressTotal_ = 0;
  pass_ = 0;
  running_ = RunningList::None;
  linkFlag_ = false;
}

void Player::enterPlayingState() {
  stopEnabled_ = true;
  deps_.view.setPlayControls(false, true, true);
  deps_.view.enterPlayingState();
  responseClock_.clearRecords();
  resultsWritten_ = 0;
  elapsedTimer_->start(1000ms);
  conditionResume_ = false;
  flow_.rebuildLabels();
  evaluator_.resetForStart();
}

void Player::playFromLine() {
  leftHanded_ = options_.leftHanded;
  playFromSelectedLine(std::nullopt, PlayFrom::User);
}

// Jumps and links play on without asking for the repeat count again: an
// unattended run must not stop at a dialog in the middle.
void Player::playFromSelected(std::optional<int> pass) {
  playFromSelectedLine(pass, PlayFrom::Flow);
}

void Player::resumeAfterReturn(int repeatIndexAtLink, int repeatTotalAtLink) {
  (void)repeatIndexAtLink;  // the selected line is the line after the link
  playFromSelectedLine(std::nullopt, PlayFrom::Return, repeatTotalAtLink + 1);
}

void Player::playFromSelectedLine(std::optional<int> pass, PlayFrom from, int repeatTotalAtLink) {
  const ListKind list = deps_.view.activeList();
  const int index = deps_.view.singleSelectedLine();
  const int length = static_cast<int>(document().list(list).size());
  if (index < 0 || index >= length) return;
  if (!prepareRun(from == PlayFrom::User)) return;

  const model::MacroDocument& doc = document();
  const int beginLength = static_cast<int>(doc.begin.size());
  const int repeatLength = static_cast<int>(doc.repeat.size());
  long long before = index;
  switch (list) {
    case ListKind::Begin:
      beginIndex_ = index;
      break;
    case ListKind::Repeat:
      before += beginLength;
      repeatIndex_ = index;
      repeatTotal_ = index;
      if (from == PlayFrom::Return) repeatTotal_ = repeatTotalAtLink;
      if (pass && *pass >= 1) {
        repeatTotal_ = clampToInt(static_cast<long long>(*pass - 1) * repeatLength + index);
      }
      // The pass is known before the line is read, so its X and Y steps apply.
      pass_ = repeatTotal_ / repeatLength;
      break;
    case ListKind::End:
      before += beginLength + static_cast<long long>(repeatLength) * repeatCount();
      endIndex_ = index;
      break;
  }
  progressTotal_ = clampToInt(before);
  deps_.view.setProgress(progressTotal_, progressMaximum_);
  if (!moveOnto(list, index)) return;
  running_ = list == ListKind::Begin    ? RunningList::Begin
             : list == ListKind::Repeat ? RunningList::Repeat
                                        : RunningList::End;
  arm(listTimer(list), intervalFor(current_.delay));
  enterPlayingState();
  if (from == PlayFrom::Return) flow_.popReturnPoint();
}

void Player::stepPlay() {
  const ListKind list = deps_.view.activeList();
  const int index = deps_.view.singleSelectedLine();
  const model::MacroDocument& doc = document();
  if (index < 0 || index >= static_cast<int>(doc.list(list).size())) return;
  leftHanded_ = options_.leftHanded;
  resetRunState();
  stepPlay_ = false;
  progressMaximum_ = 1;
  PlayerView& view = deps_.view;
  view.setProgress(0, 1);
  view.setApplicationTitle(texts::startedZero());
  if (!settings().noMinimise) view.minimiseMainWindow();
  view.hideManualRecorder();
  if (!moveOnto(list, index)) return;

  // The selection moves on, so that repeated step play walks the macro.
  if (index + 1 < static_cast<int>(doc.list(list).size())) {
    view.selectLine(list, index + 1);
  } else if (list == ListKind::Begin && !doc.repeat.empty()) {
    view.selectLine(ListKind::Repeat, 0);
  } else if (list != ListKind::End && !doc.end.empty()) {
    view.selectLine(ListKind::End, 0);
  }
  stepPlay_ = true;
  arm(*listTimers_[kTest], intervalFor(current_.delay));
  enterPlayingState();
}

// ---- Stopping ----

void Player::stop() {
  for (Slot slot : {kTest, kBegin, kRepeat, kEnd}) {
    if (paused_[slot]) releaseSlot(slot, ReleaseBy::HotKey);
  }
  titleTimer_->stop();
  evaluator_.abandon();
  disarmListTimers();
  releaseButtonsAndKeys();
  stopEnabled_ = false;
  deps_.view.setPlayControls(true, false, false);
  enterIdleState();
  showRunCompleted();
  flow_.clearReturnStack();
  if (!linkFlag_) {
    deps_.view.restoreMainWindow();
    closeNotivo(deps_.windows);
  }
}

void Player::stopForLink() {
  for (Slot slot : {kBegin, kRepeat, kEnd}) {
    if (paused_[slot]) releaseSlot(slot, ReleaseBy::HotKey);
  }
  disarmListTimers();
  releaseButtonsAndKeys();
  stopEnabled_ = false;
  deps_.view.setPlayControls(true, false, false);
  enterIdleState();
  showRunCompleted();
  if (!linkFlag_) {
    deps_.view.restoreMainWindow();
    closeNotivo(deps_.windows);
  }
}

void Player::finish() {
  running_ = RunningList::None;
  disarmListTimers();
  releaseButtonsAndKeys();
  stopEnabled_ = false;
  deps_.view.setPlayControls(true, false, false);
  enterIdleState();
  deps_.view.restoreMainWindow();
  closeNotivo(deps_.windows);
  showRunCompleted();
  if (settings().closeAtEnd) closeTimer_->start(100ms);
}

void Player::disarmListTimers() {
  for (auto& timer : listTimers_) timer->stop();
}

// No drag or modifier may stay pressed after the run.
void Player::releaseButtonsAndKeys() {
  deps_.input.buttonUp(platform::MouseButton::Left);
  deps_.input.keyUp(kVirtualKeyShift);
  deps_.input.keyUp(kVirtualKeyControl);
}

void Player::enterIdleState() {
  ++epoch_;
  if (responseClock_.running()) responseClock_.stopQuietly();
  writeRunResults();
  titleTimer_->stop();
  elapsedTimer_->stop();
  timeoutTimer_->stop();
  deps_.view.enterIdleState();

  paused_.fill(false);
  keptIndex_.fill(0);
  keptRepeatTotal_ = 0;
  beginIndex_ = repeatIndex_ = repeatTotal_ = 0;
  running_ = RunningList::None;
  stepPlay_ = false;
  dialog_ = false;
  conditionDone_ = false;
  conditionResume_ = false;
  current_.conditionFlag = 0;
  current_.conditionCode = '0';
  current_.conditionParameter.clear();
  current_.timeout = 0;

  const std::string name = macroName();
  const std::string caption = (name.empty() ? texts::untitled() : name) + texts::appSuffix();
  deps_.view.setCaption(caption);
  deps_.view.setApplicationTitle(caption);
  deps_.view.setStatusPanel(2, "");
  if (!linkFlag_) deps_.executors.releaseAtEndOfPlay();
}

// Records are kept for the window until the next start; each is written once
// even when the run passes through several stops (links, jumps).
void Player::writeRunResults() {
  const std::vector<std::string>& records = responseClock_.records();
  if (resultsWritten_ >= records.size()) return;
  const std::vector<std::string> fresh(records.begin() + static_cast<long>(resultsWritten_),
                                       records.end());
  writeResults(deps_.files, deps_.log.settings(), fresh);
  resultsWritten_ = records.size();
}

void Player::showRunCompleted() {
  PlayerView& view = deps_.view;
  view.setTrayIcon(TrayIcon::High);
  view.setApplicationTitle(texts::completed());
  view.setTrayTip(texts::completed());
  progressTotal_ = 0;
  const std::string caption = view.caption();
  view.setApplicationTitle(caption);
  view.setTrayTip(caption);
  view.setProgress(0, progressMaximum_);
  view.setTrayIcon(TrayIcon::Idle);
}

void Player::startStopHotKey() {
  if (!stopEnabled_) {
    start();
  } else {
    linkFlag_ = false;
    stop();
  }
}

// ---- Services for flow control and executors ----

int Player::runningListNumber() const {
  if (!stepPlay_ && running_ == RunningList::None) return 0;
  return static_cast<int>(currentList_) + 1;
}

bool Player::selectLine(int list, int line) {
  if (list < 1 || list > 3) {
    stop();
    return false;
  }
  const ListKind kind = static_cast<ListKind>(list - 1);
  if (line < 1 || line > static_cast<int>(document().list(kind).size())) {
    stop();
    return false;
  }
  deps_.view.selectLine(kind, line - 1);
  deps_.view.setStatusPanel(1, std::to_string(list) + "," + std::to_string(line));
  return true;
}

bool Player::openByPath(const std::string& path) {
  return deps_.documents.openByPath(path);
}

void Player::newDocument() {
  deps_.documents.newDocument();
}

void Player::warn(const std::string& message) {
  platform::MessageBoxRequest box;
  box.text = message;
  box.caption = texts::programName();
  box.warning = true;
  deps_.prompter.messageBox(box);
}

void Player::jump(const std::string& parameter) {
  flow_.jump(parameter);
}

void Player::writeLog(const std::string& message) {
  deps_.log.write(message);
}

void Player::stopResponseClockWithSuccess() {
  responseClock_.stopWithSuccess(current_.measuringPoint);
}

bool Player::repeatListRunning() const {
  return !stepPlay_ && running_ == RunningList::Repeat;
}

// Step play runs its one line only.
void Player::endRepeatListEarly() {
  if (!stepPlay_) startEndList(10);
}

}  // namespace quillon::player
