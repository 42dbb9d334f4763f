#include "recording/recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/cp932.h"

namespace quillon::recording {
namespace {

using platform::HookEvent;
using platform::MouseButton;
using Type = HookEvent::Type;

// The kind tags, CP932.
struct Kinds {
  std::string leftClick = cp932::sj("左ｸﾘｯｸ");
  std::string doubleClick = cp932::sj("Ｗｸﾘｯｸ");
  std::string drag = cp932::sj("ﾄﾞﾗｯｸﾞ");
  std::string drop = cp932::sj("ﾄﾞﾛｯﾌﾟ");
  std::string shiftClick = cp932::sj("S+ｸﾘｯｸ");
  std::string shiftDrag = "S+Drag";
  std::string shiftDrop = "S+Drop";
  std::string ctrlClick = cp932::sj("C+ｸﾘｯｸ");
  std::string ctrlDrag = "C+Drag";
  std::string ctrlDrop = "C+Drop";
  std::string rightClick = cp932::sj("右ｸﾘｯｸ");
  std::string rightDouble = cp932::sj("RWｸﾘｯｸ");
  std::string rightDrag = cp932::sj("右Drag");
  std::string rightDrop = cp932::sj("右Drop");
  std::string middleClick = cp932::sj("中ｸﾘｯｸ");
  std::string middleDouble = cp932::sj("MWｸﾘｯｸ");
  std::string middleDrag = cp932::sj("中Drag");
  std::string middleDrop = cp932::sj("中Drop");
  std::string back = cp932::sj("戻ｸﾘｯｸ");
  std::string forward = cp932::sj("進ｸﾘｯｸ");
  std::string wheel = "MWheel";
  std::string keyOnly = cp932::sj("ｷｰOnly");
};

const Kinds& kinds() {
  static const Kinds k;
  return k;
}

int clampColumn(int value) {
  return std::clamp(value, 0, 9999);
}

bool endsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isBareModifier(const std::string& name) {
  return name == "{SHIFT}" || name == "{CTRL}" || name == "{ALT}";
}

}  // namespace

std::string recordedLine(int delay, int x, int y, const std::string& kind,
                         const std::string& last) {
  char head[32];
  std::snprintf(head, sizeof head, "%.4d,%.4d,%.4d,", clampColumn(delay), clampColumn(x),
                clampColumn(y));
  return head + kind + "," + last;
}

void Recorder::begin(const RecorderOptions& options, std::int64_t nowMs) {
  options_ = options;
  buffer_.clear();
  resume(nowMs);
}

void Recorder::resume(std::int64_t nowMs) {
  resetHookState();
  recording_ = true;
  restartCounter(nowMs);
}

void Recorder::resetHookState() {
  left_ = right_ = middle_ = {};
  lastX_ = lastY_ = 0;
  lastKind_.clear();
  pressDelay_ = 0;
  keys_.clear();
  keyDelay_ = 0;
  held_.reset();
}

std::vector<std::string> Recorder::stop(std::int64_t nowMs) {
  if (recording_) {
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
      const Press& press = *pressOf(button);
      if (press.state != Press::State::Down) continue;
      HookEvent release;
      release.type = Type::ButtonUp;
      release.button = button;
      release.x = press.x;
      release.y = press.y;
      release.timeMs = std::max(nowMs, press.time.value_or(nowMs));
      handle(release);
    }
    flushKeys();
  }
  recording_ = false;
  counterStart_.reset();
  return std::exchange(buffer_, {});
}

int Recorder::counterAt(std::int64_t nowMs) const {
  if (!counterStart_) return 0;
  const std::int64_t elapsed = nowMs - *counterStart_;
  if (elapsed < 1200) return 0;
  return static_cast<int>(std::min<std::int64_t>(1 + (elapsed - 1200) / 1000, 1'000'000));
}

int Recorder::currentDelay(std::int64_t nowMs) const {
  return options_.fixedInterval ? options_.fixedSeconds : counterAt(nowMs);
}

ops::HeldModifiers Recorder::modifiers() const {
  return {held_[0x10] || held_[0xA0] || held_[0xA1], held_[0x11] || held_[0xA2] || held_[0xA3],
          held_[0x12] || held_[0xA4] || held_[0xA5]};
}

void Recorder::flushKeys() {
  if (keys_.empty()) return;
  const int delay = options_.fixedInterval ? options_.fixedSeconds : keyDelay_;
  buffer_.push_back(recordedLine(delay, 0, 0, kinds().keyOnly, keys_));
  keys_.clear();
  keyDelay_ = 0;
}

