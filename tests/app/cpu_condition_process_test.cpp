// Condition "4" in the real Stavo program against the real processor: the
// step waits while a busy loop holds processor 0 and runs once it ends; the
// CPU monitor window, read through AT-SPI, shows the load /proc/stat gives.
#include <signal.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/stavo_process.h"
// After Xlib, like the rest of the X11 backends.
#include "platform/x11/atspi_controls.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

std::string appendStep(const std::string& file, const std::string& text, char conditionCode = '0',
                       const std::string& conditionParameter = {}) {
  model::StepColumns step = appendStepColumns(file, text);
  step.conditionFlag = conditionCode == '0' ? 0 : 1;
  step.conditionCode = conditionCode;
  step.conditionParameter = conditionParameter;
  return model::buildLine(step, ListKind::Begin);
}

// A macro in `dir` that appends "a" to `out`, then "b" once the load of
// processor 0 is at most 99 %.
std::string writeCpuMacro(const std::string& dir, const std::string& out) {
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin.push_back(appendStep(out, "a"));
  doc.begin.push_back(appendStep(out, "b", '4', "99"));
  const std::string macro = dir + "/cpu.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);
  return macro;
}

// The idle share of processor 0 over `span`, from /proc/stat.
double idleShare(std::chrono::milliseconds span) {
  auto sample = [] {
    std::ifstream in("/proc/stat");
    std::string line, name;
    unsigned long long v[8] = {};
    while (std::getline(in, line)) {
      if (line.rfind("cpu0 ", 0) == 0) {
        std::istringstream(line) >> name >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >>
            v[7];
        break;
      }
    }
    unsigned long long total = 0;
    for (auto x : v) total += x;
    return std::pair{v[3] + v[4], total};
  };
  const auto a = sample();
  std::this_thread::sleep_for(span);
  const auto b = sample();
  return b.second > a.second ? double(b.first - a.first) / double(b.second - a.second) : 0.0;
}

TEST(CpuConditionProcessTest, StepWaitsWhileProcessorZeroIsBusy) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  // Other work (a build) that keeps processor 0 busy would hold the step
  // back after the busy loops end too.
  if (idleShare(1000ms) < 0.05) GTEST_SKIP() << "processor 0 is busy with other work";
  const std::string dir = makeStavoFolders("quillon-cpu");
  ASSERT_FALSE(dir.empty());
  const std::string out = dir + "/out.txt";
  std::ofstream(out) << "";
  const std::string macro = writeCpuMacro(dir, out);

  // Two busy loops on processor 0, so that it never idles for a whole second.
  std::vector<std::unique_ptr<Child>> hogs;
  for (int i = 0; i < 2; ++i) {
    hogs.push_back(std::make_unique<Child>(
        std::vector<std::string>{"taskset", "-c", "0", "sh", "-c", "while :; do :; done"}));
    ASSERT_TRUE(hogs.back()->started());
  }
  Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro}, stavoEnvironment(dir));
  ASSERT_TRUE(eventually([&] { return readFile(out) == "a"; }, kProgramStart));
  std::this_thread::sleep_for(4000ms);
  EXPECT_EQ(readFile(out), "a") << "ran while processor 0 was busy";
  hogs.clear();  // killed
  EXPECT_TRUE(stavo.exits(60000ms)) << "the load never fell";
  EXPECT_EQ(readFile(out), "ab");
  fs::remove_all(dir);
}

// Stavo's CPU monitor, opened from its menus: keys are pressed, so only on
// the test desktop.
class CpuConditionMonitorTest : public StavoDesktopTest {
 protected:
  CpuConditionMonitorTest() : StavoDesktopTest("quillon-cpu-monitor") {}
};

// The figure of the monitor's value label: its one Static of digits.
std::optional<int> monitorFigure(platform::Controls& controls, platform::WindowId monitor) {
  for (const auto& c : controls.controlsOf(monitor)) {
    if (c.className == "Static" && !c.text.empty() &&
        c.text.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoi(c.text);
    }
  }
  return std::nullopt;
}

