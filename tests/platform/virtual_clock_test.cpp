#include "platform/sim/virtual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace quillon::platform::sim {
namespace {

using namespace std::chrono_literals;

// A clock and a log of firings as "name@ms".
class VirtualClockTest : public ::testing::Test {
 protected:
  std::unique_ptr<Timer> timer(const std::string& name, std::function<void()> extra = {}) {
    return clock.createTimer([this, name, extra] {
      log.push_back(name + "@" + std::to_string(clock.monotonicNow().count()));
      if (extra) extra();
    });
  }

  VirtualClock clock;
  std::vector<std::string> log;
};

TEST_F(VirtualClockTest, FiresInDueOrderWithTiesInScheduleOrder) {
  auto a = timer("A");
  auto b = timer("B");
  auto c = timer("C");
  a->start(30ms);
  b->start(10ms);
  c->start(10ms);
  clock.advance(30ms);
  // At 30 A was scheduled first (at 0); B and C were rescheduled at 20.
  EXPECT_EQ(log,
            (std::vector<std::string>{"B@10", "C@10", "B@20", "C@20", "A@30", "B@30", "C@30"}));
  EXPECT_EQ(clock.firings(), 7u);
  EXPECT_EQ(clock.monotonicNow(), 30ms);
}

TEST_F(VirtualClockTest, PeriodicTimerRefiresAndRestartBeginsANewPeriod) {
  auto t = timer("T");
  t->start(100ms);
  clock.advance(250ms);
  EXPECT_EQ(log, (std::vector<std::string>{"T@100", "T@200"}));
  t->start(100ms);  // restart at 250: the firing due at 300 is gone
  clock.advance(99ms);
  EXPECT_EQ(log.size(), 2u);
  clock.advance(1ms);
  EXPECT_EQ(log.back(), "T@350");
  EXPECT_TRUE(t->active());
  EXPECT_EQ(t->interval(), 100ms);
  t->stop();
  EXPECT_FALSE(t->active());
  EXPECT_EQ(t->interval(), 100ms);
  clock.advance(1000ms);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(VirtualClockTest, CallbackStopsItselfAndAnotherTimerDueAtTheSameInstant) {
  std::unique_ptr<Timer> a, b;
  a = timer("A", [&] {
    a->stop();
    b->stop();
  });
  b = timer("B");
  a->start(10ms);
  b->start(10ms);
  clock.advance(100ms);
  EXPECT_EQ(log, (std::vector<std::string>{"A@10"}));
  EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(VirtualClockTest, CallbackDestroysItselfAndAnotherTimer) {
  std::unique_ptr<Timer> a, b;
  int after = 0;
  a = timer("A", [&] {
    a.reset();
    b.reset();
    ++after;  // the callback's captures must outlive its own timer
  });
  b = timer("B");
  a->start(10ms);
  b->start(10ms);
  clock.advance(100ms);
  EXPECT_EQ(log, (std::vector<std::string>{"A@10"}));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(clock.activeTimers(), 0);
  EXPECT_EQ(clock.nextDue(), std::nullopt);

  // Slots of destroyed timers are reused without reviving their old schedule.
  auto c = timer("C");
  c->start(5ms);
  clock.advance(5ms);
  EXPECT_EQ(log.back(), "C@105");
}

TEST_F(VirtualClockTest, TimerCreatedWithZeroIntervalFiresAfterThoseAlreadyDue) {
  std::unique_ptr<Timer> created;
  auto a = timer("A", [&] {
    if (created) return;
    created = timer("C", [&] { created->stop(); });
    created->start(0ms);
  });
  auto b = timer("B");
  a->start(10ms);
  b->start(10ms);
  clock.advance(10ms);
  EXPECT_EQ(log, (std::vector<std::string>{"A@10", "B@10", "C@10"}));
}

TEST_F(VirtualClockTest, SleepForMovesTimeWithoutFiringAndDueTimersFireLate) {
  std::unique_ptr<Timer> a;
  bool slept = false;
  a = timer("A", [&] {
    if (!slept) clock.sleepFor(50ms);
    slept = true;
  });
  auto b = timer("B");
  a->start(100ms);
  b->start(120ms);
  clock.advance(200ms);
  // B fell due during A's sleep; A's next firing was set before it slept.
  EXPECT_EQ(log, (std::vector<std::string>{"A@100", "B@150", "A@200"}));
  EXPECT_EQ(clock.slept(), 50ms);

  b->stop();
  clock.sleepFor(1000ms);
  clock.sleepFor(-5ms);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(clock.monotonicNow(), 1200ms);
  EXPECT_EQ(clock.nextDue(), 1200ms);  // overdue: fires at the current time
  clock.advance(0ms);
  EXPECT_EQ(log.back(), "A@1200");
}

TEST_F(VirtualClockTest, CallbackMayDriveTheClockLikeANestedEventLoop) {
  std::unique_ptr<Timer> dialog;
  dialog = timer("D", [&] {
    dialog->stop();
    clock.advance(250ms);  // a modal dialog open for a while
  });
  auto ticker = timer("T");
  dialog->start(1000ms);
  ticker->start(100ms);
  clock.advance(1000ms);
  log.erase(log.begin(), log.begin() + 9);  // T@100 .. T@900
  // D was scheduled at 0, before T's firing at 1000; T goes on inside D.
  EXPECT_EQ(log, (std::vector<std::string>{"D@1000", "T@1000", "T@1100", "T@1200"}));
  EXPECT_EQ(clock.monotonicNow(), 1250ms);
}

TEST_F(VirtualClockTest, RunUntilStopsForThePredicateIdlenessOrTheLimit) {
  std::unique_ptr<Timer> t;
  int ticks = 0;
  t = timer("T", [&] {
    if (++ticks == 3) t->stop();
  });
  t->start(100ms);
  EXPECT_TRUE(clock.runUntilIdle(10'000ms));
  EXPECT_EQ(clock.monotonicNow(), 300ms);
  EXPECT_TRUE(clock.runUntilIdle(10'000ms));  // already idle: time stays
  EXPECT_EQ(clock.monotonicNow(), 300ms);

  t->start(100ms);
  EXPECT_TRUE(clock.runUntil([&] { return ticks == 5; }, 10'000ms));
  EXPECT_EQ(clock.monotonicNow(), 500ms);
  EXPECT_FALSE(clock.runUntil([] { return false; }, 250ms));
  EXPECT_EQ(clock.monotonicNow(), 750ms);
  EXPECT_FALSE(clock.runUntilIdle(1000ms));
  EXPECT_EQ(clock.monotonicNow(), 1750ms);
  EXPECT_EQ(ticks, 17);
}

TEST_F(VirtualClockTest, RunawayTimersThrowInsteadOfHanging) {
  auto zero = timer("Z");
  zero->start(0ms);
  clock.setFiringLimits({.perCall = 0, .perInstant = 1000});
  EXPECT_THROW(clock.advance(10ms), RunawayTimers);
  EXPECT_EQ(clock.firings(), 1000u);
  zero->stop();
  clock.advance(10ms);
  EXPECT_EQ(clock.monotonicNow(), 10ms);

  auto fast = timer("F");
  fast->start(1ms);
  clock.setFiringLimits({.perCall = 50, .perInstant = 0});
  EXPECT_THROW(clock.runUntil([] { return false; }, 1000ms), RunawayTimers);
  EXPECT_EQ(clock.firings(), 1050u);
  EXPECT_EQ(clock.nextDue(), 61ms);  // the schedule survives the throw
}

TEST_F(VirtualClockTest, TimersOutliveTheirClockSafely) {
  auto other = std::make_unique<VirtualClock>();
  auto t = other->createTimer([] {});
  t->start(10ms);
  other.reset();
  EXPECT_FALSE(t->active());
  t->start(10ms);
  t->stop();
  t.reset();
}

TEST_F(VirtualClockTest, AMillionFiringsAmongManyTimersAreAllDelivered) {
  std::vector<std::unique_ptr<Timer>> timers;
  for (int i = 0; i < 3000; ++i) {
    timers.push_back(clock.createTimer([] {}));
    timers.back()->start(std::chrono::milliseconds(50 + i % 97));
  }
  clock.runUntil([&] { return clock.firings() >= 1'000'000; }, 10'000'000ms);
  EXPECT_EQ(clock.firings(), 1'000'000u);
}

struct Rollover {
  LocalDateTime start;
  Milliseconds after;
  LocalDateTime expected;
};

TEST(VirtualClockCalendar, LocalTimeRollsOverDaysMonthsAndYears) {
  const std::vector<Rollover> cases = {
      {{2023, 5, 10, 23, 59, 59, 999}, 1ms, {2023, 5, 11, 0, 0, 0, 0, 4}},
      {{2023, 1, 31, 23, 0, 0, 0}, 1h, {2023, 2, 1, 0, 0, 0, 0, 3}},
      {{2024, 2, 28, 12, 0, 0, 0}, 24h, {2024, 2, 29, 12, 0, 0, 0, 4}},
      {{2023, 2, 28, 12, 0, 0, 0}, 24h, {2023, 3, 1, 12, 0, 0, 0, 3}},
      {{2100, 2, 28, 0, 0, 0, 0}, 24h, {2100, 3, 1, 0, 0, 0, 0, 1}},
      {{2000, 2, 28, 0, 0, 0, 0}, 24h, {2000, 2, 29, 0, 0, 0, 0, 2}},
      {{2023, 12, 31, 23, 59, 59, 500}, 500ms, {2024, 1, 1, 0, 0, 0, 0, 1}},
      {{2023, 4, 30, 9, 5, 0, 0}, 36h + 61s + 7ms, {2023, 5, 1, 21, 6, 1, 7, 1}},
  };
  for (const Rollover& c : cases) {
    VirtualClock clock;
    clock.sleepFor(12345ms);  // the start is taken at the current time, not at 0
    clock.setLocalStart(c.start);
    clock.advance(c.after);
    const LocalDateTime now = clock.localNow();
    const LocalDateTime& e = c.expected;
    SCOPED_TRACE(std::to_string(c.start.year) + "-" + std::to_string(c.start.month) + "-" +
                 std::to_string(c.start.day));
    EXPECT_EQ((std::vector<int>{now.year, now.month, now.day, now.hour, now.minute, now.second,
                                now.millisecond, now.dayOfWeek}),
              (std::vector<int>{e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond,
                                e.dayOfWeek}));
  }
}

TEST(VirtualClockCalendar, RefusesDateTimesThatDoNotExist) {
  VirtualClock clock;
  const LocalDateTime start = clock.localNow();
  EXPECT_EQ(start.year, 2001);
  EXPECT_EQ(start.dayOfWeek, 1);
  for (const LocalDateTime& bad : std::vector<LocalDateTime>{{2023, 2, 29, 0, 0, 0, 0},
                                                             {2023, 13, 1, 0, 0, 0, 0},
                                                             {2023, 0, 1, 0, 0, 0, 0},
                                                             {2023, 4, 31, 0, 0, 0, 0},
                                                             {2023, 1, 1, 24, 0, 0, 0},
                                                             {2023, 1, 1, 0, 60, 0, 0},
                                                             {2023, 1, 1, 0, 0, 0, 1000}}) {
    EXPECT_THROW(clock.setLocalStart(bad), std::invalid_argument);
  }
  EXPECT_EQ(clock.localNow().year, 2001);  // unchanged by the refusals
}

}  // namespace
}  // namespace quillon::platform::sim
