// How late the player's timers fire on a real Qt event loop: a timer is armed
// with an interval, re-armed from its own tick (as the player arms each
// line's delay), and the delay past the interval is measured on the steady
// clock. Prints median, 99th percentile and worst lateness in milliseconds.
//   bench_qt_timers           1,000 firings of 10 ms, 60 of 1 s
//   bench_qt_timers --quick   100 and 5, for a smoke run
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/qt/qt_timers.h"

namespace {

using Clock = std::chrono::steady_clock;
using quillon::platform::Milliseconds;

// Lateness of `firings` consecutive armings of `interval`, in milliseconds.
std::vector<double> measure(quillon::platform::QtTimers& timers, Milliseconds interval,
                            int firings) {
  std::vector<double> lateness;
  lateness.reserve(static_cast<std::size_t>(firings));
  Clock::time_point armedAt;
  std::unique_ptr<quillon::platform::Timer> timer;
  timer = timers.createTimer([&] {
    const auto late = Clock::now() - armedAt - interval;
    lateness.push_back(std::chrono::duration<double, std::milli>(late).count());
    if (static_cast<int>(lateness.size()) == firings) {
      timer->stop();
      QCoreApplication::quit();
      return;
    }
    armedAt = Clock::now();
    timer->start(interval);
  });
  armedAt = Clock::now();
  timer->start(interval);
  QCoreApplication::exec();
  return lateness;
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void report(const char* label, const std::vector<double>& lateness) {
  std::printf("%-12s %5zu firings  median %7.3f ms  p99 %7.3f ms  worst %7.3f ms\n", label,
              lateness.size(), percentile(lateness, 0.5), percentile(lateness, 0.99),
              *std::max_element(lateness.begin(), lateness.end()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  for (int i = 1; i < argc; ++i) quick = quick || std::strcmp(argv[i], "--quick") == 0;
  QCoreApplication app(argc, argv);
  quillon::platform::QtTimers timers;

  std::printf("Lateness of precise Qt timers re-armed from their own tick%s\n",
              quick ? " (quick run)" : "");
  report("10 ms timer", measure(timers, Milliseconds{10}, quick ? 100 : 1000));
  report("1 s timer", measure(timers, Milliseconds{1000}, quick ? 5 : 60));
  return 0;
}
