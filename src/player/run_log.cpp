#include "player/run_log.h"

#include <cstdio>
#include <utility>

#include "platform/cp932.h"
#include "platform/text_lines.h"
#include "recognition/jpeg_writer.h"

namespace quillon::player {
namespace {

constexpr int kScreenshotQuality = 80;

std::string withSlash(std::string folder) {
  if (!folder.empty() && !folder.ends_with('/')) folder += '/';
  return folder;
}

// Zero-padded decimal digits. The log writes a timestamp on every line, and
// printf-style formatting costs several times more (more still once a loaded
// library has registered printf extensions).
void appendPadded(std::string& out, int value, int width) {
  char digits[12];
  int n = 0;
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < static_cast<int>(sizeof digits));
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

std::string yyyymmdd(const platform::LocalDateTime& t) {
  std::string text;
  appendPadded(text, t.year, 4);
  appendPadded(text, t.month, 2);
  appendPadded(text, t.day, 2);
  return text;
}

// "yyyy/mm/dd hh:mm:ss", or with `dateSeparator` "" and `between` "_" and
// `timeSeparator` "-" the stamp of a screenshot's name.
std::string stamp(const platform::LocalDateTime& t, std::string_view dateSeparator,
                  std::string_view between, std::string_view timeSeparator) {
  std::string text;
  text.reserve(20);
  appendPadded(text, t.year, 4);
  text += dateSeparator;
  appendPadded(text, t.month, 2);
  text += dateSeparator;
  appendPadded(text, t.day, 2);
  text += between;
  appendPadded(text, t.hour, 2);
  text += timeSeparator;
  appendPadded(text, t.minute, 2);
  text += timeSeparator;
  appendPadded(text, t.second, 2);
  return text;
}

std::string logTimestamp(const platform::LocalDateTime& t) { return stamp(t, "/", " ", ":"); }

std::string screenshotName(const platform::LocalDateTime& t) {
  return stamp(t, "", "_", "-") + ".jpg";
}

// Whole milliseconds as seconds with three decimals, independent of the
// process locale (the result file is read by other programs).
std::string seconds3(platform::Milliseconds elapsed) {
  const long long ms = elapsed.count() < 0 ? 0 : static_cast<long long>(elapsed.count());
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
  return text;
}

}  // namespace

RunLog::RunLog(platform::Files& files, platform::Timers& clock, LogSettings settings,
               platform::LocalDateTime programStart)
    : files_(files),
      clock_(clock),
      settings_(std::move(settings)),
      path_(withSlash(settings_.logFolder) + "Tessalyquorden_" + yyyymmdd(programStart) + ".log") {}

void RunLog::setOutputs(const LogSettings& settings) {
  settings_.resultFolder = settings.resultFolder;
  settings_.resultFileName = settings.resultFileName;
  settings_.pictureFolder = settings.pictureFolder;
  settings_.timeoutValue = settings.timeoutValue;
}

void RunLog::setMacroName(std::string name) {
  macroName_ = std::move(name);
}

void RunLog::setPosition(int list, int line) {
  list_ = list;
  line_ = line;
}

void RunLog::write(std::string_view message) {
  if (message.empty()) return;
  static const std::string untitled = cp932::sj("無題");
  std::string text = logTimestamp(clock_.localNow());
  text += ' ';
  text += macroName_.empty() ? untitled : macroName_;
  text += " [" + std::to_string(list_) + "," + std::to_string(line_) + "] ";
  text += message;
  text += "\r\n";
  // A log that cannot be written must not disturb the run.
  (void)files_.append(path_, text);
}

void ResponseClock::start() {
  running_ = true;
  startedAt_ = clock_.monotonicNow();
}

void ResponseClock::stopWithSuccess(const std::string& measuringPoint) {
  if (!running_) return;
  running_ = false;
  records_.push_back(measuringPoint + " 100 " + seconds3(clock_.monotonicNow() - startedAt_));
}

void ResponseClock::stopWithTimeout(const std::string& measuringPoint, int timeoutSeconds,
                                    int timeoutValue) {
  if (!running_) return;
  running_ = false;
  records_.push_back(measuringPoint + " 0 " +
                     (timeoutValue != 0 ? std::to_string(timeoutSeconds) : "timeout"));
}

void ResponseClock::stopQuietly() {
  running_ = false;
}

bool writeResults(platform::Files& files, const LogSettings& settings,
                  const std::vector<std::string>& records) {
  if (records.empty()) return true;
  const std::string path = withSlash(settings.resultFolder) + settings.resultFileName;
  std::string text;
  if (files.exists(path)) {
    auto old = files.readAll(path);
    // Writing without the old lines would throw the earlier results away.
    if (!old) return false;
    text = platform::linesWithCrLf(*old.value);
  }
  for (const auto& record : records) text += record + "\r\n";
  return !files.writeAtomically(path, text).has_value();
}

std::string recordTimeout(RunLog& log, platform::Files& files, platform::Screen& screen,
                          platform::Timers& clock) {
  const std::string name = screenshotName(clock.localNow());
  log.write("!ERROR_CODE!=ERROR_TIMEOUT " + name);
  const std::string& folder = log.settings().pictureFolder;
  if (folder.empty()) return name;
  const auto folderStat = files.stat(folder);
  if (!folderStat || !folderStat->directory) return name;
  const auto picture = screen.captureScreen();
  if (!picture) return name;
  const auto jpeg = recognition::encodeJpeg(*picture, kScreenshotQuality);
  if (jpeg) (void)files.writeAtomically(withSlash(folder) + name, *jpeg);
  return name;
}

}  // namespace quillon::player
