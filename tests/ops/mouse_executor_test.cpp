#include "ops/mouse_executor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/macro_settings.h"
#include "ops/event_log.h"
#include "platform/cp932.h"
#include "platform/sim/sim_input.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/virtual_clock.h"

namespace quillon::ops {
namespace {

using platform::MouseButton;
using platform::sim::SimInput;
using testing::joined;
using testing::Log;
using testing::RecordingClock;

// Events and pauses in one log: "@x,y" pointer placed, "L+"/"L-" left button
// down/up (R right, M middle, Back, Fwd), "Shift+"/"Ctrl-" keys, "wheel120",
// "W500" a pause of 500 ms.
std::string buttonName(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return "L";
    case MouseButton::Right:
      return "R";
    case MouseButton::Middle:
      return "M";
    case MouseButton::Back:
      return "Back";
    case MouseButton::Forward:
      return "Fwd";
  }
  return "?";
}

std::string keyName(int vk) {
  return vk == 0x10 ? "Shift" : vk == 0x11 ? "Ctrl" : "vk" + std::to_string(vk);
}

// The token of one input event, as the log above writes it.
std::string token(const SimInput::Event& event) {
  switch (event.kind) {
    case SimInput::Kind::Move:
      return "@" + std::to_string(event.x) + "," + std::to_string(event.y);
    case SimInput::Kind::ButtonDown:
      return buttonName(event.button) + "+";
    case SimInput::Kind::ButtonUp:
      return buttonName(event.button) + "-";
    case SimInput::Kind::Wheel:
      return "wheel" + std::to_string(event.value);
    case SimInput::Kind::KeyDown:
      return keyName(event.value) + "+";
    case SimInput::Kind::KeyUp:
      return keyName(event.value) + "-";
    case SimInput::Kind::Character:
      return "char";
  }
  return "?";
}

class MouseExecutorTest : public ::testing::Test {
 protected:
  MouseExecutorTest() {
    input.onEvent = [this](const SimInput::Event& event) { log.push_back(token(event)); };
    // The option defaults: 0.5 s from pointer to click, 0.1 s around Shift
    // and Ctrl, no click hold.
    settings.moveClickInterval = 50;
    settings.mouseInterval = 10;
    settings.clickLength = 0;
  }

  std::string act(const char* action, int x, int y, const char* relativeAction = "") {
    log.clear();
    mouse.act(cp932::sj(action), x, y, cp932::sj(relativeAction));
    return joined(log);
  }

