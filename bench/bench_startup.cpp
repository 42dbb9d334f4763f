// Start-up and memory of the Stavo program on a real desktop:
//  - the time from starting the process to its main window being shown
//    (mapped, with its class and process id set), with an empty document and
//    with a 10,000-step macro opened for editing ("-e"), beside a minimal Qt
//    window (menu, tool bar, table, status bar) and xterm, a plain X program,
//    started the same way;
//  - the resident memory of the process once the window shows each document,
//    beside the minimal Qt window's (goals: 40 MiB empty, 50 MiB with the
//    10,000 steps).
// Runs on the desktop of the DISPLAY it is given:
//   tests/e2e/with-desktop bench_startup [RUNS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A macro of 10,000 steps of the usual kinds, spread over the three lists.
void writeLargeMacro(const std::string& path) {
  const char* kinds[] = {"左ｸﾘｯｸ", "ｷｰOnly", "ｱｸﾃｨﾌﾞ", "待　機", "Ｆ書込"};
  model::MacroDocument doc;
  for (int i = 0; i < 10000; ++i) {
    const model::ListKind list = i < 1000
                                     ? model::ListKind::Begin
                                     : (i < 9000 ? model::ListKind::Repeat : model::ListKind::End);
    model::StepColumns step;
    step.kindTag = cp932::sj(kinds[i % 5]);
    step.x = i % 1920;
    step.y = i % 1080;
    step.delay = 10;
    step.parameter = cp932::sj("ﾒﾓ帳 - 手順 " + std::to_string(i));
    step.comment = cp932::sj("手順の説明 " + std::to_string(i));
    step.repeatKey = ',';
    doc.list(list).push_back(model::buildLine(step, list));
  }
  std::ofstream(path, std::ios::binary) << model::writeMacro(doc);
}

long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

struct Start {
  double msToWindow = -1;
  long rssKiB = -1;
};

// Starts a program and waits for its window; then, a moment later, its memory.
Start timeStart(platform::X11Windows& windows, const std::vector<std::string>& argv,
                const std::vector<std::string>& env, const char* className) {
  const auto begin = Clock::now();
  Child program(argv, env);
  Start start;
  const bool shown = eventually(
      [&] {
        for (const auto& w : windows.topLevelWindows()) {
          if (w.pid == program.pid() && w.visible && (!className || w.className == className)) {
            return true;
          }
        }
        return false;
      },
      kProgramStart, 1ms);
  if (!shown) return start;
  start.msToWindow = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  std::this_thread::sleep_for(500ms);  // the first paint and what it loads
  start.rssKiB = residentKiB(program.pid());
  return start;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr,
                 "bench_startup opens windows; run it on a desktop of its own:\n"
                 "  tests/e2e/with-desktop %s\n",
                 argv[0]);
    return 2;
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  auto connection = X11Connection::open();
  if (!connection) {
    std::fprintf(stderr, "bench_startup: cannot open the display\n");
    return 1;
  }
  platform::X11Windows windows(connection);

  const std::string dir = makeStavoFolders("quillon-bench-startup");
  if (dir.empty()) return 1;
  const std::vector<std::string> env = stavoEnvironment(dir);
  const std::string large = dir + "/large.stv";
  writeLargeMacro(large);
  const std::string stavo = QUILLON_BINARY_DIR "/Stavo";

  struct Case {
    const char* name;
    std::vector<std::string> argv;
    const char* className;
  };
  const Case cases[] = {
      {"Stavo, empty document", {stavo}, "TfrmStav"},
      {"Stavo -e, 10,000 steps", {stavo, "-e", large}, "TfrmStav"},
      {"minimal Qt window", {QUILLON_BINARY_DIR "/bench/minimal_qt_window"}, nullptr},
      {"xterm (a plain X program)", {"xterm"}, "XTerm"},
  };
  std::printf("%-28s %14s %14s\n", "program", "ms to window", "resident MiB");
  double stavoMs = 0, xtermMs = 0, minimalMs = 0;
  double stavoMiB = 0, largeMiB = 0, minimalMiB = 0;
  bool failed = false;
  for (const Case& c : cases) {
    std::vector<double> ms, rss;
    for (int i = 0; i < runs; ++i) {
      const Start s = timeStart(windows, c.argv, env, c.className);
      if (s.msToWindow < 0) {
        failed = true;
        continue;
      }
      ms.push_back(s.msToWindow);
      rss.push_back(s.rssKiB / 1024.0);
    }
    std::printf("%-28s %14.1f %14.1f\n", c.name, median(ms), median(rss));
    if (c.argv.size() == 1 && c.argv[0] == stavo) {
      stavoMs = median(ms);
      stavoMiB = median(rss);
    }
    if (c.argv.size() > 1 && c.argv[0] == stavo) largeMiB = median(rss);
    if (!c.className) {
      minimalMs = median(ms);
      minimalMiB = median(rss);
    }
    if (c.argv[0] == "xterm") xtermMs = median(ms);
  }
  if (minimalMs > 0) {
    std::printf("Stavo start-up / minimal Qt window start-up: %.2f\n", stavoMs / minimalMs);
    std::printf(
        "Stavo resident - minimal Qt window: %+.1f MiB empty, %+.1f MiB with 10,000 steps\n",
        stavoMiB - minimalMiB, largeMiB - minimalMiB);
  }
  if (xtermMs > 0) std::printf("Stavo start-up / xterm start-up: %.2f\n", stavoMs / xtermMs);
  fs::remove_all(dir);
  if (failed) std::fprintf(stderr, "bench_startup: a window did not show in time\n");
  return failed ? 1 : 0;
}
