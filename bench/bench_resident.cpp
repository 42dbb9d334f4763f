// What living on the desktop costs, in a running Stavo:
// - the play/stop hot key: from the key press (sent through XTest, as
//   xdotool sends it) to the first step's effect on disk, median and spread
//   over the presses; beside the floor, the same press reaching a bare client
//   that grabbed a key of its own in the same run;
// - the CPU monitor window: the CPU time the Stavo process spends while the
//   monitor samples and repaints once a second, beside the same process idle
//   with the monitor hidden, both scaled to an hour.
// It presses keys, so unless it runs on the test desktop it starts itself
// inside tests/e2e/with-desktop.
//   bench_resident            25 presses, 30 s per CPU interval
//   bench_resident --quick    8 presses, 10 s per CPU interval
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/macro_file.h"
#include "platform/cp932.h"
#include "support/desktop_relaunch.h"
// Last: these bring in Xlib, whose macros clash with names of the core.
#include "support/e2e_support.h"
#include "support/stavo_process.h"
// After Xlib.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace quillon;
using namespace quillon::desktop_test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

off_t sizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// Ctrl+`key` pressed and released through XTest, as xdotool does it.
void pressCtrl(X11Connection& x, KeySym key) {
  Display* d = x.display();
  const KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L);
  const KeyCode code = XKeysymToKeycode(d, key);
  XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
  XFlush(d);
}

struct Spread {
  double median = 0, low = 0, high = 0;
  std::size_t count = 0;
};

Spread spreadOf(std::vector<double> v) {
  Spread s;
  s.count = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.low = v.front();
  s.high = v.back();
  return s;
}

// The floor: a bare client's grab of Ctrl+F10, press to KeyPress event.
Spread bareGrab(int presses) {
  auto sender = X11Connection::open();
  auto grabber = X11Connection::open();
  Display* d = grabber->display();
  const KeyCode f10 = XKeysymToKeycode(d, XK_F10);
  XGrabKey(d, f10, ControlMask, grabber->root(), False, GrabModeAsync, GrabModeAsync);
  XSync(d, False);
  std::vector<double> times;
  for (int i = 0; i < presses; ++i) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
    const auto start = Clock::now();
    pressCtrl(*sender, XK_F10);
    bool seen = false;
    while (!seen && msSince(start) < 2000) {
      if (!XPending(d)) {
        std::this_thread::sleep_for(100us);
        continue;
      }
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == KeyPress && e.xkey.keycode == f10) {
        times.push_back(msSince(start));
        seen = true;
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  XUngrabKey(d, f10, ControlMask, grabber->root());
  XSync(d, False);
  return spreadOf(times);
}

// The CPU time of every thread of `pid`, in milliseconds (scheduler
// statistics: nanoseconds, not the 10 ms ticks of /proc/<pid>/stat).
double processCpuMs(pid_t pid) {
  double ns = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "schedstat");
    double runtime = 0;
    if (in >> runtime) ns += runtime;
  }
  return ns / 1e6;
}

class RunningStavo {
 public:
  explicit RunningStavo(const std::string& dir) : dir_(dir) {
    marks_ = dir + "/marks.txt";
    std::ofstream(marks_, std::ios::binary) << "";
    model::MacroDocument doc;
    doc.settings.stepInterval = 0;
    doc.settings.playStopHotKey = *model::textToShortcut("Ctrl+F9");
    doc.begin.push_back(
        model::buildLine(desktop_test::appendStepColumns(marks_, "x"), model::ListKind::Begin));
    doc.repeatCount = "0";
    const std::string macro = dir + "/resident.stv";
    std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);
    stavo_ = std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo", macro},
                                     stavoEnvironment(dir));
    windows_ = std::make_unique<platform::X11Windows>(X11Connection::open());
  }

  pid_t pid() const { return stavo_->pid(); }
  const std::string& marks() const { return marks_; }

  std::optional<platform::WindowId> shown(const char* className) {
    std::optional<platform::WindowId> found;
    eventually(
        [&] {
          for (const auto& w : windows_->topLevelWindows()) {
            if (w.className == className && w.pid == pid() && w.visible) found = w.id;
          }
          return found.has_value();
        },
        kProgramStart);
    return found;
  }
  std::optional<platform::WindowId> mainWindow() { return shown("TfrmStav"); }

  // Alt+T and the entry's letter in the Tools menu.
  bool tools(const char* letter) {
    const auto main = mainWindow();
    return main && xdotool({"windowactivate", "--sync", std::to_string(*main)}) &&
           xdotool({"key", "--delay", "300", "alt+t", letter});
  }

 private:
  std::string dir_, marks_;
  std::unique_ptr<Child> stavo_;
  std::unique_ptr<platform::X11Windows> windows_;
};

