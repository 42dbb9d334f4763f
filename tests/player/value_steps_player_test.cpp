// Value steps played by the real player: the serial number that ends the
// Repeat list, and the input box that holds the running list while it is open.
#include "ops/executor_registry.h"
#include "ops/mouse_executor.h"
#include "ops/text_paste.h"
#include "ops/value_steps.h"
#include "player_fixture.h"

namespace quillon::player::testing {
namespace {

class ValueStepsPlayerTest : public PlayerTest {
 protected:
  ValueStepsPlayerTest() {
    ops::registerValueSteps(registry, steps);
    executors.onExecute = [this](std::string_view tag, ops::StepContext& context) {
      return registry.execute(tag, context);
    };
  }

  ops::TextPaste paste{desk.clipboard, keys, desk.clock, settings()};
  ops::MouseExecutor mouse{desk.input, desk.screen, desk.clock, settings()};
  ops::ExecutorRegistry registry{mouse, paste, &substituter};
  ops::ValueSteps steps{ops::ValueStepServices{desk.clipboard,
                                               files,
                                               desk.clock,
                                               desk.prompter,
                                               variables,
                                               keys,
                                               paste,
                                               settings(),
                                               &substituter,
                                               {},
                                               [this] { view.bringMainWindowToFront(); }}};
};

TEST_F(ValueStepsPlayerTest, CountingDownBelowZeroEndsTheRepeatListInThatPass) {
  doc().repeatCount = "10";
  add(ListKind::Repeat, Line{.tag = "連　番", .parameter = "10,1,3,d,$n$"});
  add(ListKind::Repeat, Line{.tag = "定　義", .parameter = "$seen$,$seen$ $n$"});
  add(ListKind::End, Line{.tag = "定　義", .parameter = "$end$,reached"});
  variables.set("$seen$", "");

  player->start();
  ASSERT_TRUE(runToIdle());

  EXPECT_EQ(variables.find("$seen$")->value, " 10 7 4 1");
  EXPECT_EQ(variables.find("$end$")->value, "reached");
  int serialSteps = 0;
  for (const auto& call : executors.calls) serialSteps += call.tag == sj("連　番");
  EXPECT_EQ(serialSteps, 5);  // the fifth pass ends at its first step
}

TEST_F(ValueStepsPlayerTest, InputBoxHoldsTheListUntilItIsAnswered) {
  add(ListKind::Begin, Line{.tag = "入　力", .parameter = sj("名前は?")});
  add(ListKind::Begin, Line{.delay = 1, .tag = "定　義", .parameter = "$after$,!CLIP!"});
  std::size_t callsWhileOpen = 0;
  bool hotKeyWhileOpen = true;
  desk.prompter.whileOpen = [&] {
    desk.clock.advance(30s);  // the event loop runs on while the box is open
    callsWhileOpen = executors.calls.size();
    hotKeyWhileOpen = view.hotKeyEnabled;
  };
  desk.prompter.inputAnswers = {sj("山田")};

  player->start();
  ASSERT_TRUE(runToIdle());

  EXPECT_EQ(callsWhileOpen, 1u);  // only the input box itself
  EXPECT_FALSE(hotKeyWhileOpen);
  EXPECT_TRUE(view.hotKeyEnabled);
  EXPECT_EQ(view.broughtToFront, 1);
  EXPECT_EQ(desk.prompter.inputs.at(0).prompt, sj("名前は?"));
  EXPECT_EQ(variables.find("$after$")->value, sj("山田"));
}

}  // namespace
}  // namespace quillon::player::testing
