#include "ops/value_steps.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "ops/date_time_text.h"
#include "ops/serial_number.h"
#include "platform/cp932.h"
#include "platform/native_path.h"
#include "platform/text_lines.h"

namespace quillon::ops {
namespace {

// Split modes: the field that names where the value goes stays a name unless
// it qualifies for the guarded expansion.
constexpr int kDefineSplitMode = 0;
constexpr int kSerialSplitMode = 4;
constexpr int kDateSplitMode = 2;

constexpr int kRandomPastePauseMs = 100;
constexpr std::string_view kDefaultDateFormat = "yy/mm/dd";

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::mt19937 seededFromClock(platform::Timers& timers) {
  const platform::LocalDateTime now = timers.localNow();
  std::seed_seq seed{
      now.year,   now.month,  now.day,         now.hour,
      now.minute, now.second, now.millisecond, static_cast<int>(timers.monotonicNow().count())};
  return std::mt19937(seed);
}

}  // namespace

ValueSteps::ValueSteps(ValueStepServices services)
    : s_(std::move(services)),
      sinks_(s_.clipboard, s_.variables, s_.keys, s_.paste, s_.settings),
      generator_(seededFromClock(s_.timers)) {}

// ---- Define ----

void ValueSteps::define(std::string_view parameter) {
  const model::TDiv split(parameter, ',', kDefineSplitMode, s_.expander);
  const model::TArrStr& f = split.Fields();
  if (f.size() != 2) return;
  if (f[0] == "f") {
    defineFromFile(f[1]);
  } else {
    defineFrom(f);
  }
}

void ValueSteps::defineFrom(const model::TArrStr& fields) {
  if (fields[0] == kClipboardDestination) {
    sinks_.toClipboard(fields[1]);
  } else {
    sinks_.toVariable(fields[0], fields[1]);
  }
}

void ValueSteps::defineFromFile(const std::string& file) {
  const std::string path = platform::nativePath(file);
  const std::optional<platform::FileStat> stat = s_.files.stat(path);
  if (!stat || stat->directory) return;
  const platform::FileResult<std::string> content = s_.files.readAll(path);
  if (!content) return;
  for (std::string_view line : platform::splitLines(*content.value)) {
    const model::TDiv split(line, ',', kDefineSplitMode, s_.expander);
    if (split.Count() == 2) defineFrom(split.Fields());
  }
}

// ---- Serial number ----

StepOutcome ValueSteps::serialNumber(StepContext& context) {
  if (context.list != model::ListKind::Repeat && !context.stepPlay) {
    return StepOutcome::Continue;
  }
  const model::TDiv split(context.step.parameter, ',', kSerialSplitMode, s_.expander);
  const SerialNumberFields fields = SerialNumberFields::from(split.Fields());
  const std::optional<std::string> value = serialNumberValue(fields, context.pass);
  if (!value) {
    context.player.endRepeatListEarly();
    // Step play has no Repeat list to end; its tick must finish normally.
    return context.stepPlay ? StepOutcome::Continue : StepOutcome::EndTick;
  }
  sinks_.deliver(serialNumberTarget(fields.destination), *value, fields.destination,
                 IntoWindow::Type);
  return StepOutcome::Continue;
}

// ---- Random number ----

int ValueSteps::randomInRange(int low, int high) {
  if (s_.randomInRange) return s_.randomInRange(low, high);
  return std::uniform_int_distribution<int>(low, high)(generator_);
}

void ValueSteps::randomNumber(std::string_view parameter) {
  static const std::string paste = cp932::sj("ﾍﾟｰｽﾄ");
  static const std::string sendKeys = cp932::sj("ｾﾝﾄﾞｷｰ");
  const model::TDiv split(parameter, ',', model::TDiv::kExpandAll, s_.expander);
  const model::TArrStr& f = split.Fields();
  if (f.size() < 3) return;
  int low = model::parseDecimal(f[0]).value_or(0);
  int high = model::parseDecimal(f[1]).value_or(0);
  // Bounds given the wrong way round still name a range.
  if (low > high) std::swap(low, high);
  const std::string value = std::to_string(randomInRange(low, high));
  if (f[2] == paste) {
    sinks_.paste(value, kRandomPastePauseMs);
  } else if (f[2] == sendKeys) {
    sinks_.type(value);
  } else {
    sinks_.toClipboard(value);
  }
}

// ---- Date and time ----

void ValueSteps::dateTime(std::string_view parameter) {
  const model::TDiv split(parameter, ',', kDateSplitMode, s_.expander);
  const model::TArrStr& f = split.Fields();
  platform::LocalDateTime moment = s_.timers.localNow();
  if (f.size() >= 4) {
    if (const auto base = parseDateTime(f[3], moment.year)) moment = *base;
  }
  if (f.size() >= 2) {
    if (const std::optional<int> minutes = model::parseDecimal(f[1]); minutes && *minutes != 0) {
      moment = addMinutes(moment, *minutes);
    }
  }
  const std::string text = formatDateTime(isBlank(f[0]) ? kDefaultDateFormat : f[0], moment);
  const std::string destination = f.size() >= 3 ? f[2] : std::string();
  sinks_.deliver(dateTimeTarget(destination), text, destination, IntoWindow::Paste);
}

// ---- Input box ----

void ValueSteps::inputBox(std::string_view prompt, PlayerServices& player) {
  static const std::string caption = cp932::sj("入力ﾎﾞｯｸｽ");
  if (s_.bringMainWindowToFront) s_.bringMainWindowToFront();
  player.holdForDialog();
  const std::optional<std::string> entered =
      s_.prompter.inputBox(caption, std::string(prompt), std::string());
  if (entered) sinks_.toClipboard(*entered);
  player.releaseAfterDialog();
}

void registerValueSteps(ExecutorRegistry& registry, ValueSteps& steps) {
  registry.add(cp932::sj("定　義"), [&steps](StepContext& context) {
    steps.define(context.step.parameter);
    return StepOutcome::Continue;
  });
  for (const char* tag : {"連　番", "変　数"}) {
    registry.add(cp932::sj(tag),
                 [&steps](StepContext& context) { return steps.serialNumber(context); });
  }
  registry.add(cp932::sj("乱　数"), [&steps](StepContext& context) {
    steps.randomNumber(context.step.parameter);
    return StepOutcome::Continue;
  });
  registry.add(cp932::sj("日　時"), [&steps](StepContext& context) {
    steps.dateTime(context.step.parameter);
    return StepOutcome::Continue;
  });
  registry.add(cp932::sj("入　力"), [&steps](StepContext& context) {
    steps.inputBox(context.step.parameter, context.player);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
