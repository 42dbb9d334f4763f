#pragma once
// The program's timers: Qt timers on the GUI thread's event loop.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/timers.h"

namespace quillon::platform {

// Timers are precise Qt timers (millisecond accuracy) owned by the thread that
// creates them, which must run a Qt event loop. Monotonic time counts from
// the construction of this object.
class QtTimers : public Timers {
 public:
  QtTimers();
  std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
  Milliseconds monotonicNow() const override;
  LocalDateTime localNow() const override;
  void sleepFor(Milliseconds duration) override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace quillon::platform
