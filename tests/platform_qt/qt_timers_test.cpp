#include "platform/qt/qt_timers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

namespace quillon::platform {
namespace {

using namespace std::chrono_literals;

// A real event loop; every test ends it itself, a guard ends a stuck one.
class QtTimersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    app = new QCoreApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
  }

  // Runs the event loop until quit() or the guard; false when the guard ended it.
  bool runLoop() {
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      guardFired = true;
      QCoreApplication::quit();
    });
    guard.start(10'000);
    QCoreApplication::exec();
    return !guardFired;
  }

  static inline QCoreApplication* app = nullptr;
  QtTimers timers;
};

TEST_F(QtTimersTest, TimerFiresRepeatedlyUntilStoppedAndRestartsWithANewInterval) {
  int ticks = 0;
  std::vector<Milliseconds> intervals;
  std::unique_ptr<Timer> timer;
  timer = timers.createTimer([&] {
    ++ticks;
    intervals.push_back(timer->interval());
    if (ticks == 2) timer->start(3ms);  // restart from inside the tick, as the player does
    if (ticks == 4) {
      timer->stop();
      QCoreApplication::quit();
    }
  });
  EXPECT_FALSE(timer->active());
  timer->start(1ms);
  EXPECT_TRUE(timer->active());
  ASSERT_TRUE(runLoop());
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(intervals, (std::vector<Milliseconds>{1ms, 1ms, 3ms, 3ms}));
  EXPECT_FALSE(timer->active());
  EXPECT_EQ(timer->interval(), 3ms);
}

TEST_F(QtTimersTest, TimerMayDestroyItselfInItsTickAndStopsFiring) {
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  timer = timers.createTimer([&] {
    ++ticks;
    timer.reset();
    // Give a wrongly surviving timer room to fire again before the loop ends.
    QTimer::singleShot(30, [] { QCoreApplication::quit(); });
  });
  timer->start(1ms);
  ASSERT_TRUE(runLoop());
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer, nullptr);
}

TEST_F(QtTimersTest, NegativeIntervalCountsAsZero) {
  int ticks = 0;
  auto timer = timers.createTimer([&] {
    if (++ticks == 3) QCoreApplication::quit();
  });
  timer->start(-5ms);
  EXPECT_EQ(timer->interval(), 0ms);
  ASSERT_TRUE(runLoop());
  EXPECT_EQ(ticks, 3);
}

TEST_F(QtTimersTest, SleepBlocksForAtLeastTheDurationOnTheMonotonicClock) {
  const Milliseconds before = timers.monotonicNow();
  timers.sleepFor(20ms);
  EXPECT_GE(timers.monotonicNow() - before, 20ms);
  timers.sleepFor(-1ms);  // returns at once
}

TEST_F(QtTimersTest, LocalTimeIsACalendarDateTime) {
  const LocalDateTime t = timers.localNow();
  EXPECT_GE(t.year, 2024);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59);
  EXPECT_TRUE(t.second >= 0 && t.second <= 59 && t.millisecond >= 0 && t.millisecond <= 999);
  EXPECT_TRUE(t.dayOfWeek >= 0 && t.dayOfWeek <= 6);
}

}  // namespace
}  // namespace quillon::platform
