#pragma once
// The traces a run leaves: the daily log, the response-time records and the
// result file, and the record of a condition's time-out with its screenshot.
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/timers.h"

namespace quillon::player {

// Where the traces go (native paths; folders end with "/").
struct LogSettings {
  std::string logFolder;           // data root + "Log/"
  std::string resultFolder;        // "DirQuillon"
  std::string resultFileName = "qnresult.csv";  // "FNameQuillon"
  std::string pictureFolder;       // "DirLogPicture"
  int timeoutValue = 0;            // "TimeoutVal": 0 writes "timeout", else the seconds
};

// The daily log. The file name is fixed by the date the program started;
// every line opens, appends and closes the file; failures are silent.
class RunLog {
 public:
  RunLog(platform::Files& files, platform::Timers& clock, LogSettings settings,
         platform::LocalDateTime programStart);
  // The macro's file name without folder (CP932), or empty for "無題".
  void setMacroName(std::string name);
  // List (1-3) and 1-based line of the last step the player began.
  void setPosition(int list, int line);
  int list() const { return list_; }
  int line() const { return line_; }
  // Appends one line; an empty message writes nothing.
  void write(std::string_view message);
  const std::string& path() const { return path_; }
  const LogSettings& settings() const { return settings_; }
  // The result file, the picture folder and the time-out notation change
  // while the program runs; the log file stays the one of the start.
  void setOutputs(const LogSettings& settings);

 private:
  platform::Files& files_;
  platform::Timers& clock_;
  LogSettings settings_;
  std::string path_;
  std::string macroName_;
  int list_ = 0;
  int line_ = 0;
};

// Measures the wait of a condition on a line with the response-time flag.
class ResponseClock {
 public:
  explicit ResponseClock(platform::Timers& clock) : clock_(clock) {}
  void start();
  // "<point> 100 <seconds with three decimals>"; nothing when not running.
  void stopWithSuccess(const std::string& measuringPoint);
  // "<point> 0 timeout" or "<point> 0 <seconds>" when timeoutValue is not 0.
  void stopWithTimeout(const std::string& measuringPoint, int timeoutSeconds, int timeoutValue);
  // End of play: stops without a record.
  void stopQuietly();
  bool running() const { return running_; }
  const std::vector<std::string>& records() const { return records_; }
  void clearRecords() { records_.clear(); }

 private:
  platform::Timers& clock_;
  bool running_ = false;
  platform::Milliseconds startedAt_{0};
  std::vector<std::string> records_;
};

// Appends the run's records to the result file (read, append, write back
// whole); nothing when there are none. Returns false when it failed.
bool writeResults(platform::Files& files, const LogSettings& settings,
                  const std::vector<std::string>& records);

// A condition ran into its time-out: the screenshot name
// "yyyymmdd_hh-nn-ss.jpg", the log line, and the JPEG (quality 80) of the
// whole screen in the picture folder when that folder exists. Returns the name.
std::string recordTimeout(RunLog& log, platform::Files& files, platform::Screen& screen,
                          platform::Timers& clock);

}  // namespace quillon::player
