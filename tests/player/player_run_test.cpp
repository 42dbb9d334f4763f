// The course of a run: passes of the Repeat list, the dispatch of kinds, play
// from a line, step play, the repeat count and lines that cannot be played.
#include "player_fixture.h"

namespace quillon::player::testing {
namespace {

using Input = platform::sim::SimInput;

TEST_F(PlayerTest, RepeatListRunsCountTimesWithPassShiftsKeyRepeatsAndTitles) {
  doc().repeatCount = "3";
  add(ListKind::Repeat,
      Line{.parameter = "{TAB}", .x = 100, .y = 50, .repeatKey = 'R', .xStep = 10, .yStep = -5});
  add(ListKind::Repeat, Line{.tag = "ｷｰOnly", .parameter = "x"});
  add(ListKind::End, Line{.tag = "文字列", .parameter = "end"});

  player->start();
  ASSERT_TRUE(runToIdle());

  std::vector<std::pair<int, int>> points;
  std::vector<int> passes;
  for (const auto& call : executors.calls) {
    if (call.list != ListKind::Repeat) continue;
    points.emplace_back(call.x, call.y);
    passes.push_back(call.pass);
  }
  EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{100, 50}, {110, 45}, {120, 40}}));
  EXPECT_EQ(passes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(keys.sent, (std::vector<std::string>{"{TAB}", "x", "{TAB}", "{TAB}", "x", "{TAB}",
                                                 "{TAB}", "{TAB}", "x"}));
  EXPECT_EQ(keys.intervalMs, 300);  // key interval 3 tenths
  EXPECT_EQ(executors.calls.back().tag, sj("文字列"));
  EXPECT_EQ(
      view.titlesWith(sj("回目")),
      (std::vector<std::string>{
          sj("[2,1] 14%完了/1回目 - Quillon Tessaly"), sj("[2,2] 28%完了/1回目 - Quillon Tessaly"),
          sj("[2,1] 42%完了/2回目 - Quillon Tessaly"), sj("[2,2] 57%完了/2回目 - Quillon Tessaly"),
          sj("[2,1] 71%完了/3回目 - Quillon Tessaly"),
          sj("[2,2] 85%完了/3回目 - Quillon Tessaly")}));
  EXPECT_EQ(view.panels[2], "");  // emptied at the end
  EXPECT_NE(logText().find("test.stv [3,1] " + sj("機能'文字列'を実行")), std::string::npos);
}

// Each case plays one line and looks at what ran and what was typed.
TEST_F(PlayerTest, DispatchFollowsTheKindRules) {
  struct Case {
    std::string tag;
    std::string parameter;
    ListKind list;
    bool executed;
    bool toMouse;
    std::vector<std::string> typed;
  };
  const std::vector<Case> cases = {
      {"左ｸﾘｯｸ", "abc", ListKind::Begin, true, false, {"abc"}},
      {"XYZ123", "abc", ListKind::Begin, true, false, {"abc"}},  // unknown tag: a mouse step
      {"相　対", sj("左ｸﾘｯｸ"), ListKind::Begin, true, false, {}},
      {"ｷｰOnly", "abc", ListKind::End, false, false, {"abc"}},
      {"ﾗﾍﾞﾙ  ", "here", ListKind::Begin, false, false, {}},
      {"ﾘﾓｰﾄ  ", "host", ListKind::Begin, false, false, {}},
      {"複合化", "abc", ListKind::Begin, false, false, {}},
      {"ｱｸﾃｨﾌﾞ", "", ListKind::Begin, false, false, {}},
      {"ｱｸﾃｨﾌﾞ", "Notes", ListKind::Begin, true, false, {}},
      {"Ｆｺﾋﾟｰ", "", ListKind::Repeat, false, false, {}},
      {"MWheel", "", ListKind::Begin, false, false, {}},
      {"MWheel", "-120", ListKind::Begin, true, false, {}},
      {"音　量", "20", ListKind::Begin, true, false, {}},
      {"音　量", "21", ListKind::Begin, false, false, {}},
      {"音　量", "loud", ListKind::Begin, false, false, {}},
      {"調　整", "0,0,800,600", ListKind::Begin, true, false, {}},
      {"文字列", "abc", ListKind::Begin, true, false, {}},
      {"CSV   ", "a.csv", ListKind::Begin, true, true, {"a.csv"}},
      {"Column", "a.txt", ListKind::End, true, true, {"a.txt"}},
      {"CSV   ", "a.csv", ListKind::Repeat, true, false, {}},
      {"連　番", "1,2", ListKind::Begin, false, false, {}},
      {"変　数", "1,2", ListKind::Repeat, true, false, {}},
  };
  for (const Case& c : cases) {
    doc() = model::MacroDocument{};
    doc().path = "/macros/test.stv";
    doc().settings.stepInterval = 0;
    add(c.list, Line{.tag = c.tag, .parameter = c.parameter});
    executors.calls.clear();
    keys.sent.clear();
    player->start();
    ASSERT_TRUE(runToIdle()) << c.tag;
    ASSERT_EQ(executors.calls.size(), c.executed ? 1u : 0u) << c.tag << " " << c.parameter;
    if (c.executed) {
      EXPECT_EQ(executors.calls[0].toMouseExecutor, c.toMouse) << c.tag;
    }
    EXPECT_EQ(keys.sent, c.typed) << c.tag << " " << c.parameter;
  }
}

