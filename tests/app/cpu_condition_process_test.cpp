// Condition "4" in the real Stavo program against the real processor: the
// step waits while a busy loop holds processor 0 and runs once it ends.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/macro_file.h"
#include "platform/cp932.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

std::string appendStep(const std::string& file, const std::string& text, char conditionCode = '0',
                       const std::string& conditionParameter = {}) {
  model::StepColumns step;
  step.kindTag = cp932::sj("Ｆ書込");
  step.parameter = file + "," + text + ",add";
  step.conditionFlag = conditionCode == '0' ? 0 : 1;
  step.conditionCode = conditionCode;
  step.conditionParameter = conditionParameter;
  return model::buildLine(step, ListKind::Begin);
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
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin.push_back(appendStep(out, "a"));
  // Runs when the load of processor 0 is at most 99 %.
  doc.begin.push_back(appendStep(out, "b", '4', "99"));
  const std::string macro = dir + "/cpu.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);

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

}  // namespace
}  // namespace quillon::desktop_test
