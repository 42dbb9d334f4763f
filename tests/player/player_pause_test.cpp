// Holding the running list: pause and resume, conditions and their time-out,
// the message box step, and the timers of the time of day.
#include "player/message_box_step.h"
#include "player_fixture.h"

namespace quillon::player::testing {
namespace {

using Answer = platform::MessageBoxAnswer;

TEST_F(PlayerTest, PauseHoldsTheListAndResumeWaitsForTheRestOfTheDelay) {
  struct Case {
    bool byButton;
    bool tenths;
    int delay;
    Milliseconds afterResume;
  };
  // Paused 3.5 s into the delay, with 3 elapsed seconds counted.
  const std::vector<Case> cases = {
      {true, false, 10, 9000ms},  // (10 - 3 + 2) s
      {false, false, 10, 9000ms},
      {false, true, 50, 4900ms},  // the hot key goes through the interval rule: 49 tenths
      {true, true, 50, 49000ms},  // the button counts whole seconds
  };
  for (const Case& c : cases) {
    settings().intervalInTenths = c.tenths;
    doc().begin = {Line{.delay = c.delay}.in(ListKind::Begin)};
    executors.calls.clear();
    view.captions.clear();
    player->start();
    desk.clock.advance(3500ms);
    EXPECT_EQ(player->elapsedSeconds(), 3);
    c.byButton ? player->pauseButton() : player->pauseHotKey();
    EXPECT_TRUE(player->held());
    EXPECT_FALSE(view.applicationIconOn);
    EXPECT_TRUE(view.pauseShowsResume);

    const std::size_t captionsWhenPaused = view.captions.size();
    desk.clock.advance(2h);
    EXPECT_TRUE(executors.calls.empty());
    EXPECT_EQ(view.captions.size(), captionsWhenPaused);  // the elapsed clock stands still

    const Milliseconds resumed = now();
    c.byButton ? player->pauseButton() : player->pauseHotKey();
    EXPECT_FALSE(player->held());
    EXPECT_TRUE(view.applicationIconOn);
    ASSERT_TRUE(runToIdle());
    ASSERT_EQ(executors.calls.size(), 1u);
    EXPECT_EQ(executors.calls[0].at - resumed, c.afterResume) << c.byButton << c.tenths;
  }
}

TEST_F(PlayerTest, ElapsedCaptionCountsDownTheDelay) {
  struct Case {
    bool tenths;
    int delay;
    std::vector<std::string> captions;
  };
  const std::vector<Case> cases = {
      {false, 3, {sj("3/3(秒) - test.stv"), sj("2/3(秒) - test.stv")}},
      {true, 25, {sj("25/25(/10秒) - test.stv"), sj("15/25(/10秒) - test.stv")}},
  };
  for (const Case& c : cases) {
    settings().intervalInTenths = c.tenths;
    doc().begin = {Line{.delay = c.delay}.in(ListKind::Begin)};
    view.captions.clear();
    player->start();
    ASSERT_TRUE(runToIdle());
    ASSERT_GE(view.captions.size(), c.captions.size() + 1);
    const std::vector<std::string> first(view.captions.begin(),
                                         view.captions.begin() + std::ssize(c.captions));
    EXPECT_EQ(first, c.captions);
    EXPECT_EQ(view.captions.back(), "test.stv - Quillon Tessaly");
  }
}

TEST_F(PlayerTest, ConditionHoldsTheLineUntilDecidedThenRunsOrSkips) {
  struct Case {
    char code;
    bool windowFirst;  // the window exists before the condition starts
    bool runs;
  };
  const std::vector<Case> cases = {
      {'0', false, true},  // waits for the window
      {'2', true, false},  // skip when it is shown
      {'2', false, true},
  };
  for (const Case& c : cases) {
    desk.windows.windows.clear();
    if (c.windowFirst) desk.windows.add("Monthly Report", "Viewer");
    doc().begin = {Line{.parameter = "go",
                        .conditionFlag = 1,
                        .conditionCode = c.code,
                        .conditionParameter = "Report"}
                       .in(ListKind::Begin),
                   Line{.parameter = "next"}.in(ListKind::Begin)};
    executors.calls.clear();
    player->start();
    desk.clock.advance(1min);
    if (c.code == '0') {
      EXPECT_TRUE(player->conditionRunning());
      EXPECT_TRUE(executors.calls.empty());
      desk.windows.add("Monthly Report", "Viewer");
    }
    ASSERT_TRUE(runToIdle());
    std::vector<std::string> ran;
    for (const auto& call : executors.calls) ran.push_back(call.parameter);
    const std::vector<std::string> expected =
        c.runs ? std::vector<std::string>{"go", "next"} : std::vector<std::string>{"next"};
    EXPECT_EQ(ran, expected) << c.code;
    EXPECT_FALSE(player->conditionRunning());
  }
  EXPECT_NE(logText().find(sj("[1,1] 条件判断'次のｳｨﾝﾄﾞｳが表示されるまで待機'を開始")),
            std::string::npos);
}

TEST_F(PlayerTest, ConditionTimeOutRunsTheStepWithTheErrorCode) {
  add(ListKind::Begin,
      Line{.conditionFlag = 1, .conditionCode = '0', .conditionParameter = "Never", .timeout = 5});
  player->start();
  ASSERT_TRUE(runToIdle());
  ASSERT_EQ(executors.calls.size(), 1u);
  EXPECT_EQ(executors.calls[0].at, 10ms + 5s + 12ms);  // released as a condition releases
  const ops::THensu* code = variables.find("!ERROR_CODE!");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->value, "ERROR_TIMEOUT");
  EXPECT_NE(logText().find("!ERROR_CODE!=ERROR_TIMEOUT "), std::string::npos);
}

TEST_F(PlayerTest, ResumingDuringAConditionAbandonsItAndRunsTheStep) {
  add(ListKind::Begin,
      Line{.conditionFlag = 1, .conditionCode = '0', .conditionParameter = "Never"});
  player->start();
  desk.clock.advance(10min);
  EXPECT_TRUE(player->held());
  EXPECT_TRUE(executors.calls.empty());

  const Milliseconds resumed = now();
  player->pauseButton();
  EXPECT_FALSE(player->conditionRunning());
  ASSERT_TRUE(runToIdle());
  ASSERT_EQ(executors.calls.size(), 1u);
  EXPECT_EQ(executors.calls[0].at - resumed, 2s);  // (0 - 0 + 2) s
  EXPECT_NE(logText().find(sj("機能'左ｸﾘｯｸ'を実行")), std::string::npos);
}

TEST_F(PlayerTest, MessageBoxStepOutcomes) {
  struct Case {
    std::string parameter;  // UTF-8
    std::optional<Answer> answer;
    Milliseconds openFor;
    std::vector<std::string> ran;  // steps after the box
    int closed;
    bool autoClosed;
  };
  const std::vector<Case> cases = {
      {"hello", Answer::Ok, 0ms, {"r2", "e1"}, 0, false},
      {"hello,0", Answer::Abort, 0ms, {}, 0, false},
      {"hello,1", Answer::Abort, 0ms, {"e1"}, 0, false},
      {"hello,2", Answer::Abort, 0ms, {}, 1, false},
      {"hello,1,3", Answer::Abort, 5s, {"r2", "e1"}, 0, true},  // closed after 3 s
      {"hello,1,2", Answer::Abort, 5s, {"e1"}, 0, false},       // 2 s is no auto close
  };
  for (const Case& c : cases) {
    doc().begin.clear();
    doc().repeat = {Line{.tag = "MsgBox", .parameter = sj(c.parameter)}.in(ListKind::Repeat),
                    Line{.parameter = "r2"}.in(ListKind::Repeat)};
    doc().end = {Line{.parameter = "e1"}.in(ListKind::End)};
    executors.calls.clear();
    view.closed = 0;
    desk.prompter.answers = {*c.answer};
    desk.prompter.closeRequests = 0;
    desk.prompter.whileOpen = [&] {
      EXPECT_TRUE(player->dialogOpen());
      EXPECT_TRUE(player->held());
      EXPECT_FALSE(view.hotKeyEnabled);
      desk.clock.advance(c.openFor);
      EXPECT_TRUE(executors.calls.empty());  // the held list does not tick meanwhile
    };
    player->start();
    ASSERT_TRUE(runToIdle());
    std::vector<std::string> ran;
    for (const auto& call : executors.calls) ran.push_back(call.parameter);
    EXPECT_EQ(ran, c.ran) << c.parameter;
    EXPECT_EQ(view.closed, c.closed) << c.parameter;
    EXPECT_EQ(desk.prompter.closeRequests, c.autoClosed ? 1 : 0) << c.parameter;
    EXPECT_TRUE(view.hotKeyEnabled);
    EXPECT_FALSE(player->dialogOpen());
  }
  desk.prompter.whileOpen = nullptr;
}

TEST(MessageBoxStepFields, DefaultsAndGivenValues) {
  const std::string none = sj("指定なし");
  MessageBoxStep plain = readMessageBoxStep("Hi", nullptr, "daily");
  EXPECT_EQ(plain.request.text, "Hi");
  EXPECT_EQ(plain.request.caption, "daily");
  EXPECT_EQ(plain.request.buttons, platform::MessageBoxRequest::Buttons::OkAbort);
  EXPECT_FALSE(plain.request.left.has_value());
  EXPECT_EQ(plain.abortAction, AbortAction::Stop);
  EXPECT_EQ(plain.seconds, 0);

  MessageBoxStep full =
      readMessageBoxStep("Hi,2,10,15,25,1," + sj("題名") + ",clRed,FFFFFF", nullptr, "daily");
  EXPECT_EQ(full.abortAction, AbortAction::StopAndClose);
  EXPECT_EQ(full.seconds, 10);
  EXPECT_EQ(full.request.left, 15);
  EXPECT_EQ(full.request.top, 25);
  EXPECT_EQ(full.request.buttons, platform::MessageBoxRequest::Buttons::Ok);
  EXPECT_EQ(full.request.caption, sj("題名"));
  EXPECT_EQ(full.request.boxColour, "clRed");
  EXPECT_EQ(full.request.textColour, "FFFFFF");

  MessageBoxStep unset = readMessageBoxStep(
      "Hi,0,0," + none + "," + none + ",2," + none + "," + none + "," + none, nullptr, "daily");
  EXPECT_FALSE(unset.request.left.has_value());
  EXPECT_FALSE(unset.request.top.has_value());
  EXPECT_EQ(unset.request.buttons, platform::MessageBoxRequest::Buttons::Abort);
  EXPECT_EQ(unset.request.caption, "daily");
  EXPECT_TRUE(unset.request.boxColour.empty());

  EXPECT_EQ(defaultMessageBoxCaption("/home/u/macros/daily.run.stv"), "daily.run");
  EXPECT_EQ(defaultMessageBoxCaption(""), "");
}

TEST_F(PlayerTest, StartAndStopTimesFireOnceInTheirMinute) {
  struct Case {
    platform::LocalDateTime from;
    int runs;
  };
  // Start set to 9:05; the run itself takes 10 ms.
  const std::vector<Case> cases = {
      {{2024, 5, 1, 9, 4, 58}, 1}, {{2024, 5, 1, 9, 49, 58}, 0},  // "9:50" is not "9:5"
  };
  settings().startTimer = true;
  settings().startHour = 9;
  settings().startMinute = 5;
  add(ListKind::Begin, Line{});
  for (const Case& c : cases) {
    desk.clock.setLocalStart(c.from);
    executors.calls.clear();
    desk.clock.advance(3min);
    EXPECT_EQ(executors.calls.size(), static_cast<std::size_t>(c.runs));
  }
}

TEST_F(PlayerTest, StopTimeStopsOrFinishesWithTheEndList) {
  struct Case {
    bool runEnd;
    bool closeAtEnd;
    std::vector<std::string> ran;
    int closed;
  };
  const std::vector<Case> cases = {
      {false, false, {}, 0},
      {false, true, {}, 1},
      {true, false, {"e1"}, 0},
  };
  settings().stopTimer = true;
  settings().stopHour = 9;
  settings().stopMinute = 5;
  doc().repeat = {Line{.delay = 3600, .parameter = "r1"}.in(ListKind::Repeat)};
  doc().end = {Line{.parameter = "e1"}.in(ListKind::End)};
  for (const Case& c : cases) {
    settings().runEndAtStop = c.runEnd;
    settings().stopAllAtStop = !c.runEnd;
    settings().closeAtEnd = c.closeAtEnd;
    desk.clock.setLocalStart({2024, 5, 1, 9, 4, 30});
    executors.calls.clear();
    view.closed = 0;
    player->start();
    ASSERT_TRUE(runToIdle(10min));
    EXPECT_EQ(desk.clock.localNow().minute, 5);
    std::vector<std::string> ran;
    for (const auto& call : executors.calls) ran.push_back(call.parameter);
    EXPECT_EQ(ran, c.ran);
    desk.clock.advance(1s);
    EXPECT_EQ(view.closed, c.closed);
  }
}

TEST_F(PlayerTest, StartAtLaunchPlaysOnce) {
  add(ListKind::Begin, Line{});
  player->armStartAtLaunch();
  desk.clock.advance(100ms);
  EXPECT_TRUE(player->playing());
  ASSERT_TRUE(runToIdle());
  desk.clock.advance(1min);
  EXPECT_EQ(executors.calls.size(), 1u);
}

}  // namespace
}  // namespace quillon::player::testing
