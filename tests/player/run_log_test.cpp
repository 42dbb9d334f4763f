#include "player/run_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/virtual_clock.h"

namespace quillon::player {
namespace {

using namespace std::chrono_literals;
using cp932::sj;

// A screen of a few pixels, or none when capture fails.
class TinyScreen : public platform::Screen {
 public:
  std::optional<platform::Image> captureScreen() override {
    ++captures;
    if (!works) return std::nullopt;
    platform::Image image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 0x80)};
    return image;
  }
  std::optional<platform::Rgb> pixel(int, int) override { return std::nullopt; }
  platform::Point pointerPosition() override { return {}; }
  bool works = true;
  int captures = 0;
};

// Started on 1 May 2024 at 10:00:00, logging into /data/Log/.
class RunLogTest : public ::testing::Test {
 protected:
  RunLogTest() { clock.setLocalStart({2024, 5, 1, 10, 0, 0}); }

  RunLog makeLog() {
    LogSettings settings;
    settings.logFolder = "/data/Log/";
    settings.resultFolder = "/results";
    settings.pictureFolder = "/data/Log/";
    return RunLog(files, clock, settings, clock.localNow());
  }

  const std::string logPath = "/data/Log/Tessalyquorden_20240501.log";
  platform::sim::VirtualClock clock;
  platform::sim::SimFiles files;
};

TEST_F(RunLogTest, LinesCarryTimeMacroPositionAndMessageInCp932) {
  RunLog log = makeLog();
  EXPECT_EQ(log.path(), logPath);

  log.write("before any macro");
  log.setMacroName("test.stv");
  log.setPosition(1, 1);
  log.write(sj("機能'起　動'を実行"));
  log.write("");  // writes nothing
  clock.advance(61s);
  log.setPosition(2, 14);
  log.write("!ERROR_CODE!=NO_ERROR");

  EXPECT_EQ(files.content[logPath],
            "2024/05/01 10:00:00 " + sj("無題") + " [0,0] before any macro\r\n" +
                "2024/05/01 10:00:00 test.stv [1,1] " + sj("機能'起　動'を実行") + "\r\n" +
                "2024/05/01 10:01:01 test.stv [2,14] !ERROR_CODE!=NO_ERROR\r\n");
}

TEST_F(RunLogTest, EmptyMessageCreatesNoFile) {
  RunLog log = makeLog();
  log.write("");
  EXPECT_FALSE(files.content.contains(logPath));
}

TEST_F(RunLogTest, RunningPastMidnightKeepsTheStartDaysFile) {
  clock.setLocalStart({2024, 5, 1, 23, 59, 58});
  RunLog log = makeLog();
  clock.advance(3s);
  log.write("after midnight");
  EXPECT_EQ(files.content[logPath],
            "2024/05/02 00:00:01 " + sj("無題") + " [0,0] after midnight\r\n");
  EXPECT_EQ(files.content.size(), 1u);
}

TEST_F(RunLogTest, FailingAppendIsSilentAndLaterLinesStillArrive) {
  RunLog log = makeLog();
  files.failAppends = true;
  EXPECT_NO_THROW(log.write("lost"));
  EXPECT_FALSE(files.content.contains(logPath));
  files.failAppends = false;
  log.write("kept");
  EXPECT_EQ(files.content[logPath], "2024/05/01 10:00:00 " + sj("無題") + " [0,0] kept\r\n");
}

TEST_F(RunLogTest, LogFolderWithoutSlashStillNamesAFileInside) {
  LogSettings settings;
  settings.logFolder = "/data/Log";
  RunLog log(files, clock, settings, clock.localNow());
  EXPECT_EQ(log.path(), logPath);
}