TEST_F(PlayerTest, JumpsAndLinksMoveThePlayerThroughFlowControl) {
  struct Case {
    std::string name;
    std::function<void()> build;
    std::vector<std::string> ran;
  };
  model::MacroDocument sub;
  sub.path = "/macros/sub.stv";
  sub.begin = {Line{.parameter = "s1"}.in(ListKind::Begin)};
  documents.library[sub.path] = sub;
  files.store(sub.path, "");
  const std::vector<Case> cases = {
      {"jump to the End list",
       [&] {
         add(ListKind::Begin, Line{.parameter = "b1"});
         add(ListKind::Begin, Line{.tag = "ｼﾞｬﾝﾌﾟ", .parameter = "3,1"});
         add(ListKind::Repeat, Line{.parameter = "r1"});
         add(ListKind::End, Line{.parameter = "e1"});
       },
       {"b1", "e1"}},
      {"link and return inside the Begin list",
       [&] {
         add(ListKind::Begin, Line{.parameter = "b1"});
         add(ListKind::Begin, Line{.tag = "連携Ｃ", .parameter = sub.path});
         add(ListKind::Begin, Line{.parameter = "b3"});
       },
       {"b1", "s1", "b3"}},
      {"link as the last Repeat line returns to the next pass",
       [&] {
         doc().repeatCount = "2";
         add(ListKind::Repeat, Line{.parameter = "r1"});
         add(ListKind::Repeat, Line{.tag = "連携Ｃ", .parameter = sub.path});
         add(ListKind::End, Line{.parameter = "e1"});
       },
       {"r1", "s1", "r1", "s1", "e1"}},
  };
  for (const Case& c : cases) {
    doc() = model::MacroDocument{};
    doc().path = "/macros/test.stv";
    doc().settings.stepInterval = 0;
    c.build();
    documents.library[doc().path] = doc();
    files.store(doc().path, "");
    executors.calls.clear();
    player->start();
    ASSERT_TRUE(runToIdle()) << c.name;
    std::vector<std::string> ran;
    for (const auto& call : executors.calls) ran.push_back(call.parameter);
    EXPECT_EQ(ran, c.ran) << c.name;
    EXPECT_FALSE(player->flow().hasReturnPoint()) << c.name;
  }
  EXPECT_EQ(executors.calls[2].pass, 1);  // the second r1 ran in pass 2
}

TEST_F(PlayerTest, EnterMarkerPressesTheKeypadEnterInsteadOfTyping) {
  add(ListKind::Begin, Line{.parameter = "{ENTER!}"});
  player->start();
  ASSERT_TRUE(runToIdle());
  EXPECT_TRUE(keys.sent.empty());
  ASSERT_GE(desk.input.events.size(), 2u);
  EXPECT_EQ(desk.input.events[0], Input::keyDownEvent(0x0D, true));
  EXPECT_EQ(desk.input.events[1], Input::keyUpEvent(0x0D, true));
}

TEST_F(PlayerTest, PlaceholdersAreSubstitutedWhenThePlayerMovesOntoTheLine) {
  variables.set("$who$", "first");
  add(ListKind::Begin, Line{.tag = "ｷｰOnly", .parameter = "set"});
  add(ListKind::Begin, Line{.tag = "ｷｰOnly", .parameter = "$who$!CR!"});
  player->start();
  variables.set("$who$", "second");  // line 2 is read after line 1 has run
  ASSERT_TRUE(runToIdle());
  EXPECT_EQ(keys.sent, (std::vector<std::string>{"set", "second\r\n"}));
}

