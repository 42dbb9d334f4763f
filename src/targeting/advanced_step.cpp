#include "targeting/advanced_step.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "ops/date_time_text.h"
#include "ops/text_cipher.h"
#include "platform/cp932.h"

namespace quillon::targeting {
namespace {

using Op = ControlOperation;
using platform::ControlResult;

// The value field stays a name unless it qualifies for the guarded expansion.
constexpr int kValueField = 4;
// Between reading a control's text and writing it back with the addition.
constexpr platform::Milliseconds kAppendPause{100};
// One wheel notch.
constexpr int kWheelDelta = 120;

int numberOrZero(std::string_view text) {
  return model::parseDecimal(text).value_or(0);
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// The wheel delta travels in 16 signed bits; more notches than fit turn as
// far as fits instead of wrapping round to the other direction.
int wheelDelta(int notches) {
  const std::int64_t delta = std::int64_t{notches} * kWheelDelta;
  return static_cast<int>(std::clamp<std::int64_t>(delta, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// Date and time after the zero date (1899-12-30 00:00), as a date editor
// takes them.
std::optional<std::string> dateTimeForEditor(std::string_view text, int currentYear) {
  const auto moment = ops::parseDateTime(text, currentYear);
  if (!moment) return std::nullopt;
  const auto fields = [](const platform::LocalDateTime& t) {
    return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
  };
  const platform::LocalDateTime zero{1899, 12, 30};
  if (fields(*moment) <= fields(zero)) return std::nullopt;
  char formatted[32];
  std::snprintf(formatted, sizeof formatted, "%04d/%02d/%02d %02d:%02d:%02d", moment->year,
                moment->month, moment->day, moment->hour, moment->minute, moment->second);
  return std::string(formatted);
}

const char* trueOrFalse(bool value) {
  return value ? "True" : "False";
}

}  // namespace

AdvancedStep::AdvancedStep(AdvancedStepServices services)
    : s_(std::move(services)), finder_(s_.windows, s_.controls) {}

std::string AdvancedStep::expanded(std::string_view text) {
  return s_.expander ? s_.expander->fullExpansion(text) : std::string(text);
}

std::string AdvancedStep::cipherKey() const {
  return s_.cipherKey ? s_.cipherKey() : std::string(ops::kDefaultCipherKey);
}

void AdvancedStep::run(std::string_view parameter,
                       const std::function<void(std::string_view)>& report) {
  const model::TDiv split(parameter, ',', kValueField, s_.expander);
  const model::TArrStr& f = split.Fields();
  const auto way = parseTargetWay(f[0]);
  if (!way) return;
  if (way->menu) {
    if (f.size() >= 3) runMenu(*way, f[1], f[2]);
    return;
  }
  if (f.size() < 4) return;
  const auto operation = parseControlOperation(f[3]);
  if (!operation) return;
  std::string value;
  if (takesValue(*operation) && f.size() > kValueField) value = f[kValueField];
  if (*operation == Op::SendEncrypted) {
    ops::CipherResult decrypted = ops::decryptText(value, cipherKey());
    if (!decrypted.ok) {
      if (report) report(decrypted.error);
      return;
    }
    value = expanded(decrypted.text);
    std::fill(decrypted.text.begin(), decrypted.text.end(), '\0');
  }
  if (const auto found = finder_.find(*way, f[1], f[2])) perform(*operation, *found, value);
  if (*operation == Op::SendEncrypted) std::fill(value.begin(), value.end(), '\0');
}

void AdvancedStep::runMenu(const TargetWay& way, std::string_view pattern,
                           std::string_view identifier) {
  const int command = numberOrZero(identifier);
  const auto window = findParentWindow(s_.windows.topLevelWindows(), way, pattern);
  if (window && command >= 1) s_.controls.invokeMenuCommand(window->id, command);
}

void AdvancedStep::perform(ControlOperation operation, const FoundControl& found,
                           const std::string& value) {
  platform::Controls& c = s_.controls;
  const platform::ControlId id = found.entry.control.id;
  switch (operation) {
    case Op::Click:
      click(id);
      break;
    case Op::GetText:
      if (const platform::ControlText read = c.readText(id); read.result == ControlResult::done) {
        deliver(read.text, value);
      }
      break;
    case Op::SetText:
      c.writeText(id, expanded(value));
      break;
    case Op::SendEncrypted:
      c.writeText(id, value);  // decrypted and expanded already
      break;
    case Op::AppendText:
      appendText(id, expanded(value));
      break;
    case Op::CheckOn:
    case Op::CheckOff:
      c.setCheck(id, operation == Op::CheckOn);
      break;
    case Op::CheckOnByClick:
    case Op::CheckOffByClick: {
      // A state that cannot be read is not guessed at.
      const platform::ControlCheck read = c.readCheck(id);
      if (read.result == ControlResult::done &&
          read.checked == (operation == Op::CheckOffByClick)) {
        click(id);
      }
      break;
    }
    case Op::GetCheck:
      if (const platform::ControlCheck read = c.readCheck(id); read.result == ControlResult::done) {
        deliver(trueOrFalse(read.checked), value);
      }
      break;
    case Op::ComboSelectStart:
      c.selectEntry(id, value, false);
      break;
    case Op::ComboSelectExact:
      c.selectEntry(id, value, true);
      break;
    case Op::ScrollVertical:
    case Op::ScrollHorizontal:
      c.scrollTo(id, operation == Op::ScrollVertical, numberOrZero(value));
      break;
    case Op::Wheel:
      c.wheel(id, wheelDelta(numberOrZero(value)));
      break;
    case Op::ImeOff:
    case Op::ImeOn:
      // The switch acts on the focused control, so only once this one has it.
      if (s_.inputMethod && c.focus(id) == ControlResult::done) {
        s_.inputMethod->setOpen(operation == Op::ImeOn);
      }
      break;
    case Op::SelectTab:
      selectTab(id, expanded(value));
      break;
    case Op::DateTime:
      setDateTime(id, value);
      break;
    case Op::Enable:
    case Op::Disable:
      c.setEnabled(id, operation == Op::Enable);
      break;
    case Op::GetEnabled:
      // Read now: a kept table may be older than the control's state.
      if (const platform::ControlInfo now = c.control(id); now.id != 0) {
        deliver(trueOrFalse(now.enabled), value);
      }
      break;
    case Op::Focus:
      c.focus(id);
      break;
  }
}

void AdvancedStep::click(platform::ControlId id) {
  s_.controls.focus(id);
  const int tenths = s_.settings.clickLength;
  s_.controls.click(id, tenths >= 1 ? tenths * 100 : 0);
}

void AdvancedStep::deliver(std::string_view result, std::string_view destination) {
  const ops::ValueTarget target = ops::controlReadTarget(destination);
  s_.sinks.deliver(target, result, destination);
}

// A text that cannot be read is not replaced by the addition alone.
void AdvancedStep::appendText(platform::ControlId id, const std::string& value) {
  const platform::ControlText old = s_.controls.readText(id);
  if (old.result != ControlResult::done) return;
  s_.timers.sleepFor(kAppendPause);
  s_.controls.writeText(id, old.text + value);
}

// A number picks the tab by position (1 = first), any other text by caption.
void AdvancedStep::selectTab(platform::ControlId id, const std::string& value) {
  const std::vector<std::string> captions = s_.controls.tabCaptions(id);
  if (captions.empty()) return;
  int index = -1;
  if (const auto number = model::parseDecimal(value)) {
    index = *number - 1;
  } else {
    const auto it = std::find_if(captions.begin(), captions.end(),
                                 [&value](const std::string& c) { return trimmed(c) == value; });
    if (it != captions.end()) index = static_cast<int>(it - captions.begin());
  }
  if (index < 0 || index >= static_cast<int>(captions.size())) return;
  s_.controls.selectTab(id, index);
}

void AdvancedStep::setDateTime(platform::ControlId id, const std::string& value) {
  if (value.empty()) return;
  const auto text = dateTimeForEditor(expanded(value), s_.timers.localNow().year);
  if (text) s_.controls.setDateTime(id, *text);
}

void registerAdvancedStep(ops::ExecutorRegistry& registry, AdvancedStep& step) {
  registry.add(cp932::sj("高　度"), [&step](ops::StepContext& context) {
    step.run(context.step.parameter, [&context](std::string_view message) {
      context.player.writeLog(std::string(message));
    });
    return ops::StepOutcome::Continue;
  });
  registry.addReleaseAtEndOfPlay([&step] { step.finder().forgetKeptTable(); });
}

}  // namespace quillon::targeting