TEST_F(RunLogTest, ResponseClockRecords) {
  struct Case {
    const char* what;
    platform::Milliseconds waited;
    bool timesOut;
    int timeoutValue;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"success", 1500ms, false, 0, {"TOP 100 1.500"}},
      {"success, leading zeros of the fraction", 5ms, false, 0, {"TOP 100 0.005"}},
      {"success, over a minute", 61234ms, false, 0, {"TOP 100 61.234"}},
      {"immediate success", 0ms, false, 0, {"TOP 100 0.000"}},
      {"time-out as a word", 10s, true, 0, {"TOP 0 timeout"}},
      {"time-out in seconds", 10s, true, 1, {"TOP 0 10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResponseClock response(clock);
    response.start();
    EXPECT_TRUE(response.running());
    clock.advance(c.waited);
    if (c.timesOut) {
      response.stopWithTimeout("TOP", 10, c.timeoutValue);
    } else {
      response.stopWithSuccess("TOP");
    }
    EXPECT_FALSE(response.running());
    EXPECT_EQ(response.records(), c.expected);
  }
}

TEST_F(RunLogTest, ResponseClockRecordsOnlyWhileRunning) {
  ResponseClock response(clock);
  response.stopWithSuccess("TOP");
  response.stopWithTimeout("TOP", 10, 0);
  response.start();
  response.stopQuietly();
  response.stopWithSuccess("TOP");
  EXPECT_TRUE(response.records().empty());

  response.start();
  clock.advance(200ms);
  response.start();  // a new start measures from now
  clock.advance(300ms);
  response.stopWithSuccess("A");
  response.stopWithSuccess("A");
  EXPECT_EQ(response.records(), std::vector<std::string>{"A 100 0.300"});
}

TEST_F(RunLogTest, ResultsAreAppendedToTheExistingLinesWithCrLf) {
  LogSettings settings;
  settings.resultFolder = "/results";  // no slash: one is added
  settings.resultFileName = "qnresult.csv";
  const std::string path = "/results/qnresult.csv";
  const std::vector<std::string> records = {"TOP 100 1.500", "TOP 0 timeout"};
  struct Case {
    const char* what;
    std::optional<std::string> existing;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no file yet", std::nullopt, "TOP 100 1.500\r\nTOP 0 timeout\r\n"},
      {"CR LF file", "A 100 0.100\r\n", "A 100 0.100\r\nTOP 100 1.500\r\nTOP 0 timeout\r\n"},
      {"LF lines, last one open", "A 0 10\nB 0 5",
       "A 0 10\r\nB 0 5\r\nTOP 100 1.500\r\nTOP 0 timeout\r\n"},
      {"empty line kept", "A 0 10\r\n\r\nB 0 5\r\n",
       "A 0 10\r\n\r\nB 0 5\r\nTOP 100 1.500\r\nTOP 0 timeout\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::sim::SimFiles results;
    if (c.existing) results.store(path, *c.existing);
    EXPECT_TRUE(writeResults(results, settings, records));
    EXPECT_EQ(results.content[path], c.expected);
  }
}

TEST_F(RunLogTest, ResultsWithoutRecordsTouchNothing) {
  LogSettings settings;
  settings.resultFolder = "/results/";
  files.failWrites = true;
  EXPECT_TRUE(writeResults(files, settings, {}));
  EXPECT_TRUE(files.content.empty());
}

// Reads fail for files that exist, as for a file the user may not read.
class UnreadableFiles : public platform::sim::SimFiles {
 public:
  platform::FileResult<std::string> readAll(const std::string&) override {
    return {std::nullopt, {"permission denied"}};
  }
};

TEST_F(RunLogTest, ResultFileThatCannotBeReadOrWrittenKeepsItsLines) {
  LogSettings settings;
  settings.resultFolder = "/results/";
  const std::string path = "/results/qnresult.csv";

  UnreadableFiles unreadable;
  unreadable.store(path, "OLD 100 1.000\r\n");
  EXPECT_FALSE(writeResults(unreadable, settings, {"TOP 100 1.500"}));
  EXPECT_EQ(unreadable.content[path], "OLD 100 1.000\r\n");

  files.store(path, "OLD 100 1.000\r\n");
  files.failWrites = true;
  EXPECT_FALSE(writeResults(files, settings, {"TOP 100 1.500"}));
  EXPECT_EQ(files.content[path], "OLD 100 1.000\r\n");
}

TEST_F(RunLogTest, TimeoutLogsTheScreenshotNameAndSavesItWhenThePictureFolderExists) {
  struct Case {
    const char* what;
    bool folderExists;
    bool captureWorks;
    bool pictureSaved;
  };
  const std::vector<Case> cases = {
      {"folder and capture", true, true, true},
      {"missing folder", false, true, false},
      {"capture fails", true, false, false},
  };
  const std::string picture = "/pictures/20240501_10-00-10.jpg";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::sim::VirtualClock timeClock;
    timeClock.setLocalStart({2024, 5, 1, 10, 0, 0});
    platform::sim::SimFiles disk;
    if (c.folderExists) disk.folders.insert("/pictures/");
    LogSettings settings;
    settings.logFolder = "/data/Log/";
    settings.pictureFolder = "/pictures/";
    RunLog log(disk, timeClock, settings, timeClock.localNow());
    log.setMacroName("test.stv");
    log.setPosition(2, 3);
    TinyScreen screen;
    screen.works = c.captureWorks;
    timeClock.advance(10s);

    EXPECT_EQ(recordTimeout(log, disk, screen, timeClock), "20240501_10-00-10.jpg");
    EXPECT_EQ(disk.content[logPath],
              "2024/05/01 10:00:10 test.stv [2,3] !ERROR_CODE!=ERROR_TIMEOUT "
              "20240501_10-00-10.jpg\r\n");
    EXPECT_EQ(screen.captures, c.folderExists ? 1 : 0);
    ASSERT_EQ(disk.content.contains(picture), c.pictureSaved);
    if (c.pictureSaved) {
      EXPECT_TRUE(disk.content[picture].starts_with("\xFF\xD8\xFF"));
    }
  }
}

}  // namespace
}  // namespace quillon::player