TEST_F(PlayerTest, StartMakesTheMacroFolderTheWorkingFolder) {
  files.folders.insert("/macros");
  add(ListKind::Begin, Line{.tag = "ｷｰOnly"});
  player->start();
  EXPECT_EQ(files.currentFolder, "/macros");
  ASSERT_TRUE(runToIdle());
}

TEST_F(PlayerTest, PlayFromLineStartsThereWithItsPassAndProgress) {
  doc().repeatCount = "5";
  add(ListKind::Begin, Line{});
  add(ListKind::Repeat, Line{.x = 7});
  add(ListKind::Repeat, Line{.x = 100, .xStep = 10});
  struct Case {
    std::optional<int> pass;
    int x;           // of the first step run
    int repeatRuns;  // Repeat steps until the End list
    std::string firstTitle;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 100, 9, sj("[2,2] 27%完了/1回目 - Quillon Tessaly")},
      {1, 100, 9, sj("[2,2] 27%完了/1回目 - Quillon Tessaly")},
      {3, 120, 5, sj("[2,2] 27%完了/3回目 - Quillon Tessaly")},
  };
  for (const Case& c : cases) {
    executors.calls.clear();
    view.titles.clear();
    select(ListKind::Repeat, 1);
    if (c.pass) {
      player->playFromSelected(c.pass);
    } else {
      player->playFromLine();
    }
    ASSERT_TRUE(runToIdle());
    ASSERT_FALSE(executors.calls.empty());
    EXPECT_EQ(executors.calls[0].x, c.x);
    EXPECT_EQ(executors.calls.size(), static_cast<std::size_t>(c.repeatRuns));
    EXPECT_EQ(view.titlesWith(sj("回目"))[0], c.firstTitle);
  }
}

TEST_F(PlayerTest, StepPlayRunsOneLineAndWalksTheSelectionThroughTheLists) {
  add(ListKind::Begin, Line{.parameter = "b1"});
  add(ListKind::Begin, Line{.parameter = "b2"});
  add(ListKind::Repeat, Line{.parameter = "r1", .x = 5, .repeatKey = 'R', .xStep = 10});
  add(ListKind::End, Line{.parameter = "e1"});
  select(ListKind::Begin, 0);

  std::vector<RecordingView::Selection> walked;
  for (int i = 0; i < 4; ++i) {
    player->stepPlay();
    ASSERT_TRUE(runToIdle());
    walked.push_back({view.active, view.selected});
  }
  EXPECT_EQ(
      walked,
      (std::vector<RecordingView::Selection>{
          {ListKind::Begin, 1}, {ListKind::Repeat, 0}, {ListKind::End, 0}, {ListKind::End, 0}}));
  std::vector<std::string> ran;
  for (const auto& call : executors.calls) {
    ran.push_back(call.parameter);
    EXPECT_TRUE(call.stepPlay);
    EXPECT_EQ(call.pass, 0);
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"b1", "b2", "r1", "e1"}));
  EXPECT_EQ(executors.calls[2].x, 5);
  EXPECT_EQ(keys.sent, ran);  // "R" sends once in step play
  EXPECT_TRUE(logText().empty());
  EXPECT_EQ(view.titles.back(), "test.stv - Quillon Tessaly");
  EXPECT_FALSE(player->playing());
}

TEST_F(PlayerTest, RepeatCountIsCheckedAtStart) {
  add(ListKind::Repeat, Line{});
  struct Case {
    std::string count;
    std::string countAfter;
    int runs;
    std::string message;  // empty: no message
  };
  const std::vector<Case> cases = {
      {"2", "2", 2, ""},
      {"0", "1", 1, ""},
      {"-3", "1", 1, ""},
      {"abc", "abc", 0, sj("'abc' は整数ではありません")},
      {"", "", 0, sj("' は整数ではありません").insert(0, "'")},
  };
  for (const Case& c : cases) {
    doc().repeatCount = c.count;
    executors.calls.clear();
    desk.prompter.messages.clear();
    player->start();
    EXPECT_EQ(player->playing(), c.runs > 0) << c.count;
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(doc().repeatCount, c.countAfter);
    EXPECT_EQ(executors.calls.size(), static_cast<std::size_t>(c.runs)) << c.count;
    if (c.message.empty()) {
      EXPECT_TRUE(desk.prompter.messages.empty()) << c.count;
    } else {
      ASSERT_EQ(desk.prompter.messages.size(), 1u) << c.count;
      EXPECT_EQ(desk.prompter.messages[0].text, c.message);
      EXPECT_TRUE(desk.prompter.messages[0].warning);
    }
  }
}

