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

std::string yyyymmdd(const platform::LocalDateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
  return text;
}

std::string logTimestamp(const platform::LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::string screenshotName(const platform::LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d_%02d-%02d-%02d.jpg", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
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
