#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <stdexcept>
#include <vector>

#include "platform/timers.h"

namespace quillon::platform::sim {

// Thrown when timers keep firing without end, so that a runaway test fails
// instead of hanging.
class RunawayTimers : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Timers on a virtual clock that moves only when a test drives it, so a macro
// with hour-long waits plays in milliseconds.
//
// Monotonic time starts at 0. The local date-time starts at
// 2001-01-01 00:00:00.000 (a Monday) unless set, and advances with it.
//
// Driving: advance(), runUntil() and runUntilIdle() fire due timers in order of
// due time, ties in the order they were scheduled, moving the time to each
// firing. A periodic timer's next firing is scheduled one interval after the
// firing, before its callback runs; the callback may then stop, restart or
// destroy any timer (itself included), create timers, call sleepFor(), or
// drive the clock again (as a nested event loop does). Time never goes back:
// a timer that fell due during a sleepFor() fires late, at the current time.
class VirtualClock : public Timers {
 public:
  // Limits on firings that guard against runaway timers; a limit of 0 is off.
  struct FiringLimits {
    std::uint64_t perCall = 50'000'000;  // in one advance/runUntil/runUntilIdle
    std::uint64_t perInstant = 100'000;  // without the time moving on
  };

  VirtualClock();
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
  Milliseconds monotonicNow() const override { return now_; }
  LocalDateTime localNow() const override;
  // Moves the time on without firing anything. Negative durations count as 0.
  void sleepFor(Milliseconds duration) override;

  // Makes the local date-time `start` at the current monotonic time. Its
  // dayOfWeek is ignored (computed). Throws std::invalid_argument for a date
  // or time that does not exist.
  void setLocalStart(const LocalDateTime& start);

  // Fires every timer due up to now + duration, then leaves the time there
  // (or later, when callbacks slept past it).
  void advance(Milliseconds duration);
  // Fires timers until `done` holds (checked first and after every firing) or
  // `limit` has passed. True when it stopped for `done`.
  bool runUntil(const std::function<bool()>& done, Milliseconds limit);
  // As runUntil, stopping when no timer is active.
  bool runUntilIdle(Milliseconds limit);

  // Firings so far, over the clock's life.
  std::uint64_t firings() const { return firings_; }
  // Total time passed in sleepFor().
  Milliseconds slept() const { return slept_; }
  // Timers started and not stopped.
  int activeTimers() const { return active_; }
  // When the next timer falls due; nullopt when none is active.
  std::optional<Milliseconds> nextDue();

  void setFiringLimits(FiringLimits limits) { limits_ = limits; }

 private:
  class VirtualTimer;
  friend class VirtualTimer;

  struct Slot {
    VirtualTimer* timer = nullptr;  // null when the slot is free
    std::uint64_t generation = 0;   // bumped whenever its schedule changes
  };
  struct Due {
    std::int64_t at;
    std::uint64_t sequence;
    std::uint64_t generation;
    std::uint32_t slot;
    bool operator>(const Due& o) const { return at != o.at ? at > o.at : sequence > o.sequence; }
  };

  std::uint32_t attach(VirtualTimer* timer);
  void detach(std::uint32_t slot);
  void schedule(std::uint32_t slot, Milliseconds at);
  void unschedule(std::uint32_t slot);
  // Drops cancelled entries from the top of the queue.
  void skipStale();
  // Fires the earliest timer due at or before `until`; false when none is.
  bool fireNext(Milliseconds until, std::uint64_t& firedThisCall);

  Milliseconds now_{0};
  Milliseconds slept_{0};
  std::int64_t localBaseMs_ = 0;  // local time since 1970-01-01, at monoBase_
  Milliseconds monoBase_{0};
  std::uint64_t sequence_ = 0;
  std::uint64_t firings_ = 0;
  std::uint64_t firedAtInstant_ = 0;
  Milliseconds instant_{-1};
  int active_ = 0;
  FiringLimits limits_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> queue_;
};

}  // namespace quillon::platform::sim