TEST_F(CpuConditionMonitorTest, MonitorShowsTheLoadTheConditionWaitsOn) {
  if (idleShare(1000ms) < 0.05) GTEST_SKIP() << "processor 0 is busy with other work";
  const std::string out = dir + "/out.txt";
  std::ofstream(out) << "";
  const std::string macro = writeCpuMacro(dir, out);
  stavo = std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo", macro},
                                  stavoEnvironment(dir));
  const auto main = shown("TfrmStav");
  ASSERT_TRUE(main);
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+t", "c"}));  // CPUﾓﾆﾀｰを表示(&C)
  const auto monitor = shown("TfrmCPU");
  ASSERT_TRUE(monitor);
  platform::AtspiControls controls(*windows);
  ASSERT_TRUE(eventually([&] { return monitorFigure(controls, monitor->id).has_value(); }))
      << "the monitor's figure cannot be read";

  std::vector<std::unique_ptr<Child>> hogs;
  for (int i = 0; i < 2; ++i) {
    hogs.push_back(std::make_unique<Child>(
        std::vector<std::string>{"taskset", "-c", "0", "sh", "-c", "while :; do :; done"}));
    ASSERT_TRUE(hogs.back()->started());
  }
  // Busy: /proc/stat and the monitor both say all but nothing idles.
  EXPECT_GE(1.0 - idleShare(1500ms), 0.98);
  EXPECT_TRUE(eventually([&] { return monitorFigure(controls, monitor->id).value_or(0) >= 99; }))
      << monitorFigure(controls, monitor->id).value_or(-1);
  // Play (ﾏｸﾛ, 再生): the step waits.
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+m", "p"}));
  ASSERT_TRUE(eventually([&] { return readFile(out) == "a"; }, 10000ms)) << readFile(out);
  std::this_thread::sleep_for(3000ms);
  EXPECT_EQ(readFile(out), "a") << "ran while processor 0 was busy";
  EXPECT_GE(monitorFigure(controls, monitor->id).value_or(0), 99);
  hogs.clear();
  EXPECT_TRUE(eventually([&] { return readFile(out) == "ab"; }, 30000ms)) << "the load never fell";
  // Idle again: the monitor's figure follows /proc/stat over the same second
  // (other work on the machine moves both; a few tries).
  bool agrees = false;
  std::string seen;
  for (int attempt = 0; attempt < 5 && !agrees; ++attempt) {
    const int measured = static_cast<int>(std::lround((1.0 - idleShare(1000ms)) * 100));
    std::this_thread::sleep_for(100ms);
    const int shownFigure = monitorFigure(controls, monitor->id).value_or(-100);
    seen += std::to_string(measured) + "/" + std::to_string(shownFigure) + " ";
    agrees = std::abs(measured - shownFigure) <= 10;
  }
  EXPECT_TRUE(agrees) << "measured/shown: " << seen;
}

// frmCPU Left and Top place the monitor when it is shown; where the user
// moved it is written back when the program closes.
TEST_F(CpuConditionMonitorTest, MonitorOpensWhereItWasLeftAndKeepsItsPlace) {
  const std::string hive = dir + "/config/quillon-tessaly/registry-user.txt";
  fs::create_directories(fs::path(hive).parent_path());
  std::ofstream(hive, std::ios::binary)
      << "[Software\\Quillon Tessaly\\frmCPU]\nLeft=sz:300\nTop=sz:200\n";
  stavo = std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo"},
                                  stavoEnvironment(dir));
  const auto main = shown("TfrmStav");
  ASSERT_TRUE(main);
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+t", "c"}));
  const auto monitor = shown("TfrmCPU");
  ASSERT_TRUE(monitor);
  EXPECT_EQ(monitor->left, 300);
  EXPECT_EQ(monitor->top, 200);
  ASSERT_TRUE(xdotool({"windowmove", "--sync", std::to_string(monitor->id), "520", "410"}));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(windows->close(main->id));
  ASSERT_TRUE(stavo->exits(20000ms));
  const std::string written = readFile(hive);
  EXPECT_NE(written.find("[Software\\Quillon Tessaly\\frmCPU]\nLeft=sz:520\nTop=sz:410\n"),
            std::string::npos)
      << written;
}

}  // namespace
}  // namespace quillon::desktop_test