TEST_F(PlayerTest, RepeatCountPromptReplacesTheCountWithANonNegativeInteger) {
  settings().askRepeatCount = true;
  doc().repeatCount = "4";
  add(ListKind::Repeat, Line{});
  struct Case {
    std::optional<std::string> reply;
    std::string countAfter;
    int saves;
  };
  const std::vector<Case> cases = {
      {"2", "2", 1}, {std::nullopt, "2", 0}, {"-1", "2", 0}, {"x", "2", 0}, {"0", "1", 1}};
  for (const Case& c : cases) {
    desk.prompter.inputAnswers = {c.reply};
    desk.prompter.whileOpen = [&] {
      EXPECT_FALSE(view.hotKeyEnabled);
      EXPECT_TRUE(player->dialogOpen());
    };
    documents.saves = 0;
    player->start();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(doc().repeatCount, c.countAfter) << c.reply.value_or("cancel");
    EXPECT_EQ(documents.saves, c.saves);
    EXPECT_TRUE(view.hotKeyEnabled);
  }
  ASSERT_FALSE(desk.prompter.inputs.empty());
  EXPECT_EQ(desk.prompter.inputs[0].caption, sj("繰り返し回数の設定"));
  EXPECT_EQ(desk.prompter.inputs[0].prompt, sj("回数を設定して下さい"));
  EXPECT_EQ(desk.prompter.inputs[0].initial, "4");
}

TEST_F(PlayerTest, LineThatCannotBePlayedStopsTheRunWithAMessageNamingIt) {
  struct Case {
    ListKind list;
    std::size_t offset;  // of the spoilt column
    int ran;             // steps run before
    std::string message;
  };
  const std::vector<Case> cases = {
      {ListKind::Begin, 0, 0, sj("1.最初の処理の1行目の遅延時間が数値ではありません。")},
      {ListKind::Repeat, 5, 1, sj("2.繰り返し処理の2行目のX座標が数値ではありません。")},
      {ListKind::End, 10, 1, sj("3.最後の処理の2行目のY座標が数値ではありません。")},
  };
  for (const Case& c : cases) {
    doc().begin.clear();
    doc().repeat.clear();
    doc().end.clear();
    std::string bad = Line{}.in(c.list);
    bad.replace(c.offset, 4, "1 2x");
    if (c.list == ListKind::Begin) {
      doc().begin = {bad};
    } else {
      add(c.list, Line{});
      doc().list(c.list).push_back(bad);
    }
    executors.calls.clear();
    desk.prompter.messages.clear();
    player->start();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(executors.calls.size(), static_cast<std::size_t>(c.ran));
    ASSERT_EQ(desk.prompter.messages.size(), 1u);
    EXPECT_EQ(desk.prompter.messages[0].text.find(c.message), 0u);
    EXPECT_NE(logText().find(c.message), std::string::npos);
    EXPECT_EQ(view.selections.back().list, c.list);
    EXPECT_TRUE(view.startEnabled);
    desk.clock.advance(1h);  // nothing is left armed
    EXPECT_EQ(executors.calls.size(), static_cast<std::size_t>(c.ran));
  }
}

TEST_F(PlayerTest, StopReleasesButtonsAndKeysAndDisarmsEverything) {
  add(ListKind::Begin, Line{.delay = 60});
  player->start();
  desk.clock.advance(5s);
  player->stop();
  EXPECT_FALSE(player->playing());
  EXPECT_EQ(desk.input.events,
            (std::vector<Input::Event>{Input::buttonUpEvent(platform::MouseButton::Left),
                                       Input::keyUpEvent(0x10), Input::keyUpEvent(0x11)}));
  EXPECT_EQ(view.restored, 1);
  EXPECT_EQ(view.titles.back(), "test.stv - Quillon Tessaly");
  desk.clock.advance(1h);
  EXPECT_TRUE(executors.calls.empty());
}

TEST_F(PlayerTest, DebugModeFollowsTheRunningLine) {
  player->toggleDebugMode();
  add(ListKind::Begin, Line{});
  add(ListKind::Repeat, Line{});
  add(ListKind::Repeat, Line{});
  player->start();
  ASSERT_TRUE(runToIdle());
  EXPECT_EQ(view.selections,
            (std::vector<RecordingView::Selection>{
                {ListKind::Begin, 0}, {ListKind::Repeat, 0}, {ListKind::Repeat, 1}}));
  EXPECT_EQ(view.panels[1], "2,2");
}

}  // namespace
}  // namespace quillon::player::testing
