// A long unattended play in one Stavo process, against a real window: the
// Repeat list numbers the pass (value step), types into an xterm (key step),
// reworks the xterm's copied text (text step), computes (expression step) and
// writes all three results to a small file (file step), 10,000 times. Prints
// the resident memory and the open file descriptors of the Stavo process at
// pass 100, every tenth of the run and at the last pass, their growth against
// the goals (under 1 MiB, no descriptors), and the time per pass.
// A pass takes over a tenth of a second (each step waits at least 10 ms, the
// copy waits for the xterm), so the 10,000 default passes take 20 minutes or
// more; PASSES gives fewer. Runs on the desktop of the DISPLAY it is given:
//   tests/e2e/with-desktop bench_soak [PASSES]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/macro_file.h"
#include "platform/cp932.h"
// Last: these bring in Xlib, whose macros clash with names of the core.
#include "support/e2e_support.h"

namespace {

using namespace quillon;
using namespace quillon::desktop_test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using model::ListKind;

constexpr int kFirstSample = 100;
// Seconds the End list waits, so the process is still there to be measured
// after its last pass.
constexpr int kEndWaitSeconds = 3;
// A pass takes a fraction of a second; this long without one is a hang.
constexpr auto kStall = 30s;

std::string stepLine(const char* kindTag, const std::string& parameter, ListKind list,
                     int delay = 0) {
  model::StepColumns step;
  step.kindTag = cp932::sj(kindTag);
  step.parameter = cp932::sj(parameter);
  step.delay = delay;
  step.repeatKey = ',';
  return model::buildLine(step, list);
}

// Waits on nothing but the steps themselves: every interval at its minimum.
model::MacroSettings fastSettings() {
  model::MacroSettings s;
  s.clickLength = 0;
  s.keyPressLength = 0;
  s.keyInterval = 0;
  s.stepInterval = 0;
  s.moveClickInterval = 0;
  s.mouseInterval = 0;
  s.conditionInterval = 0;
  return s;
}

// Pass N leaves "N;2N+4;[cNkNpP]" in the counter file: the serial number, the
// expression's value, and the xterm's answer to the copy keystroke (copies
// and Enters it has seen, pastes that reached it) as the text step wrapped it.
void writeSoakMacro(const std::string& path, const std::string& xtermTitle,
                    const std::string& counter, int passes) {
  model::MacroDocument doc;
  doc.settings = fastSettings();
  doc.repeatCount = std::to_string(passes);
  // A second's wait first: the window manager focuses Stavo's own window when
  // it maps it, which must be over before the xterm is brought forward.
  doc.begin = {stepLine("ｱｸﾃｨﾌﾞ", "0,\"" + xtermTitle + "\"", ListKind::Begin, 1)};
  doc.repeat = {
      stepLine("連　番", "1,1,1,u,$n$", ListKind::Repeat),
      stepLine("ｷｰOnly", "ab{ENTER}", ListKind::Repeat),
      stepLine("Ｔ処理", "挟む,[,],,,,,API", ListKind::Repeat),
      stepLine("関　数", "strtoint('$n$') * 2 + length('soak');$r$", ListKind::Repeat),
      stepLine("Ｆ書込", counter + ",$n$;$r$;!CLIP!", ListKind::Repeat),
  };
  doc.end = {stepLine("定　義", "$done$,yes", ListKind::End, kEndWaitSeconds)};
  std::ofstream(path, std::ios::binary) << model::writeMacro(doc);
}

// The xterm the keys go to. Raw mode passes Ctrl+C on as a byte; the shell
// answers each one by setting the CLIPBOARD through the terminal (OSC 52)
// to what it has counted, which is what the text step copies. The bytes come
// through cat because bash's read would put the terminal back into a mode
// where Ctrl+C is a signal.
std::vector<std::string> xtermCommand(const std::string& title, const std::string& ready) {
  const std::string script =
      "stty raw -echo && : > '" + ready +
      "' || exit 1\n"
      "c=0 k=0 p=0\n"
      "cat | while IFS= read -r -n1 -d '' key; do\n"
      "  case $key in\n"
      "    $'\\003') c=$((c + 1))\n"
      "      printf '\\033]52;c;%s\\007' \"$(printf 'c%dk%dp%d' $c $k $p | base64 -w0)\" ;;\n"
      "    $'\\r') k=$((k + 1)) ;;\n"
      "    ']') p=$((p + 1)) ;;\n"
      "  esac\n"
      "done\n";
  std::vector<std::string> argv{"xterm", "-T", title, "-geometry", "60x10+300+300"};
  // Setting the selection from the terminal is off by default.
  argv.insert(argv.end(), {"-xrm", "*disallowedWindowOps: 20,21,SetXprop"});
  // Ctrl+V pastes the CLIPBOARD, as the programs the text step is meant for do.
  argv.insert(argv.end(),
              {"-xrm", "*VT100.translations: #override Ctrl<Key>v: insert-selection(CLIPBOARD)"});
  argv.insert(argv.end(), {"-e", "bash", "-c", script});
  return argv;
}

long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

int openDescriptors(pid_t pid) {
  std::error_code error;
  int count = 0;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && it != end; it.increment(error)) {
    ++count;
  }
  return error ? -1 : count;
}

// A descriptor held for a moment by the step being played does not count:
// the fewest seen over a few looks.
int steadyDescriptors(pid_t pid) {
  int fewest = -1;
  for (int i = 0; i < 5; ++i) {
    const int count = openDescriptors(pid);
    if (count >= 0 && (fewest < 0 || count < fewest)) fewest = count;
    std::this_thread::sleep_for(2ms);
  }
  return fewest;
}

