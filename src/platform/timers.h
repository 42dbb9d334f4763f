#pragma once
#include <chrono>
#include <functional>
#include <memory>

namespace quillon::platform {

using Milliseconds = std::chrono::milliseconds;

// Local calendar time, as the time-of-day rules and the daily log need it.
struct LocalDateTime {
  int year = 0;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59
  int millisecond = 0;
  int dayOfWeek = 0;  // 0 = Sunday
};

// A periodic timer like a GUI timer component: once started it fires every
// interval until stopped; starting it again restarts the period.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void start(Milliseconds interval) = 0;
  virtual void stop() = 0;
  virtual bool active() const = 0;
  virtual Milliseconds interval() const = 0;
};

// Timers and clocks. In the program they run on the GUI event loop; in tests a
// virtual clock advances instantly.
class Timers {
 public:
  virtual ~Timers() = default;
  // A stopped timer that calls `onTick` on every firing. Destroying the timer
  // stops it.
  virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTick) = 0;
  // Monotonic time, for response times and elapsed intervals.
  virtual Milliseconds monotonicNow() const = 0;
  // Local wall-clock time.
  virtual LocalDateTime localNow() const = 0;
  // Blocks the caller for a short timing of its own (mouse and key
  // intervals). No timer fires during it.
  virtual void sleepFor(Milliseconds duration) = 0;
};

}  // namespace quillon::platform
