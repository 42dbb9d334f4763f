// When the list timers fire: the interval rule, the jitter, random delays and
// the 10 ms passages through empty lists and commented-out lines.
#include "player_fixture.h"

namespace quillon::player::testing {
namespace {

TEST(IntervalRule, ScalesDelaysAndNeverGivesZero) {
  struct Case {
    int delay;
    bool tenths;
    int speedRate;
    int ms;
  };
  const std::vector<Case> cases = {
      {3, true, 100, 300},
      {3, true, 200, 150},
      {3, true, 50, 600},
      {3, false, 100, 3000},
      {0, false, 100, 10},
      {0, true, 50, 10},
      {1, true, 160, 62},   // 62.5 rounds to the even 62
      {3, true, 160, 188},  // 187.5 rounds to the even 188
      {7, false, 300, 2333},
      {-4, false, 100, 10},
      {2, false, 0, 2000},  // no rate: unscaled
      {9999, false, 50, 19'998'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaledIntervalMs(c.delay, c.tenths, c.speedRate), c.ms)
        << c.delay << (c.tenths ? " tenths" : " s") << " at " << c.speedRate << "%";
  }
}

// One Begin line: it runs when its delay has passed (the jitter starts at 0).
TEST_F(PlayerTest, FirstLineRunsAfterItsScaledDelay) {
  struct Case {
    int delay;
    bool tenths;
    int speedRate;
    Milliseconds at;
  };
  const std::vector<Case> cases = {
      {3, true, 100, 300ms},   {3, true, 200, 150ms},  {3, true, 50, 600ms}, {0, false, 100, 10ms},
      {2, false, 100, 2000ms}, {3600, false, 100, 1h},  // an hour-long wait costs nothing in
                                                        // virtual time
  };
  for (const Case& c : cases) {
    doc().begin = {Line{.delay = c.delay}.in(ListKind::Begin)};
    settings().intervalInTenths = c.tenths;
    settings().speedRate = c.speedRate;
    executors.calls.clear();
    const Milliseconds started = now();
    player->start();
    ASSERT_TRUE(runToIdle());
    ASSERT_EQ(executors.calls.size(), 1u);
    EXPECT_EQ(executors.calls[0].at - started, c.at) << c.delay << " at " << c.speedRate << "%";
  }
}

TEST_F(PlayerTest, JitterAlternatesBetweenZeroAndSevenFromEveryStart) {
  for (int i = 0; i < 5; ++i) add(ListKind::Begin, Line{});
  for (int run = 0; run < 2; ++run) {
    executors.calls.clear();
    const Milliseconds started = now();
    player->start();
    ASSERT_TRUE(runToIdle());
    std::vector<long> gaps;
    Milliseconds previous = started;
    for (const auto& call : executors.calls) {
      gaps.push_back((call.at - previous).count());
      previous = call.at;
    }
    EXPECT_EQ(gaps, (std::vector<long>{10, 10, 17, 10, 17})) << "run " << run;
  }
}

TEST_F(PlayerTest, RandomDelayDrawsFromTheRangeAndBecomesTheLinesDelay) {
  std::vector<int> asked;
  int next = 0;
  deps.randomUpTo = [&](int n) {
    asked.push_back(n);
    return next++ % (n + 1);
  };
  player = std::make_unique<Player>(deps);
  settings().randomInterval = true;
  settings().randomIntervalLow = 2;
  settings().randomIntervalHigh = 4;
  for (int i = 0; i < 3; ++i) add(ListKind::Begin, Line{.delay = 9000});

  player->start();
  EXPECT_EQ(player->currentStep().delay, 2);
  ASSERT_TRUE(runToIdle());
  ASSERT_EQ(executors.calls.size(), 3u);
  EXPECT_EQ(executors.calls[0].at, 2000ms);
  EXPECT_EQ(executors.calls[1].at, 2000ms + 3000ms);
  EXPECT_EQ(executors.calls[2].at, 5000ms + 4000ms + 7ms);
  EXPECT_EQ(asked, (std::vector<int>(asked.size(), 2)));
}

TEST_F(PlayerTest, AllEmptyMacroPassesThreeListsInThirtyMillisecondsAndFinishes) {
  settings().closeAtEnd = true;
  player->start();
  EXPECT_TRUE(player->playing());
  EXPECT_EQ(view.titles.back(), sj("0%完了 - Quillon Tessaly"));
  ASSERT_TRUE(runToIdle());

  EXPECT_EQ(now(), 30ms);
  EXPECT_TRUE(executors.calls.empty());
  EXPECT_TRUE(logText().empty());
  // Finish: buttons and keys up, window back, captions, tray idle, results written.
  using Input = platform::sim::SimInput;
  EXPECT_EQ(desk.input.events,
            (std::vector<Input::Event>{Input::buttonUpEvent(platform::MouseButton::Left),
                                       Input::keyUpEvent(0x10), Input::keyUpEvent(0x11)}));
  EXPECT_EQ(view.restored, 1);
  EXPECT_TRUE(view.startEnabled);
  EXPECT_FALSE(view.stopEnabled);
  EXPECT_EQ(view.caption(), "test.stv - Quillon Tessaly");
  EXPECT_EQ(view.titles.back(), "test.stv - Quillon Tessaly");
  EXPECT_EQ(view.trayIcons.back(), TrayIcon::Idle);
  EXPECT_EQ(executors.releases, 1);
  // The program closes 100 ms later.
  EXPECT_EQ(view.closed, 0);
  desk.clock.advance(100ms);
  EXPECT_EQ(view.closed, 1);
}

TEST_F(PlayerTest, CommentedOutLinesAreNotRunNorLoggedButCountInTheProgress) {
  add(ListKind::Begin, Line{.delay = 500, .parameter = "skipped", .commentOut = 1});
  add(ListKind::Begin, Line{.delay = 0, .parameter = "run"});
  add(ListKind::Begin, Line{.delay = 500, .conditionFlag = 1, .commentOut = 1});

  player->start();
  ASSERT_TRUE(runToIdle());
  ASSERT_EQ(executors.calls.size(), 1u);
  EXPECT_EQ(executors.calls[0].parameter, "run");
  EXPECT_EQ(executors.calls[0].at, 20ms);  // the commented line took 10 ms, not 500 s
  EXPECT_EQ(now(), 20ms + 17ms + 10ms + 10ms);
  EXPECT_EQ(keys.sent, (std::vector<std::string>{"run"}));
  EXPECT_EQ(logText().find(sj("を開始")), std::string::npos);
  EXPECT_EQ(view.titlesWith(sj("%完了 - ")),
            (std::vector<std::string>{
                sj("0%完了 - Quillon Tessaly"), sj("[1,1] 33%完了 - Quillon Tessaly"),
                sj("[1,2] 66%完了 - Quillon Tessaly"), sj("[1,3] 100%完了 - Quillon Tessaly"),
                sj("100%完了 - Quillon Tessaly")}));
}

TEST_F(PlayerTest, StepIntervalSleepsAfterEveryExecutedStep) {
  settings().stepInterval = 25;  // hundredths
  add(ListKind::Begin, Line{});
  add(ListKind::Begin, Line{});
  player->start();
  ASSERT_TRUE(runToIdle());
  ASSERT_EQ(executors.calls.size(), 2u);
  EXPECT_EQ(executors.calls[1].at - executors.calls[0].at, 250ms + 10ms);
  EXPECT_EQ(desk.clock.slept(), 500ms);
}

}  // namespace
}  // namespace quillon::player::testing