// The pass the counter file names; nullopt while it is being rewritten.
std::optional<int> passOf(const std::string& text) {
  const auto semicolon = text.find(';');
  if (semicolon == std::string::npos || semicolon == 0) return std::nullopt;
  int pass = 0;
  for (std::size_t i = 0; i < semicolon; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    pass = pass * 10 + (text[i] - '0');
  }
  return pass;
}

struct Sample {
  int pass = 0;
  Clock::time_point at;
  long rssKiB = -1;
  int fds = -1;
};

// Whether the last line holds what pass N should have left; the pastes the
// xterm received go to `pastes` (they arrive in their own time).
bool checkLast(const std::string& text, int passes, int& pastes) {
  const std::string n = std::to_string(passes);
  const std::string head = n + ";" + std::to_string(passes * 2 + 4) + ";[c" + n + "k" + n + "p";
  if (text.rfind(head, 0) != 0 || text.size() <= head.size() + 1 || text.back() != ']') {
    return false;
  }
  pastes = std::atoi(text.c_str() + head.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr,
                 "bench_soak types into windows; run it on a desktop of its own:\n"
                 "  tests/e2e/with-desktop %s [PASSES]\n",
                 argv[0]);
    return 2;
  }
  const int passes = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (passes <= kFirstSample) {
    std::fprintf(stderr, "bench_soak: PASSES must be more than %d\n", kFirstSample);
    return 2;
  }
  auto connection = X11Connection::open();
  if (!connection) {
    std::fprintf(stderr, "bench_soak: cannot open the display\n");
    return 1;
  }
  platform::X11Windows windows(connection);

  const std::string dir = makeStavoFolders("quillon-bench-soak");
  if (dir.empty()) return 1;
  const std::vector<std::string> env = stavoEnvironment(dir);
  // The file step writes only to a file that exists.
  const std::string counter = dir + "/counter.txt";
  std::ofstream(counter, std::ios::binary).flush();
  const std::string macro = dir + "/soak.stv";
  const std::string title = uniqueName("soak");
  writeSoakMacro(macro, title, counter, passes);

  int status = 0;
  {
    const std::string ready = dir + "/xterm-ready";
    Child xterm(xtermCommand(title, ready));
    struct stat info {};
    if (!shownWindow(windows, title, kProgramStart) ||
        !eventually([&] { return ::stat(ready.c_str(), &info) == 0; }, kProgramStart)) {
      std::fprintf(stderr, "bench_soak: the xterm did not start\n");
      fs::remove_all(dir);
      return 1;
    }

    std::printf("Stavo -t, %d passes of value, key, text, expression and file steps into xterm\n",
                passes);
    std::printf("%8s %14s %10s %12s\n", "pass", "resident KiB", "open fds", "elapsed s");
    std::vector<int> milestones{kFirstSample};
    for (int i = 1; i < 10; ++i) {
      if (passes * i / 10 > kFirstSample) milestones.push_back(passes * i / 10);
    }
    milestones.push_back(passes);

    Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro}, env);
    std::vector<Sample> samples;
    std::string last;
    auto lastChange = Clock::now();
    bool ended = false;
    while (samples.size() < milestones.size()) {
      if (stavo.exits(0ms)) {
        ended = true;
        break;
      }
      const std::string text = readFile(counter);
      const auto now = Clock::now();
      if (text != last) {
        last = text;
        lastChange = now;
      } else if (now - lastChange > kStall) {
        break;
      }
      const auto pass = passOf(text);
      if (pass && *pass >= milestones[samples.size()]) {
        Sample s{*pass, now, residentKiB(stavo.pid()), steadyDescriptors(stavo.pid())};
        samples.push_back(s);
        std::printf("%8d %14ld %10d %12.1f\n", s.pass, s.rssKiB, s.fds,
                    std::chrono::duration<double>(s.at - samples.front().at).count());
        std::fflush(stdout);
      }
      std::this_thread::sleep_for(5ms);
    }

    const bool complete = samples.size() == milestones.size();
    if (!complete) {
      std::fprintf(stderr, "bench_soak: Stavo %s at \"%s\"\n",
                   ended ? "ended early" : "stopped making progress", last.c_str());
      status = 1;
    } else if (!stavo.exits(std::chrono::seconds(kEndWaitSeconds + 30)) || stavo.exitCode() != 0) {
      std::fprintf(stderr, "bench_soak: Stavo did not end by itself with status 0\n");
      status = 1;
    }

    if (complete) {
      const Sample& first = samples.front();
      const Sample& final = samples.back();
      const long growthKiB = final.rssKiB - first.rssKiB;
      const int fdGrowth = final.fds - first.fds;
      const double seconds = std::chrono::duration<double>(final.at - first.at).count();
      std::printf("resident memory growth, pass %d to %d: %+ld KiB (goal: under 1 MiB): %s\n",
                  first.pass, final.pass, growthKiB, growthKiB < 1024 ? "met" : "NOT met");
      std::printf("open descriptors growth, pass %d to %d: %+d (goal: none): %s\n", first.pass,
                  final.pass, fdGrowth, fdGrowth <= 0 ? "met" : "NOT met");
      std::printf("time per pass: %.1f ms (%.0f s for %d passes)\n",
                  1000 * seconds / (final.pass - first.pass), seconds, final.pass - first.pass);
      const std::string text = readFile(counter);
      int pastes = 0;
      if (checkLast(text, passes, pastes)) {
        std::printf("last pass wrote \"%s\": every step did its work; %d of %d pastes arrived\n",
                    text.c_str(), pastes, passes - 1);
      } else {
        std::fprintf(stderr, "bench_soak: the last pass wrote \"%s\", not %d;%d;[c%dk%dp...]\n",
                     text.c_str(), passes, passes * 2 + 4, passes, passes);
        status = 1;
      }
    }
  }
  fs::remove_all(dir);
  return status;
}