void Recorder::handle(const HookEvent& e) {
  if (!recording_) return;
  switch (e.type) {
    case Type::KeyDown:
      // The modifiers count in every mode: Shift with a click makes S+ kinds.
      if (options_.content != Content::MouseOnly) onKeyDown(e);
      held_.set(static_cast<std::size_t>(e.virtualKey & 0xFF));
      return;
    case Type::KeyUp:
      held_.reset(static_cast<std::size_t>(e.virtualKey & 0xFF));
      return;
    default:
      break;
  }
  if (options_.content == Content::KeysOnly) return;
  if (e.type == Type::Wheel && ignored_ && ignored_->contains(e.x, e.y)) return;
  if (e.type != Type::Wheel && !recordsButton(e)) return;
  if (e.type == Type::ButtonDown) {
    onButtonDown(e);
  } else if (e.type == Type::ButtonUp) {
    onButtonUp(e);
  } else if (e.type == Type::Wheel) {
    flushKeys();
    buffer_.push_back(recordedLine(currentDelay(e.timeMs), e.x, e.y, kinds().wheel,
                                   std::to_string(e.wheelDelta)));
    lastKind_ = kinds().wheel;
    restartCounter(e.timeMs);
  } else {
    return;
  }
  lastX_ = e.x;
  lastY_ = e.y;
}

Recorder::Press* Recorder::pressOf(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return &left_;
    case MouseButton::Right:
      return &right_;
    case MouseButton::Middle:
      return &middle_;
    default:
      return nullptr;
  }
}

bool Recorder::recordsButton(const HookEvent& e) {
  const bool onIgnored = ignored_ && ignored_->contains(e.x, e.y);
  Press* press = pressOf(e.button);
  if (!press) return !onIgnored;  // the extra buttons: their presses only
  if (e.type == Type::ButtonDown) {
    press->state = onIgnored ? Press::State::DownIgnored : Press::State::Down;
    press->x = e.x;
    press->y = e.y;
    return !onIgnored;
  }
  // A release goes with its press: a drag let go over the control window
  // still drops, and the release of a click on it is dropped as well.
  const Press::State pressed = std::exchange(press->state, Press::State::Up);
  if (pressed == Press::State::DownIgnored) return false;
  return pressed == Press::State::Down || !onIgnored;
}

bool Recorder::isHotKey(int virtualKey) const {
  const ops::HeldModifiers held = modifiers();
  for (const KeyChord& chord : options_.ignoredKeys) {
    if (chord.virtualKey == virtualKey && chord.shift == held.shift && chord.ctrl == held.ctrl &&
        chord.alt == held.alt) {
      return true;
    }
  }
  return false;
}

void Recorder::onKeyDown(const HookEvent& e) {
  if (isHotKey(e.virtualKey)) {
    // Its modifiers, recorded on their own just before, go with it.
    const ops::HeldModifiers held = modifiers();
    for (bool removed = true; removed;) {
      removed = false;
      for (const auto& [on, name] : {std::pair{held.shift, std::string_view("{SHIFT}")},
                                     std::pair{held.ctrl, std::string_view("{CTRL}")},
                                     std::pair{held.alt, std::string_view("{ALT}")}}) {
        if (on && endsWith(keys_, name)) {
          keys_.resize(keys_.size() - name.size());
          removed = true;
        }
      }
    }
    return;
  }
  const std::string name = ops::recordedKeyName(e.virtualKey, modifiers());
  const bool bare = isBareModifier(name);
  // A modifier pressed on its own is taken back once it turns out to be the
  // modifier of this key.
  if (!name.empty() && name[0] == '+' && endsWith(keys_, "{SHIFT}")) {
    keys_.resize(keys_.size() - 7);
  } else if (!name.empty() && name[0] == '^' && endsWith(keys_, "{CTRL}")) {
    keys_.resize(keys_.size() - 6);
  } else if (!name.empty() && name[0] == '%' && endsWith(keys_, "{ALT}")) {
    keys_.resize(keys_.size() - 5);
  }
  // A long name after nearly full text would overrun the parameter column:
  // the text so far goes out first.
  if (!keys_.empty() && keys_.size() + name.size() > kKeyTextMaxBytes) flushKeys();
  if (keys_.empty()) keyDelay_ = currentDelay(e.timeMs);
  keys_ += name;
  restartCounter(e.timeMs);
  if (!bare && keys_.size() > kKeyTextFlushBytes) {
    buffer_.push_back(recordedLine(keyDelay_, 0, 0, kinds().keyOnly, keys_));
    keys_.clear();
    restartCounter(e.timeMs);
  }
}

