#include "model/macro_settings.h"

#include <optional>

#include "model/four_digit.h"
#include "platform/cp932.h"

namespace quillon::model {
namespace {

constexpr std::size_t kHotKeyWidth = 50;
constexpr std::size_t kMessageTextWidth = 256;

// Zero-filled to `width`; a longer value widens the field.
std::string zeroFilled(int value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  const std::size_t signWidth = value < 0 ? 1 : 0;
  if (digits.size() + signWidth < width) {
    digits.insert(0, width - signWidth - digits.size(), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

std::string blankPadded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

char flag(bool on) {
  return on ? '1' : '0';
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// A field of the block by its 1-based position; shorter, or empty, when the
// block ends early.
class BlockReader {
 public:
  explicit BlockReader(std::string_view block) : block_(block) {}

  std::string_view field(std::size_t position, std::size_t width) const {
    const std::size_t offset = position - 1;
    if (offset >= block_.size()) return {};
    return block_.substr(offset, width);
  }
  std::optional<int> number(std::size_t position, std::size_t width) const {
    return parseDecimal(field(position, width));
  }
  int numberOr(std::size_t position, std::size_t width, int fallback) const {
    return number(position, width).value_or(fallback);
  }
  bool isOne(std::size_t position) const { return field(position, 1) == "1"; }
  Shortcut hotKey(std::size_t position) const {
    return textToShortcut(trimBlanks(field(position, kHotKeyWidth))).value_or(Shortcut{});
  }

 private:
  std::string_view block_;
};

// The timer group, positions 39-55, is read only when every field is a number.
struct TimerGroup {
  int startTimer, startHour, startMinute;
  int stopTimer, stopHour, stopMinute;
  int stopAll, runEnd, playAtLaunch, closeAtEnd, noMinimise;
  int keyInterval;
};

std::optional<TimerGroup> readTimerGroup(const BlockReader& in) {
  struct Field {
    std::size_t position, width;
    int TimerGroup::*member;
  };
  static constexpr Field kFields[] = {
      {39, 1, &TimerGroup::startTimer},   {40, 2, &TimerGroup::startHour},
      {42, 2, &TimerGroup::startMinute},  {44, 1, &TimerGroup::stopTimer},
      {45, 2, &TimerGroup::stopHour},     {47, 2, &TimerGroup::stopMinute},
      {49, 1, &TimerGroup::stopAll},      {50, 1, &TimerGroup::runEnd},
      {51, 1, &TimerGroup::playAtLaunch}, {52, 1, &TimerGroup::closeAtEnd},
      {53, 1, &TimerGroup::noMinimise},   {54, 2, &TimerGroup::keyInterval},
  };
  TimerGroup group{};
  for (const Field& f : kFields) {
    const std::optional<int> value = in.number(f.position, f.width);
    if (!value) return std::nullopt;
    group.*f.member = *value;
  }
  return group;
}

void applyFailureRule(MacroSettings& s) {
  const MacroSettings defaults;
  s.startTimer = defaults.startTimer;
  s.startHour = defaults.startHour;
  s.startMinute = defaults.startMinute;
  s.stopTimer = defaults.stopTimer;
  s.stopHour = defaults.stopHour;
  s.stopMinute = defaults.stopMinute;
  s.stopAllAtStop = defaults.stopAllAtStop;
  s.runEndAtStop = defaults.runEndAtStop;
  s.playAtLaunch = defaults.playAtLaunch;
  s.closeAtEnd = defaults.closeAtEnd;
  s.noMinimise = defaults.noMinimise;
  s.keyInterval = defaults.keyInterval;
  s.keyPressLength = defaults.keyPressLength;
  s.startInTray = defaults.startInTray;
  s.clickLength = defaults.clickLength;
  s.stepInterval = defaults.stepInterval;
  s.moveClickInterval = defaults.moveClickInterval;
  s.mouseInterval = defaults.mouseInterval;
  s.playStopHotKey = defaults.playStopHotKey;
  s.pauseHotKey = defaults.pauseHotKey;
  s.askRepeatCount = defaults.askRepeatCount;
  s.pasteMethod = defaults.pasteMethod;
}

int readClickLength(const BlockReader& in) {
  const std::string_view c = in.field(1, 1);
  if (c == "-") return 1;
  if (c == "(") return 0;
  return in.numberOr(1, 1, 0);
}

}  // namespace

std::string encodeSettingsBlock(const MacroSettings& s) {
  std::string b;
  b.reserve(kSettingsBlockSize);
  b += zeroFilled(s.clickLength, 1);
  b += ' ';
  b += zeroFilled(s.speedRate, 3);
  b += zeroFilled(s.keyPressLength, 2);
  b += flag(s.askRepeatCount);
  b += zeroFilled(s.pasteMethod, 1);
  b += flag(s.intervalInTenths);
  b += flag(s.randomInterval);
  b += zeroFilled(s.randomIntervalLow, 4);
  b += zeroFilled(s.randomIntervalHigh, 4);
  b += flag(s.randomCoordinates);
  b += zeroFilled(s.randomXLow, 4);
  b += zeroFilled(s.randomXHigh, 4);
  b += zeroFilled(s.randomYLow, 4);
  b += zeroFilled(s.randomYHigh, 4);
  b += ' ';
  b += s.startInTray ? '-' : ')';
  b += flag(s.startTimer);
  b += zeroFilled(s.startHour, 2);
  b += zeroFilled(s.startMinute, 2);
  b += flag(s.stopTimer);
  b += zeroFilled(s.stopHour, 2);
  b += zeroFilled(s.stopMinute, 2);
  b += flag(s.stopAllAtStop);
  b += flag(s.runEndAtStop);
  b += flag(s.playAtLaunch);
  b += flag(s.closeAtEnd);
  b += flag(s.noMinimise);
  b += zeroFilled(s.keyInterval, 2);
  b += zeroFilled(s.stepInterval, 2);
  b += zeroFilled(s.moveClickInterval, 2);
  b += zeroFilled(s.mouseInterval, 2);
  b += blankPadded(shortcutToText(s.playStopHotKey), kHotKeyWidth);
  b += blankPadded(shortcutToText(s.pauseHotKey), kHotKeyWidth);
  b += flag(s.showMessage);
  b += zeroFilled(s.messagePosition, 1);
  b += flag(s.messageOnTop);
  b += "  ";
  // A longer text would push the condition interval out of its place, and the
  // reader keeps only 256 bytes of it anyway.
  b += blankPadded(std::string(cp932::truncateAtCharBoundary(s.messageText, kMessageTextWidth)),
                   kMessageTextWidth);
  b += zeroFilled(s.conditionInterval, 3);
  return b;
}

MacroSettings decodeSettingsBlock(std::string_view block, const MacroSettings& previous,
                                  bool* strictFailed) {
  const BlockReader in(block);
  MacroSettings s = previous;

  // Read leniently and kept whatever the rest holds.
  const int speedRate = in.numberOr(3, 3, 0);
  s.speedRate = speedRate == 0 ? 100 : speedRate;
  s.intervalInTenths = in.numberOr(10, 1, 0) != 0;
  s.randomInterval = in.numberOr(11, 1, 0) != 0;
  s.randomIntervalLow = in.numberOr(12, 4, 0);
  s.randomIntervalHigh = in.numberOr(16, 4, 0);
  s.randomCoordinates = in.numberOr(20, 1, 0) != 0;
  s.randomXLow = in.numberOr(21, 4, 0);
  s.randomXHigh = in.numberOr(25, 4, 0);
  s.randomYLow = in.numberOr(29, 4, 0);
  s.randomYHigh = in.numberOr(33, 4, 0);

  const std::optional<TimerGroup> timers = readTimerGroup(in);
  if (strictFailed) *strictFailed = !timers;
  if (!timers) {
    // The message group keeps the previous document's values.
    applyFailureRule(s);
    return s;
  }

  s.clickLength = readClickLength(in);
  s.keyPressLength = in.numberOr(6, 2, 0);
  s.askRepeatCount = in.numberOr(8, 1, 0) != 0;
  s.pasteMethod = in.numberOr(9, 1, 1);
  s.startInTray = in.field(38, 1) == "-";
  s.startTimer = timers->startTimer != 0;
  s.startHour = timers->startHour;
  s.startMinute = timers->startMinute;
  s.stopTimer = timers->stopTimer != 0;
  s.stopHour = timers->stopHour;
  s.stopMinute = timers->stopMinute;
  s.stopAllAtStop = timers->stopAll != 0;
  s.runEndAtStop = timers->runEnd != 0;
  s.playAtLaunch = timers->playAtLaunch != 0;
  s.closeAtEnd = timers->closeAtEnd != 0;
  s.noMinimise = timers->noMinimise != 0;
  s.keyInterval = timers->keyInterval;

  const auto step = in.number(56, 2), moveClick = in.number(58, 2), mouse = in.number(60, 2);
  if (step && moveClick && mouse) {
    s.stepInterval = *step;
    s.moveClickInterval = *moveClick;
    s.mouseInterval = *mouse;
  } else {
    const MacroSettings defaults;
    s.stepInterval = defaults.stepInterval;
    s.moveClickInterval = defaults.moveClickInterval;
    s.mouseInterval = defaults.mouseInterval;
  }

  s.playStopHotKey = in.hotKey(62);
  s.pauseHotKey = in.hotKey(112);

  // Bytes missing at the end of a short header read as the defaults.
  s.showMessage = in.isOne(162);
  s.messagePosition = in.numberOr(163, 1, 0);
  s.messageOnTop = in.isOne(164);
  s.messageText = std::string(trimBlanks(in.field(167, kMessageTextWidth)));
  s.conditionInterval = in.numberOr(423, 3, 1);
  return s;
}

MacroSettings newDocumentSettings(const MacroSettings& current) {
  MacroSettings s;
  s.intervalInTenths = current.intervalInTenths;
  s.randomInterval = current.randomInterval;
  s.randomIntervalLow = current.randomIntervalLow;
  s.randomIntervalHigh = current.randomIntervalHigh;
  s.randomCoordinates = current.randomCoordinates;
  s.randomXLow = current.randomXLow;
  s.randomXHigh = current.randomXHigh;
  s.randomYLow = current.randomYLow;
  s.randomYHigh = current.randomYHigh;
  s.conditionInterval = current.conditionInterval;
  return s;
}

}  // namespace quillon::model
