#include "player/condition_evaluator.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/condition_code.h"
#include "model/condition_texts.h"
#include "model/field_splitter.h"
#include "platform/cp932.h"
#include "platform/native_path.h"
#include "player/clipboard_pattern.h"
#include "player/condition_patterns.h"
#include "targeting/window_match.h"

namespace quillon::player {
namespace {

using platform::Milliseconds;
using Outcome = ConditionOutcome;
using C = model::ConditionCode;

constexpr Milliseconds kOneSecond{1000};
constexpr std::string_view kNoError = "NO_ERROR";
constexpr std::string_view kTimeout = "ERROR_TIMEOUT";
constexpr std::string_view kWebstirClass = "TfrmWebstir";
constexpr std::size_t kWebstirTitleBytes = 511;
constexpr std::size_t kUserNameBytes = 128;

// A comma inside a value goes back in its placeholder form, so that the
// next split keeps it in its field.
std::string withCommaPlaceholders(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ',') {
      out += "!COMMA!";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

struct ConditionEvaluator::State {
  State(ConditionServices s, ConditionHost& h) : svc(s), host(h) {
    fileTimer = svc.clock.createTimer([this] { fileTick(); });
    cpuTimer = svc.clock.createTimer([this] { cpuTick(); });
    loopTimer = svc.clock.createTimer([this] {
      loopFired = true;
      loopTimer->stop();
    });
  }

  ConditionServices svc;
  ConditionHost& host;

  C code = C::WaitWindowShown;
  std::string parameter;
  int timeoutSeconds = 0;
  bool decided = false;  // the condition-done flag

  // "L": the modification time seen first, and the file it belongs to.
  std::optional<std::int64_t> rememberedTime;
  std::string rememberedPath;

  // "Z": the loop time-out, armed across conditions until it fires.
  std::unique_ptr<platform::Timer> loopTimer;
  bool loopFired = false;

  std::unique_ptr<platform::Timer> fileTimer;  // "9"
  std::unique_ptr<platform::Timer> cpuTimer;   // "4": the comparison timer
  bool cpuSampling = false;

  ClipboardPattern clipboardPattern;

  Outcome evaluate();
  Outcome windowCondition();
  Outcome cpuCondition();
  Outcome clipboardCondition();
  Outcome fileCondition();
  Outcome fileChangedCondition();
  Outcome fileSizeCondition();
  Outcome passCondition();
  Outcome dateCondition();
  Outcome colourCondition();
  Outcome dialUpCondition();
  Outcome textsCondition();
  Outcome urlCondition();
  Outcome buttonCondition();
  Outcome imageCondition();

  // A wait that came true: response clock, "NO_ERROR" and its log line.
  Outcome done() {
    host.stopResponseClockWithSuccess();
    svc.variables.setErrorCode(kNoError);
    host.writeLog("!ERROR_CODE!=NO_ERROR");
    return Outcome::Run;
  }

  model::TDiv split(std::string_view text) const {
    return model::TDiv(text, ',', model::TDiv::kExpandAll, &svc.substituter);
  }

  // The first field is the window mode ("0"-"5") or the file path ("M",
  // "N"); the second the value.
  std::pair<std::string, std::string> modeAndValue() const {
    if (parameter.find(',') == std::string::npos) {
      return {"0", svc.substituter.fullExpansion(parameter)};
    }
    const model::TDiv fields = split(parameter);
    return {fields.Fields()[0], fields.Fields()[1]};
  }

  bool regularFile(const std::string& cp932Path) {
    const auto stat = svc.files.stat(platform::nativePath(cp932Path));
    return stat && !stat->directory;
  }

  void fileTick();
  void cpuTick();
  void endCpuSampling() {
    cpuSampling = false;
    if (!host.cpuMonitor().shown()) host.cpuMonitor().samplingOff();
  }
};

ConditionEvaluator::ConditionEvaluator(ConditionServices services, ConditionHost& host)
    : state_(std::make_unique<State>(services, host)) {}

ConditionEvaluator::~ConditionEvaluator() = default;

void ConditionEvaluator::begin(char code, std::string parameter, int timeoutSeconds) {
  State& s = *state_;
  // Timers of an earlier condition that ended by Stop must not decide this one.
  s.fileTimer->stop();
  s.cpuTimer->stop();
  s.code = static_cast<C>(code);
  s.parameter = std::move(parameter);
  s.timeoutSeconds = timeoutSeconds;
  s.decided = false;
}

ConditionOutcome ConditionEvaluator::tick() {
  State& s = *state_;
  if (s.decided) return Outcome::Continue;  // a late tick never decides twice
  s.svc.variables.setErrorCode("");
  const Outcome outcome = s.evaluate();
  if (outcome != Outcome::Continue) s.decided = true;
  return outcome;
}

void ConditionEvaluator::abandon() {
  State& s = *state_;
  s.decided = true;
  s.fileTimer->stop();
  if (s.cpuTimer->active() || s.cpuSampling) s.endCpuSampling();
  s.cpuTimer->stop();
}

void ConditionEvaluator::resetForStart() {
  State& s = *state_;
  s.rememberedTime.reset();
  s.rememberedPath.clear();
  s.loopTimer->stop();
  s.loopFired = false;
}

ConditionOutcome ConditionEvaluator::State::evaluate() {
  switch (code) {
    case C::WaitWindowShown:
    case C::WaitWindowClosed:
    case C::SkipIfWindowShown:
    case C::SkipIfWindowClosed:
      return windowCondition();
    case C::WaitCpuLoadBelow:
      return cpuCondition();
    case C::RunIfClipboardContains:
    case C::RunIfClipboardLacks:
    case C::RunIfClipboardEquals:
    case C::RunIfClipboardDiffers:
    case C::WaitClipboardContains:
      return clipboardCondition();
    case C::RunIfFileExists:
    case C::RunIfFileMissing:
      return fileCondition();
    case C::WaitFileCreated:
      // Decided by the file timer, which each tick keeps enabled.
      if (!fileTimer->active()) fileTimer->start(kOneSecond);
      return Outcome::Continue;
    case C::RunOnPasses:
      return passCondition();
    case C::WaitUntilDate:
    case C::RunOnDate:
      return dateCondition();
    case C::RunIfUserName: {
      const std::string user = cp932::fromUtf8(svc.system.userName());
      const bool same = cp932::truncateAtCharBoundary(user, kUserNameBytes) == parameter;
      return same ? Outcome::Run : Outcome::Skip;
    }
    case C::RunIfColourSame:
    case C::RunIfColourDiffers:
    case C::WaitColourSame:
    case C::WaitColourChanged:
      return colourCondition();
    case C::WaitDialUpConnected:
    case C::RunIfDialUpConnected:
    case C::RunIfDialUpDisconnected:
      return dialUpCondition();
    case C::WaitFileUpdated:
      return fileChangedCondition();
    case C::RunIfFileLarger:
    case C::RunIfFileSmaller:
      return fileSizeCondition();
    case C::RunIfTextsEqual:
    case C::RunIfTextsDiffer:
      return textsCondition();
    case C::WaitUrlShown:
    case C::RunIfUrlShown:
    case C::RunIfUrlNotShown:
      return urlCondition();
    case C::RunIfVariableDefined:
    case C::RunIfVariableUndefined: {
      const bool defined = svc.substituter.isDefined(parameter);
      return defined == (code == C::RunIfVariableDefined) ? Outcome::Run : Outcome::Skip;
    }
    case C::WaitButtonShown:
    case C::RunWhileButtonMissing:
      return buttonCondition();
    case C::WaitImageRecognised:
    case C::WaitImageGone:
      return imageCondition();
    default:
      return Outcome::Continue;  // waits for the time-out or the user
  }
}

ConditionOutcome ConditionEvaluator::State::windowCondition() {
  const auto [mode, value] = modeAndValue();
  const bool shown = targeting::windowShown(svc.windows, mode, value, &svc.substituter);
  Outcome outcome = Outcome::Continue;
  switch (code) {
    case C::WaitWindowShown:
      if (shown) outcome = done();
      break;
    case C::WaitWindowClosed:
      if (!shown) outcome = done();
      break;
    case C::SkipIfWindowShown:
      outcome = shown ? Outcome::Skip : Outcome::Run;
      break;
    default:
      outcome = shown ? Outcome::Run : Outcome::Skip;
      break;
  }
  // The next tick splits the stored form again.
  if (outcome == Outcome::Continue) parameter = mode + "," + withCommaPlaceholders(value);
  return outcome;
}

ConditionOutcome ConditionEvaluator::State::cpuCondition() {
  if (!cpuSampling) {
    cpuSampling = true;
    host.cpuMonitor().samplingOn();
  }
  if (!cpuTimer->active()) cpuTimer->start(kOneSecond);
  return Outcome::Continue;
}

void ConditionEvaluator::State::cpuTick() {
  if (decided || code != C::WaitCpuLoadBelow) {
    cpuTimer->stop();
    return;
  }
  if (!host.playing()) return;
  const int threshold = decimalOr(parameter, 0);
  const int load = host.cpuMonitor().load();
  if (threshold < load) return;
  decided = true;
  endCpuSampling();
  cpuTimer->stop();
  done();
  host.conditionDecided(Outcome::Run);
}

ConditionOutcome ConditionEvaluator::State::clipboardCondition() {
  const std::optional<std::string> text = svc.clipboard.text();
  if (!text) {
    // No text on the clipboard (or none that could be read).
    switch (code) {
      case C::RunIfClipboardContains:
      case C::RunIfClipboardEquals:
        return Outcome::Skip;
      case C::RunIfClipboardLacks:
      case C::RunIfClipboardDiffers:
        return Outcome::Run;
      default:
        return Outcome::Continue;
    }
  }
  switch (code) {
    case C::RunIfClipboardEquals:
      return *text == parameter ? Outcome::Run : Outcome::Skip;
    case C::RunIfClipboardDiffers:
      return *text == parameter ? Outcome::Skip : Outcome::Run;
    default:
      break;
  }
  const bool found = clipboardPattern.foundIn(parameter, resolveAwkEscapes(*text));
  switch (code) {
    case C::RunIfClipboardContains:
      return found ? Outcome::Run : Outcome::Skip;
    case C::RunIfClipboardLacks:
      return found ? Outcome::Skip : Outcome::Run;
    default:
      return found ? done() : Outcome::Continue;
  }
}

ConditionOutcome ConditionEvaluator::State::fileCondition() {
  const bool exists = regularFile(parameter);
  return exists == (code == C::RunIfFileExists) ? Outcome::Run : Outcome::Skip;
}

void ConditionEvaluator::State::fileTick() {
  if (decided || code != C::WaitFileCreated) {
    fileTimer->stop();
    return;
  }
  if (!host.playing() || !regularFile(parameter)) return;
  decided = true;
  fileTimer->stop();
  host.stopResponseClockWithSuccess();
  svc.variables.setErrorCode(kNoError);  // without a log line
  host.conditionDecided(Outcome::Run);
}

ConditionOutcome ConditionEvaluator::State::fileChangedCondition() {
  const auto stat = svc.files.stat(platform::nativePath(parameter));
  const std::int64_t time = stat && !stat->directory ? stat->modifiedNs : -1;
  // A time remembered for another file says nothing about this one.
  if (rememberedTime && rememberedPath != parameter) rememberedTime.reset();
  if (time != -1 && (!rememberedTime || *rememberedTime == time)) {
    rememberedTime = time;
    rememberedPath = parameter;
    return Outcome::Continue;
  }
  rememberedTime.reset();
  rememberedPath.clear();
  return done();
}

ConditionOutcome ConditionEvaluator::State::fileSizeCondition() {
  const auto [path, sizeText] = modeAndValue();
  const auto files = svc.files.matchingFiles(platform::nativePath(path));
  if (files.empty()) return Outcome::Skip;
  const auto stat = svc.files.stat(files.front());
  // A size that is not a number compares with nothing.
  const auto limit = parseDecimal(sizeText);
  if (!stat || !limit) return Outcome::Skip;
  const bool runs = code == C::RunIfFileLarger ? *limit < stat->size : stat->size < *limit;
  return runs ? Outcome::Run : Outcome::Skip;
}

ConditionOutcome ConditionEvaluator::State::passCondition() {
  if (!host.repeatListRunning()) return Outcome::Skip;
  return passListMatches(parameter, host.currentPass() + 1) ? Outcome::Run : Outcome::Skip;
}

ConditionOutcome ConditionEvaluator::State::dateCondition() {
  const model::TDiv fields = split(parameter);
  const bool now = datePatternMatches(fields.Fields(), svc.clock.localNow());
  if (code == C::WaitUntilDate) return now ? done() : Outcome::Continue;
  return now ? Outcome::Run : Outcome::Skip;
}

ConditionOutcome ConditionEvaluator::State::colourCondition() {
  const model::TDiv fields = split(parameter);
  const model::TArrStr& f = fields.Fields();
  // The colour alone means the pixel under the pointer; a missing or
  // non-numeric coordinate reads 0.
  platform::Point at = svc.screen.pointerPosition();
  if (f.size() > 1) {
    at.x = decimalOr(f[1], 0);
    at.y = f.size() > 2 ? decimalOr(f[2], 0) : 0;
  }
  // A pixel that cannot be read has no colour, so it differs from any.
  const auto pixel = svc.screen.pixel(at.x, at.y);
  const bool same = pixel && sameColourText(colourText(*pixel), f[0]);
  switch (code) {
    case C::RunIfColourSame:
      return same ? Outcome::Run : Outcome::Skip;
    case C::RunIfColourDiffers:
      return same ? Outcome::Skip : Outcome::Run;
    case C::WaitColourSame:
      return same ? done() : Outcome::Continue;
    default:
      return same ? Outcome::Continue : done();
  }
}

ConditionOutcome ConditionEvaluator::State::dialUpCondition() {
  const std::optional<bool> connected = svc.dialUp.firstConnectionConnected();
  switch (code) {
    case C::WaitDialUpConnected:
      if (!connected || !*connected) return Outcome::Continue;
      // Measured, but "!ERROR_CODE!" stays empty and nothing is logged.
      host.stopResponseClockWithSuccess();
      return Outcome::Run;
    case C::RunIfDialUpConnected:
      return connected && *connected ? Outcome::Run : Outcome::Skip;
    default:
      return connected && *connected ? Outcome::Skip : Outcome::Run;
  }
}

ConditionOutcome ConditionEvaluator::State::textsCondition() {
  const model::TDiv fields = split(parameter);
  if (fields.Count() != 2) {
    static const std::string error = cp932::sj("文字列指定エラー ");
    if (code == C::RunIfTextsEqual) host.writeLog(error + parameter);
    return Outcome::Skip;
  }
  const std::string& a = fields.Fields()[0];
  const std::string& b = fields.Fields()[1];
  const bool equal = a == b;
  if (code == C::RunIfTextsDiffer) return equal ? Outcome::Skip : Outcome::Run;
  static const std::string same = cp932::sj("文字列一致(");
  static const std::string differ = cp932::sj("文字列不一致(");
  host.writeLog((equal ? same : differ) + a + "," + b + ")");
  return equal ? Outcome::Run : Outcome::Skip;
}

ConditionOutcome ConditionEvaluator::State::urlCondition() {
  const auto browser = targeting::findWindow(svc.windows.topLevelWindows(), std::nullopt,
                                             std::string(kWebstirClass));
  const std::string_view title =
      browser ? cp932::truncateAtCharBoundary(browser->title, kWebstirTitleBytes) : "";
  const model::TDiv fields(title, ',', model::TDiv::kRaw);
  const bool shows =
      fields.Count() == 2 && fields.Fields()[1] == svc.substituter.fullExpansion(parameter);
  switch (code) {
    case C::WaitUrlShown:
      return shows ? done() : Outcome::Continue;
    case C::RunIfUrlShown:
      return shows ? Outcome::Run : Outcome::Skip;
    default:
      return shows ? Outcome::Skip : Outcome::Run;
  }
}

ConditionOutcome ConditionEvaluator::State::buttonCondition() {
  if (code == C::WaitButtonShown)
    return svc.buttons.buttonShown(parameter) ? done() : Outcome::Continue;

  // The loop time-out runs across conditions: a "Z" in a loop runs its step
  // while the button is missing, until the time-out first armed has passed.
  if (timeoutSeconds > 0 && !loopTimer->active() && !loopFired) {
    loopTimer->start(Milliseconds{std::int64_t{timeoutSeconds} * 1000});
  }
  if (svc.buttons.buttonShown(parameter)) {
    loopTimer->stop();
    svc.variables.setErrorCode(kNoError);
    host.writeLog("!ERROR_CODE!=NO_ERROR");
    loopFired = false;
    return Outcome::Skip;
  }
  if (loopFired) {
    svc.variables.setErrorCode(kTimeout);
    host.writeLog("!ERROR_CODE!=ERROR_TIMEOUT");
    loopFired = false;
    return Outcome::Skip;
  }
  return Outcome::Run;
}

ConditionOutcome ConditionEvaluator::State::imageCondition() {
  switch (svc.images.test(parameter)) {
    case recognition::ImageTestResult::Recognised:
      return code == C::WaitImageRecognised ? done() : Outcome::Continue;
    case recognition::ImageTestResult::NotRecognised:
      return code == C::WaitImageGone ? done() : Outcome::Continue;
    case recognition::ImageTestResult::TemplateMissing:
      // The image test has set "ERROR_FILE_NOT_FOUND" and logged it; the
      // condition ends as on a time-out, so this tick decides nothing.
      decided = true;
      host.conditionEndedLikeTimeout();
      return Outcome::Continue;
  }
  return Outcome::Continue;
}

std::string ConditionEvaluator::description(char code) {
  return model::conditionDescription(code);
}

}  // namespace quillon::player