// Presses Ctrl+F9 and times the first step's mark; each play ends by itself
// before the next press.
std::optional<Spread> hotKeyToPlay(RunningStavo& stavo, int presses) {
  // Tools, Options, OK: the file's key becomes the system-wide one.
  if (!stavo.tools("o")) return std::nullopt;
  std::this_thread::sleep_for(1500ms);
  if (!xdotool({"key", "Return"})) return std::nullopt;
  std::this_thread::sleep_for(1000ms);
  auto sender = X11Connection::open();
  std::vector<double> times;
  int misses = 0;
  for (int i = 0; i < presses + 1 && misses < 3; ++i) {
    const off_t before = sizeOf(stavo.marks());
    const auto start = Clock::now();
    pressCtrl(*sender, XK_F9);
    bool marked = false;
    while (msSince(start) < 5000) {
      if (sizeOf(stavo.marks()) > before) {
        marked = true;
        break;
      }
      std::this_thread::sleep_for(100us);
    }
    const double ms = msSince(start);
    if (!marked) {
      ++misses;
    } else if (i > 0) {  // the first press warms up
      times.push_back(ms);
    }
    // The play ends and the window comes back before the next press.
    std::this_thread::sleep_for(1500ms);
  }
  if (times.empty()) return std::nullopt;
  return spreadOf(times);
}

struct CpuCost {
  double idleMsPerHour = 0, monitorMsPerHour = 0;
};

std::optional<CpuCost> monitorCost(RunningStavo& stavo, int seconds) {
  auto measure = [&] {
    const double before = processCpuMs(stavo.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return (processCpuMs(stavo.pid()) - before) * 3600.0 / seconds;
  };
  if (!stavo.mainWindow()) return std::nullopt;
  std::this_thread::sleep_for(2000ms);
  CpuCost cost;
  cost.idleMsPerHour = measure();
  // CPUﾓﾆﾀｰを表示(&C)
  if (!stavo.tools("c") || !stavo.shown("TfrmCPU")) return std::nullopt;
  // Away from the main window, so its focus changes are not counted.
  xdotool({"mousemove", "600", "400"});
  std::this_thread::sleep_for(2000ms);
  cost.monitorMsPerHour = measure();
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = bench::relaunchOnTestDesktop(argv, "bench_resident", "presses keys and ");
      status >= 0) {
    return status;
  }
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int presses = quick ? 8 : 25;
  const int seconds = quick ? 10 : 30;

  const std::string dir = makeStavoFolders("quillon-bench-resident");
  if (dir.empty()) return 1;
  int status = 0;
  {
    const Spread floor = bareGrab(presses);
    RunningStavo stavo(dir);
    if (!stavo.mainWindow()) {
      std::fprintf(stderr, "bench_resident: Stavo did not show its window\n");
      fs::remove_all(dir);
      return 1;
    }
    const auto play = hotKeyToPlay(stavo, presses);
    std::printf("hot key to playback start (press to the first step's file write), %d presses\n",
                presses);
    std::printf("  floor, a bare client's XGrabKey: median %.2f ms (%.2f .. %.2f), %zu seen\n",
                floor.median, floor.low, floor.high, floor.count);
    if (play) {
      std::printf("  Stavo, play/stop key:           median %.2f ms (%.2f .. %.2f), %zu seen\n",
                  play->median, play->low, play->high, play->count);
      if (floor.median > 0) {
        std::printf("  ratio to the floor: %.1f\n", play->median / floor.median);
      }
    } else {
      std::printf("  Stavo: the key never started play\n");
      status = 1;
    }
    const auto cost = monitorCost(stavo, seconds);
    std::printf("CPU monitor's own cost, Stavo's CPU time over %d s, scaled to an hour\n", seconds);
    if (cost) {
      std::printf("  idle, monitor hidden:       %8.0f ms per hour\n", cost->idleMsPerHour);
      std::printf("  monitor shown and sampling: %8.0f ms per hour\n", cost->monitorMsPerHour);
      std::printf("  the monitor's share:        %8.0f ms per hour (%.4f %% of one processor)\n",
                  cost->monitorMsPerHour - cost->idleMsPerHour,
                  (cost->monitorMsPerHour - cost->idleMsPerHour) / 36000.0);
    } else {
      std::printf("  the monitor could not be shown\n");
      status = 1;
    }
  }
  fs::remove_all(dir);
  return status;
}