  Log log;
  SimInput input;
  platform::sim::SimScreen screen;
  RecordingClock clock{log};
  model::MacroSettings settings;
  bool leftHanded = false;
  std::vector<int> draws;  // what the random source returns, in turn
  std::vector<std::pair<int, int>> drawRanges;
  MouseExecutor mouse{input, screen, clock, settings,
                      MouseOptions{[this] { return leftHanded; }, 500,
                                   [this](int low, int high) {
                                     drawRanges.push_back({low, high});
                                     if (draws.empty()) return -1;
                                     const int value = draws.front();
                                     draws.erase(draws.begin());
                                     return value;
                                   }}};
};

struct ActionCase {
  const char* action;
  std::string events;  // after the pointer is placed, paused for and placed again
};

constexpr const char* kPlaced = "@10,20 W500 @10,20";

TEST_F(MouseExecutorTest, EveryActionSendsItsSequence) {
  const std::vector<ActionCase> cases = {
      {"左ｸﾘｯｸ", "L+ L-"},
      {"右ｸﾘｯｸ", "R+ R-"},
      {"Ｗｸﾘｯｸ", "L+ L- W250 L+ L-"},
      {"RWｸﾘｯｸ", "R+ R- W250 R+ R-"},
      {"ﾄﾞﾗｯｸﾞ", "L+"},
      {"ﾄﾞﾛｯﾌﾟ", "L-"},
      {"右Drag", "R+"},
      {"右Drop", "R-"},
      {"ﾉﾝｸﾘｯｸ", ""},
      {"S+ｸﾘｯｸ", "Shift+ W100 L+ L- W100 Shift-"},
      {"S+Drag", "Shift+ W100 L+"},
      {"S+Drop", "L- W100 Shift-"},
      {"C+ｸﾘｯｸ", "Ctrl+ W100 L+ L- W100 Ctrl-"},
      {"C+Drag", "Ctrl+ W100 L+"},
      {"C+Drop", "L- W100 Ctrl-"},
      {"中ｸﾘｯｸ", "M+ M-"},
      {"MWｸﾘｯｸ", "M+ M- W250 M+ M-"},
      {"中Drag", "M+"},
      {"中Drop", "M-"},
      {"戻ｸﾘｯｸ", "Back+ Back-"},
      {"進ｸﾘｯｸ", "Fwd+ Fwd-"},
      // Tags that name no action only move the pointer.
      {"ﾃｽﾄ  ", ""},
      {"CSV   ", ""},
      {"左ｸﾘｯ", ""},
  };
  for (const auto& c : cases) {
    const std::string expected = c.events.empty() ? kPlaced : std::string(kPlaced) + " " + c.events;
    EXPECT_EQ(act(c.action, 10, 20), expected) << c.action;
  }
}

TEST_F(MouseExecutorTest, HeldModifierMovesPressTheKeyFirstAndLeaveItDown) {
  EXPECT_EQ(act("S+ﾉﾝｸﾘ", 10, 20), "Shift+ W100 @10,20 W500 @10,20");
  EXPECT_EQ(act("C+ﾉﾝｸﾘ", 10, 20), "Ctrl+ W100 @10,20 W500 @10,20");
  EXPECT_EQ(input.keys, (std::set<int>{0x10, 0x11}));
}

TEST_F(MouseExecutorTest, LeftHandedSwapsLeftAndRightOnly) {
  leftHanded = true;
  const std::vector<ActionCase> cases = {
      {"左ｸﾘｯｸ", "R+ R-"},
      {"右ｸﾘｯｸ", "L+ L-"},
      {"Ｗｸﾘｯｸ", "R+ R- W250 R+ R-"},
      {"右Drag", "L+"},
      {"ﾄﾞﾗｯｸﾞ", "R+"},
      {"S+ｸﾘｯｸ", "Shift+ W100 R+ R- W100 Shift-"},
      {"C+Drop", "R- W100 Ctrl-"},
      {"中ｸﾘｯｸ", "M+ M-"},
      {"戻ｸﾘｯｸ", "Back+ Back-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(act(c.action, 10, 20), std::string(kPlaced) + " " + c.events) << c.action;
  }
}

TEST_F(MouseExecutorTest, ClickLengthHoldsClicksButADoubleClickOnlyATenth) {
  settings.clickLength = 5;
  const std::vector<ActionCase> cases = {
      {"左ｸﾘｯｸ", "L+ W500 L-"},
      {"Ｗｸﾘｯｸ", "L+ W100 L- W250 L+ W100 L-"},
      {"S+ｸﾘｯｸ", "Shift+ W100 L+ W500 L- W100 Shift-"},
      {"進ｸﾘｯｸ", "Fwd+ W500 Fwd-"},
      {"ﾄﾞﾗｯｸﾞ", "L+"},
      {"ﾄﾞﾛｯﾌﾟ", "L-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(act(c.action, 10, 20), std::string(kPlaced) + " " + c.events) << c.action;
  }
}

TEST_F(MouseExecutorTest, IntervalsComeFromTheSettingsOfTheMoment) {
  settings.moveClickInterval = 0;
  settings.mouseInterval = 0;
  EXPECT_EQ(act("S+ｸﾘｯｸ", 10, 20), "@10,20 @10,20 Shift+ L+ L- Shift-");
  settings.moveClickInterval = 7;
  settings.mouseInterval = 99;
  EXPECT_EQ(act("C+Drag", 10, 20), "@10,20 W70 @10,20 Ctrl+ W990 L+");
}

TEST_F(MouseExecutorTest, DragAndDropPairLeavesTheButtonDownBetweenThem) {
  act("ﾄﾞﾗｯｸﾞ", 10, 20);
  EXPECT_EQ(input.buttons, std::set<MouseButton>{MouseButton::Left});
  EXPECT_EQ(act("ﾄﾞﾛｯﾌﾟ", 200, 300), "@200,300 W500 @200,300 L-");
  EXPECT_TRUE(input.buttons.empty());

  act("S+Drag", 10, 20);
  EXPECT_EQ(input.keys, std::set<int>{0x10});
  act("S+Drop", 200, 300);
  EXPECT_TRUE(input.buttons.empty());
  EXPECT_TRUE(input.keys.empty());
}

TEST_F(MouseExecutorTest, ReleasingAtTheEndLetsGoOfWhatIsStillHeld) {
  leftHanded = true;
  act("ﾄﾞﾗｯｸﾞ", 10, 20);
  act("中Drag", 10, 20);
  act("C+ﾉﾝｸﾘ", 10, 20);
  log.clear();
  mouse.releaseHeld();
  EXPECT_EQ(joined(log), "M- R- Ctrl-");
  EXPECT_TRUE(input.buttons.empty());
  EXPECT_TRUE(input.keys.empty());

  // Nothing is held after complete actions, so nothing is sent.
  act("左ｸﾘｯｸ", 10, 20);
  act("右Drag", 10, 20);
  act("右Drop", 10, 20);
  log.clear();
  mouse.releaseHeld();
  EXPECT_EQ(joined(log), "");
}

TEST_F(MouseExecutorTest, PointerPositionStandsForTheCurrentPointer) {
  screen.pointer = {300, 400};
  // The user moves the pointer during the interval; it is put back.
  clock.duringSleep = [this] { screen.pointer = {5, 5}; };
  EXPECT_EQ(act("左ｸﾘｯｸ", 9999, 9999), "W500 @300,400 L+ L-");
  clock.duringSleep = nullptr;

  // Only both at 9999 mean the pointer.
  EXPECT_EQ(act("ﾉﾝｸﾘｯｸ", 9999, 20), "@9999,20 W500 @9999,20");
}

TEST_F(MouseExecutorTest, RelativeMoveActsBesideThePointer) {
  struct Case {
    int x, y;
    const char* relativeAction;
    std::string events;
  };
  const std::vector<Case> cases = {
      {-20, 0, "Ｗｸﾘｯｸ", "@280,400 W500 @280,400 L+ L- W250 L+ L-"},
      {5, -7, "右ｸﾘｯｸ", "@305,393 W500 @305,393 R+ R-"},
      {0, 0, "", "@300,400 W500 @300,400"},
      {1, 1, "相　対", "@301,401 W500 @301,401"},
      // A held modifier is pressed before the move, as without the offset.
      {-20, 0, "S+ﾉﾝｸﾘ", "Shift+ W100 @280,400 W500 @280,400"},
      // (9999, 9999) is the pointer itself: no offset, and no action.
      {9999, 9999, "左ｸﾘｯｸ", "W500 @300,400"},
  };
  for (const auto& c : cases) {
    screen.pointer = {300, 400};
    EXPECT_EQ(act("相　対", c.x, c.y, c.relativeAction), c.events) << c.relativeAction;
  }
}

TEST_F(MouseExecutorTest, RandomCoordinatesReplaceThePointWithinTheBounds) {
  settings.randomCoordinates = true;
  settings.randomXLow = 100;
  settings.randomXHigh = 200;
  settings.randomYLow = 50;
  settings.randomYHigh = 20;  // stored the wrong way round
  screen.pointer = {300, 400};

  draws = {150, 33};
  EXPECT_EQ(act("左ｸﾘｯｸ", 10, 20), "W500 @150,33 L+ L-");
  EXPECT_EQ(drawRanges, (std::vector<std::pair<int, int>>{{100, 200}, {20, 50}}));

  // Neither the pointer position nor a relative move applies; a relative
  // step presses nothing.
  draws = {101, 21, 102, 22};
  EXPECT_EQ(act("ﾉﾝｸﾘｯｸ", 9999, 9999), "W500 @101,21");
  EXPECT_EQ(act("相　対", -20, 0, "左ｸﾘｯｸ"), "W500 @102,22");

  // The shift key of a held-modifier move still comes first.
  draws = {103, 23};
  EXPECT_EQ(act("S+ﾉﾝｸﾘ", 10, 20), "Shift+ W100 W500 @103,23");
}

TEST(MouseExecutorRandomTest, DefaultGeneratorStaysWithinInclusiveBounds) {
  SimInput input;
  platform::sim::SimScreen screen;
  platform::sim::VirtualClock clock;
  model::MacroSettings settings;
  settings.randomCoordinates = true;
  settings.randomXLow = 10;
  settings.randomXHigh = 12;
  settings.randomYLow = 7;
  settings.randomYHigh = 7;
  MouseExecutor mouse{input, screen, clock, settings};

  std::set<int> xs;
  for (int i = 0; i < 300; ++i) {
    mouse.act(cp932::sj("ﾉﾝｸﾘｯｸ"), 500, 500);
    EXPECT_EQ(input.pointer.second, 7);
    xs.insert(input.pointer.first);
  }
  EXPECT_EQ(xs, (std::set<int>{10, 11, 12}));
}

TEST_F(MouseExecutorTest, WheelTurnsByTheParameterAmount) {
  struct Case {
    int x, y;
    std::string amount;
    std::string events;
  };
  const std::vector<Case> cases = {
      {10, 20, "120", "@10,20 W500 wheel120"},
      {10, 20, "-240", "@10,20 W500 wheel-240"},
      {10, 20, "60", "@10,20 W500 wheel60"},
      // X or Y 0, or the pointer's 9999 pair: where the pointer is.
      {0, 55, "120", "W500 wheel120"},
      {10, 0, "-120", "W500 wheel-120"},
      {9999, 9999, "120", "W500 wheel120"},
      // Not an integer: a turn by 0, which turns nothing.
      {10, 20, "abc", "@10,20 W500"},
      {10, 20, "12x", "@10,20 W500"},
      {10, 20, "", ""},
  };
  for (const auto& c : cases) {
    log.clear();
    mouse.turnWheel(c.x, c.y, c.amount);
    EXPECT_EQ(joined(log), c.events) << c.amount;
  }
}

TEST_F(MouseExecutorTest, StepsRunTheirKind) {
  screen.pointer = {300, 400};
  model::StepColumns step;
  step.x = -20;
  step.y = 0;
  step.parameter = cp932::sj("右ｸﾘｯｸ");
  log.clear();
  mouse.runStep(cp932::sj("相　対"), step);
  EXPECT_EQ(joined(log), "@280,400 W500 @280,400 R+ R-");

  step.x = 10;
  step.y = 20;
  step.parameter = "-120";
  log.clear();
  mouse.runStep(cp932::sj("MWheel"), step);
  EXPECT_EQ(joined(log), "@10,20 W500 wheel-120");

  // The parameter of a click is key text for the player, not an action here.
  step.parameter = cp932::sj("右ｸﾘｯｸ");
  log.clear();
  mouse.runStep(cp932::sj("ﾉﾝｸﾘｯｸ"), step);
  EXPECT_EQ(joined(log), kPlaced);
}

}  // namespace
}  // namespace quillon::ops
