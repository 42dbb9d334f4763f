// Powrel: suspends or hibernates the machine through systemd-logind after
// arming the real-time clock to wake it (rtcwake).
//   Powrel [--dry-run] [--now "YYYY-MM-DD HH:MM"] ｽﾀﾝﾊﾞｲ,毎日,07:00
//   Powrel 休止,2026/12/24,23:30
// --dry-run prints what would be done and does nothing; --now stands in for
// the clock. The words may come as one argument or split at spaces.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/posix/logind_power.h"
#include "powrel/powrel_plan.h"

extern char** environ;

using namespace quillon;

namespace {

std::string localText(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

bool runRtcwake(std::time_t wake) {
  const std::string seconds = std::to_string(static_cast<long long>(wake));
  const char* argv[] = {"rtcwake", "-m", "no", "-t", seconds.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "rtcwake", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: Powrel [--dry-run] [--now \"YYYY-MM-DD HH:MM\"] "
               "ｽﾀﾝﾊﾞｲ|休止[,毎日,HH:MM | ,YYYY/MM/DD,HH:MM]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool dryRun = false;
  std::time_t now = std::time(nullptr);
  std::string text;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dry-run") {
      dryRun = true;
    } else if (arg == "--now" && i + 1 < argc) {
      std::tm tm{};
      if (!strptime(argv[++i], "%Y-%m-%d %H:%M", &tm)) return usage();
      tm.tm_isdst = -1;
      now = std::mktime(&tm);
    } else {
      if (!text.empty()) text += ' ';
      text += arg;
    }
  }
  const std::optional<powrel::Plan> plan = powrel::planFor(text, now);
  if (!plan) return usage();
  if (plan->wake) {
    std::printf("wake %s: %s\n", localText(*plan->wake).c_str(),
                powrel::rtcwakeCommand(*plan->wake).c_str());
    // Without the right to set the clock the machine still goes to sleep; it
    // then wakes only by hand.
    if (!dryRun && !runRtcwake(*plan->wake)) {
      std::fprintf(stderr, "Powrel: the wake-up time could not be armed\n");
    }
  }
  const platform::LogindCall call = platform::logindCallFor(plan->action);
  std::printf("logind %s.%s\n", call.interface.c_str(), call.member.c_str());
  std::fflush(stdout);
  if (dryRun) return 0;
  if (!platform::requestPowerFromLogind(plan->action)) {
    std::fprintf(stderr, "Powrel: logind refused to %s\n",
                 plan->action == platform::PowerAction::Hibernate ? "hibernate" : "suspend");
    return 1;
  }
  return 0;
}
