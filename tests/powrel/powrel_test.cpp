// Powrel's command lines: the action and the wake-up time they ask for, and
// the program itself in its dry run (nothing is suspended in a test).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "powrel/powrel_plan.h"

namespace quillon::powrel {
namespace {

using platform::PowerAction;

class PowrelTest : public ::testing::Test {
 protected:
  // Times in a fixed zone, so "07:00" is the same moment on every machine.
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  static std::time_t at(int y, int mo, int d, int h, int mi) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    return timegm(&tm);
  }
};

TEST_F(PowrelTest, ActionsAndWakeUpTimes) {
  const std::time_t now = at(2026, 12, 18, 2, 0);
  const struct {
    const char* text;
    std::optional<PowerAction> action;
    std::optional<std::time_t> wake;
  } cases[] = {
      {"ｽﾀﾝﾊﾞｲ,毎日,07:00", PowerAction::Suspend, at(2026, 12, 18, 7, 0)},
      {"ｽﾀﾝﾊﾞｲ,毎日,1:30:15", PowerAction::Suspend, at(2026, 12, 19, 1, 30) + 15},  // tomorrow
      {"ｽﾀﾝﾊﾞｲ,毎日,2:00", PowerAction::Suspend, at(2026, 12, 19, 2, 0)},  // not now: tomorrow
      {"休止,2026/12/24,23:30", PowerAction::Hibernate, at(2026, 12, 24, 23, 30)},
      {"休止,2027-01-02,0:05", PowerAction::Hibernate, at(2027, 1, 2, 0, 5)},
      {"休止,2026/12/01,23:30", PowerAction::Hibernate, std::nullopt},  // passed: no alarm
      {"ｽﾀﾝﾊﾞｲ", PowerAction::Suspend, std::nullopt},
      {"ｽﾀﾝﾊﾞｲ,毎日,25:00", std::nullopt, std::nullopt},
      {"ｽﾀﾝﾊﾞｲ,2026/02/30,07:00", std::nullopt, std::nullopt},
      {"ｽﾀﾝﾊﾞｲ,tomorrow,07:00", std::nullopt, std::nullopt},
      {"ｽﾀﾝﾊﾞｲ,毎日", std::nullopt, std::nullopt},
      {"再起動,毎日,07:00", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Plan> plan = planFor(c.text, now);
    ASSERT_EQ(plan.has_value(), c.action.has_value()) << c.text;
    if (!plan) continue;
    EXPECT_EQ(plan->action, *c.action) << c.text;
    EXPECT_EQ(plan->wake, c.wake) << c.text;
  }
}

struct Outcome {
  int status = -1;
  std::string output;
};

Outcome powrel(const std::string& arguments) {
  const std::string command = "TZ=UTC0 " QUILLON_BINARY_DIR "/Powrel " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST_F(PowrelTest, DryRunSaysWhatItWouldDo) {
  const Outcome daily = powrel("--dry-run --now '2026-12-18 02:00' 'ｽﾀﾝﾊﾞｲ,毎日,07:00'");
  EXPECT_EQ(daily.status, 0);
  EXPECT_EQ(daily.output, "wake 2026-12-18 07:00:00: rtcwake -m no -t " +
                              std::to_string(at(2026, 12, 18, 7, 0)) +
                              "\nlogind org.freedesktop.login1.Manager.Suspend\n");

  // The words split at spaces, as a command line written for a shell gives them.
  const Outcome split = powrel("--dry-run --now '2026-12-18 02:00' 休止,2026/12/24, 23:30");
  EXPECT_EQ(split.status, 0);
  EXPECT_NE(split.output.find("logind org.freedesktop.login1.Manager.Hibernate"), std::string::npos)
      << split.output;
  EXPECT_NE(split.output.find("wake 2026-12-24 23:30:00"), std::string::npos) << split.output;

  const Outcome bad = powrel("--dry-run 'ｽﾀﾝﾊﾞｲ,毎日,99:00'");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace quillon::powrel
