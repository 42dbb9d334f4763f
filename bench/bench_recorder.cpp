// The auto recorder on a real desktop: xdotool sends 1,000 keys (a press and
// a release each) and 200 clicks at alternating points as fast as it can
// while the X RECORD hooks watch and the recorder turns the events into
// lines. Prints xdotool's send rate, the rate at which the events were
// recorded, whether every event arrived and the lines are exactly the
// expected ones, and the CPU time per event, of the recorder's handling alone
// and of the whole process (the reading thread included).
// It types and clicks nothing on a person's desktop: unless it runs on the
// test desktop it starts itself inside tests/e2e/with-desktop.
//   bench_recorder           3 runs
//   bench_recorder --quick   1 run
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "recording/recorder.h"
#include "support/desktop_relaunch.h"
// Last: these bring in Xlib, whose macros clash with names of the core.
#include "platform/x11/x11_input_hooks.h"
#include "support/e2e_support.h"

namespace {

using namespace quillon;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop_test::Child;

constexpr int kKeys = 1000;
constexpr int kClicks = 200;

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)) * 1e3 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Run {
  double keySendRate = 0, clickSendRate = 0;
  double sendRate = 0;    // events per second, as xdotool sent them
  double recordRate = 0;  // events per second, first to last event handled
  int events = 0;
  bool exact = false;
  double handleCpuUsPerEvent = 0;
  double processCpuUsPerEvent = 0;
};

// What the recorder must write: the keys as key lines of at most 190 bytes
// (a line goes out when its text passes 189), then one click per point.
std::vector<std::string> expectedLines() {
  std::vector<std::string> lines;
  const std::string keyHead = cp932::sj("0000,0000,0000,ｷｰOnly,");
  for (int left = kKeys; left > 0; left -= 190)
    lines.push_back(keyHead + std::string(std::min(left, 190), 'q'));
  for (int i = 0; i < kClicks; ++i) {
    char head[32];
    std::snprintf(head, sizeof head, "0000,%.4d,0300,", 300 + (i % 2) * 20);
    lines.push_back(head + cp932::sj("左ｸﾘｯｸ") + ",");
  }
  return lines;
}

Run runOnce() {
  platform::X11InputHooks hooks;
  recording::Recorder recorder;
  recording::RecorderOptions options;
  options.fixedInterval = true;  // the delays do not depend on the machine's speed
  options.doubleClickMs = 400;
  std::mutex mutex;
  std::condition_variable woken;
  bool pending = false;
  if (!hooks.start([&] {
        std::lock_guard lock(mutex);
        pending = true;
        woken.notify_one();
      })) {
    std::fprintf(stderr, "bench_recorder: the server has no RECORD extension\n");
    std::exit(1);
  }
  recorder.begin(options, platform::steadyMilliseconds());
  const int expectedEvents = 2 * kKeys + 2 * kClicks;
  int events = 0;
  double handleCpu = 0;
  std::int64_t first = 0, last = 0;
  const double cpuBefore = processCpuMs();

  std::vector<std::string> keys{"xdotool", "type", "--delay", "0", std::string(kKeys, 'q')};
  std::vector<std::string> clicks{"xdotool"};
  for (int i = 0; i < kClicks; ++i) {
    // mousedown and mouseup: "click" sleeps after each click.
    for (const char* word :
         {"mousemove", i % 2 ? "320" : "300", "300", "mousedown", "1", "mouseup", "1"}) {
      clicks.push_back(word);
    }
  }
  // Each tool's run is timed by itself; the events are taken afterwards, so
  // the recorder also shows it keeps up with a backlog.
  const auto timed = [](const std::vector<std::string>& command) {
    const auto start = Clock::now();
    Child tool(command);
    tool.exits(60s);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  const double keySeconds = timed(keys);
  const double clickSeconds = timed(clicks);

  const auto deadline = Clock::now() + 10s;
  while (events < expectedEvents && Clock::now() < deadline) {
    {
      std::unique_lock lock(mutex);
      woken.wait_for(lock, 50ms, [&] { return pending; });
      pending = false;
    }
    const std::vector<platform::HookEvent> batch = hooks.take();
    const double before = threadCpuMs();
    for (const platform::HookEvent& e : batch) recorder.handle(e);
    handleCpu += threadCpuMs() - before;
    if (!batch.empty()) {
      if (events == 0) first = batch.front().timeMs;
      last = batch.back().timeMs;
    }
    events += static_cast<int>(batch.size());
  }
  hooks.stop();
  for (const platform::HookEvent& e : hooks.take()) {
    recorder.handle(e);
    ++events;
  }
  const double processCpu = processCpuMs() - cpuBefore;
  const std::vector<std::string> lines = recorder.stop();

  Run run;
  run.events = events;
  run.keySendRate = 2 * kKeys / keySeconds;
  run.clickSendRate = 2 * kClicks / clickSeconds;
  run.sendRate = expectedEvents / (keySeconds + clickSeconds);
  run.recordRate = last > first ? events * 1000.0 / static_cast<double>(last - first) : 0;
  run.exact = events == expectedEvents && lines == expectedLines();
  run.handleCpuUsPerEvent = events ? handleCpu * 1000 / events : 0;
  run.processCpuUsPerEvent = events ? processCpu * 1000 / events : 0;
  return run;
}

}  // namespace

int main(int, char** argv) {
  if (const int status =
          bench::relaunchOnTestDesktop(argv, "bench_recorder", "types and clicks, so it ");
      status >= 0)
    return status;
  const bool quick = argv[1] && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 1 : 3;
  std::printf("bench_recorder: %d keys and %d clicks by xdotool (%d events), %d run(s)\n", kKeys,
              kClicks, 2 * kKeys + 2 * kClicks, runs);
  std::printf("%-4s %12s %12s %12s %16s %7s %6s %16s %16s\n", "run", "keys sent", "clicks sent",
              "all sent", "recorded", "events", "exact", "recorder CPU", "process CPU");
  std::printf("%-4s %12s %12s %12s %16s %7s %6s %16s %16s\n", "", "(ev/s)", "(ev/s)", "(ev/s)",
              "(ev/s)", "", "", "(per event)", "(per event)");
  bool allExact = true;
  for (int i = 0; i < runs; ++i) {
    const Run r = runOnce();
    allExact = allExact && r.exact;
    std::printf("%-4d %12.0f %12.0f %12.0f %16.0f %7d %6s %13.2f us %13.2f us\n", i + 1,
                r.keySendRate, r.clickSendRate, r.sendRate, r.recordRate, r.events,
                r.exact ? "yes" : "NO", r.handleCpuUsPerEvent, r.processCpuUsPerEvent);
  }
  return allExact ? 0 : 1;
}
