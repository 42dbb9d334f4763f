#include "ops/executor_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/macro_settings.h"
#include "ops/step_rig.h"
#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_input.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/virtual_clock.h"
#include "support/comma_expander.h"

namespace quillon::ops {
namespace {

using platform::MouseButton;
using Kind = platform::sim::SimInput::Kind;

class ExecutorRegistryTest : public ::testing::Test {
 protected:
  ExecutorRegistryTest() {
    settings.moveClickInterval = 0;
    step.x = 10;
    step.y = 20;
  }

  StepOutcome run(const char* tag, bool toMouseExecutor = false) {
    input.events.clear();
    step.kindTag = cp932::sj(tag);
    StepContext context{step, model::ListKind::Begin, 0, false, player, toMouseExecutor};
    return registry.execute(step.kindTag, context);
  }

  bool pointerMoved() const {
    return !input.events.empty() && input.events.front().kind == Kind::Move;
  }

  platform::sim::SimInput input;
  platform::sim::SimScreen screen;
  platform::sim::VirtualClock clock;
  platform::sim::SimClipboard clipboard;
  model::MacroSettings settings;
  testing::RecordingKeys keys;
  model::testing::CommaExpander expander;
  MouseExecutor mouse{input, screen, clock, settings};
  TextPaste paste{clipboard, keys, clock, settings};
  ExecutorRegistry registry{mouse, paste, &expander};
  testing::RecordingPlayer player;
  model::StepColumns step;
};

TEST_F(ExecutorRegistryTest, MouseKindsAndUnknownTagsGoToTheMouseExecutor) {
  for (const char* tag : {"左ｸﾘｯｸ", "進ｸﾘｯｸ", "相　対", "ﾃｽﾄ  ", "ﾘﾓｰﾄ", "      "}) {
    EXPECT_EQ(run(tag), StepOutcome::Continue) << tag;
    EXPECT_TRUE(pointerMoved()) << tag;
  }
  step.parameter = "120";
  run("MWheel");
  EXPECT_EQ(input.events.back(), (platform::sim::SimInput::Event{Kind::Wheel, 0, 0, {}, 120}));
}

TEST_F(ExecutorRegistryTest, KindsWithoutAnExecutorDoNothingYet) {
  step.parameter = "abc";
  for (const char* tag : {"起　動", "Ｆｺﾋﾟｰ", "CSV   ", "画認識", "変　数"}) {
    EXPECT_EQ(run(tag), StepOutcome::Continue) << tag;
    EXPECT_TRUE(input.events.empty()) << tag;
  }
  EXPECT_FALSE(clipboard.content.has_value());
  EXPECT_TRUE(keys.sentWithIntervals.empty());
}

TEST_F(ExecutorRegistryTest, ThePlayerCanHandAnyTagToTheMouseExecutor) {
  run("CSV   ", /*toMouseExecutor=*/true);
  EXPECT_EQ(input.events, (std::vector<platform::sim::SimInput::Event>{{Kind::Move, 10, 20},
                                                                       {Kind::Move, 10, 20}}));
}

TEST_F(ExecutorRegistryTest, RegisteredHandlersRunWithTheContextAndDecideTheOutcome) {
  std::vector<std::string> seen;
  registry.add(cp932::sj("ｼﾞｬﾝﾌﾟ"), [&](StepContext& context) {
    seen.push_back(context.step.parameter);
    return StepOutcome::EndTick;
  });
  step.parameter = "2,3";
  EXPECT_EQ(run("ｼﾞｬﾝﾌﾟ"), StepOutcome::EndTick);
  EXPECT_EQ(seen, std::vector<std::string>{"2,3"});

  // A later registration replaces the mouse executor for that tag.
  registry.add(cp932::sj("左ｸﾘｯｸ"), [&](StepContext&) { return StepOutcome::Continue; });
  run("左ｸﾘｯｸ");
  EXPECT_TRUE(input.events.empty());
}

TEST_F(ExecutorRegistryTest, TextPasteStepPastesOrOnlyFillsTheClipboard) {
  struct Case {
    std::string parameter;
    std::string clipboard;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"abc", "abc", {"^v/100"}},
      {"abc,s", "abc", {}},
      {"abc,S", "abc", {}},
      {",s", "", {}},
      {"a,s,c", "a", {}},
      {"a,b", "a,b", {"^v/100"}},
      {"a,sx", "a,sx", {"^v/100"}},
      {"", "", {"^v/100"}},
      // Fields are expanded after the split: the comma stays in field 0.
      {"x!COMMA!y,s", "x,y", {}},
      {cp932::sj("日本,s"), cp932::sj("日本"), {}},
  };
  for (const auto& c : cases) {
    clipboard.content.reset();
    keys.sentWithIntervals.clear();
    step.parameter = c.parameter;
    EXPECT_EQ(run("文字列"), StepOutcome::Continue);
    EXPECT_EQ(clipboard.content, c.clipboard) << c.parameter;
    EXPECT_EQ(keys.sentWithIntervals, c.keys) << c.parameter;
    EXPECT_TRUE(input.events.empty());
  }

  // A clipboard that cannot be written pastes nothing.
  clipboard.failWrites = true;
  keys.sentWithIntervals.clear();
  step.parameter = "abc";
  run("文字列");
  EXPECT_TRUE(keys.sentWithIntervals.empty());
}

TEST_F(ExecutorRegistryTest, EndOfPlayReleasesHeldDragsAndRunsTheRegisteredReleases) {
  int released = 0;
  registry.addReleaseAtEndOfPlay([&] { ++released; });
  run("中Drag");
  run("C+Drag");
  registry.releaseAtEndOfPlay();
  EXPECT_TRUE(input.buttons.empty());
  EXPECT_TRUE(input.keys.empty());
  EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace quillon::ops