bool Recorder::nearLastPoint(int x, int y) const {
  return std::abs(x - lastX_) <= 3 && std::abs(y - lastY_) <= 3;
}

bool Recorder::withinDoubleClick(const Press& press, std::int64_t now) const {
  return press.time && now - *press.time <= options_.doubleClickMs;
}

void Recorder::addMouseLine(int delay, int x, int y, const std::string& kind) {
  buffer_.push_back(recordedLine(delay, x, y, kind));
  lastKind_ = kind;
}

void Recorder::removeLineBeforeLast() {
  if (buffer_.size() > 1) buffer_.erase(buffer_.end() - 2);
}

void Recorder::onButtonDown(const HookEvent& e) {
  const Kinds& k = kinds();
  const int delay = currentDelay(e.timeMs);
  const ops::HeldModifiers mods = modifiers();
  const std::string* single = nullptr;
  const std::string* twice = nullptr;
  const std::string* dragKind = nullptr;
  switch (e.button) {
    case MouseButton::Left:
      single = &k.leftClick;
      twice = &k.doubleClick;
      dragKind = mods.shift ? &k.shiftDrag : mods.ctrl ? &k.ctrlDrag : &k.drag;
      break;
    case MouseButton::Right:
      single = &k.rightClick;
      twice = &k.rightDouble;
      dragKind = &k.rightDrag;
      break;
    case MouseButton::Middle:
      single = &k.middleClick;
      twice = &k.middleDouble;
      dragKind = &k.middleDrag;
      break;
    case MouseButton::Back:
    case MouseButton::Forward:
      flushKeys();
      addMouseLine(delay, e.x, e.y, e.button == MouseButton::Back ? k.back : k.forward);
      restartCounter(e.timeMs);
      return;
  }
  Press* const press = pressOf(e.button);
  if (withinDoubleClick(*press, e.timeMs) && lastKind_ == *single && nearLastPoint(e.x, e.y)) {
    addMouseLine(pressDelay_, e.x, e.y, *twice);
  } else {
    flushKeys();
    addMouseLine(delay, e.x, e.y, *dragKind);
    pressDelay_ = delay;
  }
  press->time = e.timeMs;
  restartCounter(e.timeMs);
}

void Recorder::onButtonUp(const HookEvent& e) {
  const Kinds& k = kinds();
  const ops::HeldModifiers mods = modifiers();
  const std::string* twice = nullptr;
  const std::string* drop = nullptr;
  // The press kinds of this button and the click each collapses into.
  std::vector<std::pair<const std::string*, const std::string*>> collapses;
  switch (e.button) {
    case MouseButton::Left:
      twice = &k.doubleClick;
      drop = mods.shift ? &k.shiftDrop : mods.ctrl ? &k.ctrlDrop : &k.drop;
      collapses = {
          {&k.drag, &k.leftClick}, {&k.shiftDrag, &k.shiftClick}, {&k.ctrlDrag, &k.ctrlClick}};
      break;
    case MouseButton::Right:
      twice = &k.rightDouble;
      drop = &k.rightDrop;
      collapses = {{&k.rightDrag, &k.rightClick}};
      break;
    case MouseButton::Middle:
      twice = &k.middleDouble;
      drop = &k.middleDrop;
      collapses = {{&k.middleDrag, &k.middleClick}};
      break;
    case MouseButton::Back:
    case MouseButton::Forward:
      return;  // extra-button releases are not recorded
  }
  if (lastKind_ == *twice) {
    // The single click that went before the double click.
    removeLineBeforeLast();
  } else {
    const std::string* click = nullptr;
    for (const auto& [pressKind, clickKind] : collapses) {
      if (lastKind_ == *pressKind) click = clickKind;
    }
    if (click && nearLastPoint(e.x, e.y) && !buffer_.empty()) {
      buffer_.pop_back();
      addMouseLine(pressDelay_, lastX_, lastY_, *click);
    } else {
      const int delay = currentDelay(e.timeMs);
      addMouseLine(delay, e.x, e.y, *drop);
      pressDelay_ = delay;
    }
  }
  restartCounter(e.timeMs);
}

std::optional<int> insertRecordedLines(std::vector<std::string>& list,
                                       const std::vector<int>& selected,
                                       const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  int at = 0;
  for (int row : selected) {
    if (row >= 0 && row < static_cast<int>(list.size())) at = std::max(at, row + 1);
  }
  list.insert(list.begin() + at, lines.begin(), lines.end());
  return at + static_cast<int>(lines.size()) - 1;
}

}  // namespace quillon::recording
