// Mouse actions of the mouse executor through the XTest input, as a window of
// the test sees them: which button, where, with which modifiers.
#include <gtest/gtest.h>
// The core's headers before Xlib's (e2e_support.h): Xlib defines None as a
// macro.
#include <optional>
#include <vector>

#include "model/macro_settings.h"
#include "ops/mouse_executor.h"
#include "platform/cp932.h"
#include "platform/qt/qt_timers.h"
// Last: these bring in Xlib.
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using cp932::sj;

// A pointer event as the window received it, in the window's coordinates.
struct Seen {
  int type;
  unsigned button;  // 0 for motion
  int x, y;
  unsigned state;
};

class MouseTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    input = platform::X11Input::create(X11Connection::open());
    ASSERT_TRUE(input);
    screen = std::make_unique<platform::X11Screen>(connection);
    settings.moveClickInterval = 2;
    settings.mouseInterval = 1;
    settings.clickLength = 0;
    mouse = std::make_unique<ops::MouseExecutor>(
        *input, *screen, timers, settings,
        ops::MouseOptions{[this] { return leftHanded; }, 400, {}});
    window = std::make_unique<TestWindow>(
        TestWindow::Options{.title = uniqueName("mouse"), .rect = {300, 200, 400, 300}});
    platform::X11Windows windows(connection);
    ASSERT_TRUE(eventually([&] { return window->viewable(); }));
    ASSERT_TRUE(windows.forceForeground(window->id(), true));
    // Motion as well, with or without a button held.
    XSelectInput(window->display(), window->id(),
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask);
    window->forgetEvents();
  }
  void TearDown() override {
    if (connection) {
      EXPECT_EQ(heldDownAfterwards(*connection), "");
    }
    mouse.reset();
    window.reset();
    input.reset();
    DesktopTest::TearDown();
  }

  // The pointer events the window has received, once `presses` button
  // presses and as many releases have arrived or the time is up. The window
  // manager may hold pointer events for a moment (its click bindings), so
  // they can come in late.
  std::vector<Seen> received(std::size_t presses, bool withMotion = false) {
    std::vector<Seen> seen;
    std::size_t pressed = 0, released = 0;
    eventually([&] {
      while (XPending(window->display()) > 0) {
        XEvent e;
        XNextEvent(window->display(), &e);
        if (e.type == ButtonPress || e.type == ButtonRelease) {
          (e.type == ButtonPress ? pressed : released) += 1;
          seen.push_back({e.type, e.xbutton.button, e.xbutton.x, e.xbutton.y, e.xbutton.state});
        } else if (withMotion && e.type == MotionNotify) {
          seen.push_back({e.type, 0, e.xmotion.x, e.xmotion.y, e.xmotion.state});
        }
      }
      return pressed >= presses && released >= presses;
    });
    return seen;
  }

  platform::Point at(int x, int y) { return window->onScreen(x, y); }

  model::MacroSettings settings;
  platform::QtTimers timers;
  bool leftHanded = false;
  std::unique_ptr<platform::X11Input> input;
  std::unique_ptr<platform::X11Screen> screen;
  std::unique_ptr<ops::MouseExecutor> mouse;
  std::unique_ptr<TestWindow> window;
};

TEST_F(MouseTest, ClicksLandWithTheirButtonWhereTheStepPoints) {
  enum class Aim { Point, Relative, AtPointer };
  const int P = ButtonPress, R = ButtonRelease;
  const struct {
    const char* action;
    Aim aim;
    bool leftHanded;
    std::vector<std::pair<int, unsigned>> events;  // type and button, all at the target
    unsigned modifiers;
  } cases[] = {
      {"左ｸﾘｯｸ", Aim::Point, false, {{P, 1}, {R, 1}}, 0},
      {"右ｸﾘｯｸ", Aim::Point, false, {{P, 3}, {R, 3}}, 0},
      {"Ｗｸﾘｯｸ", Aim::Point, false, {{P, 1}, {R, 1}, {P, 1}, {R, 1}}, 0},
      {"RWｸﾘｯｸ", Aim::Point, false, {{P, 3}, {R, 3}, {P, 3}, {R, 3}}, 0},
      {"左ｸﾘｯｸ", Aim::Point, true, {{P, 3}, {R, 3}}, 0},
      {"右ｸﾘｯｸ", Aim::Point, true, {{P, 1}, {R, 1}}, 0},
      {"中ｸﾘｯｸ", Aim::Point, true, {{P, 2}, {R, 2}}, 0},
      {"戻ｸﾘｯｸ", Aim::Point, false, {{P, 8}, {R, 8}}, 0},
      {"進ｸﾘｯｸ", Aim::Point, false, {{P, 9}, {R, 9}}, 0},
      {"S+ｸﾘｯｸ", Aim::Point, false, {{P, 1}, {R, 1}}, ShiftMask},
      {"C+ｸﾘｯｸ", Aim::Point, false, {{P, 1}, {R, 1}}, ControlMask},
      // 20 pixels left of where the pointer is.
      {"Ｗｸﾘｯｸ", Aim::Relative, false, {{P, 1}, {R, 1}, {P, 1}, {R, 1}}, 0},
      // (9999, 9999): where the pointer is.
      {"左ｸﾘｯｸ", Aim::AtPointer, false, {{P, 1}, {R, 1}}, 0},
  };
  const platform::Point target = at(120, 90);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.leftHanded ? " left-handed" : "") +
                 (c.aim == Aim::Relative    ? " relative"
                  : c.aim == Aim::AtPointer ? " at pointer"
                                            : ""));
    leftHanded = c.leftHanded;
    input->moveTo(target.x + 20, target.y);
    window->forgetEvents();
    switch (c.aim) {
      case Aim::Point:
        mouse->act(sj(c.action), target.x, target.y);
        break;
      case Aim::Relative:
        mouse->act(sj("相　対"), -20, 0, sj(c.action));
        break;
      case Aim::AtPointer:
        input->moveTo(target.x, target.y);
        mouse->act(sj(c.action), ops::MouseExecutor::kAtPointer, ops::MouseExecutor::kAtPointer);
        break;
    }
    const std::vector<Seen> seen = received(c.events.size() / 2);
    ASSERT_EQ(seen.size(), c.events.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].type, c.events[i].first) << "event " << i;
      EXPECT_EQ(seen[i].button, c.events[i].second) << "event " << i;
      EXPECT_EQ(seen[i].x, 120) << "event " << i;
      EXPECT_EQ(seen[i].y, 90) << "event " << i;
      EXPECT_EQ(seen[i].state & (ShiftMask | ControlMask), c.modifiers) << "event " << i;
    }
    EXPECT_EQ(heldDownAfterwards(*connection), "");
  }
}

TEST_F(MouseTest, DragHoldsItsButtonAcrossTheMoveAndDropsAtTheNewPoint) {
  const struct {
    const char* drag;
    const char* drop;
    unsigned button;
    unsigned heldMask;
  } cases[] = {
      {"ﾄﾞﾗｯｸﾞ", "ﾄﾞﾛｯﾌﾟ", 1, Button1Mask},
      {"右Drag", "右Drop", 3, Button3Mask},
      {"中Drag", "中Drop", 2, Button2Mask},
      {"S+Drag", "S+Drop", 1, Button1Mask | ShiftMask},
      {"C+Drag", "C+Drop", 1, Button1Mask | ControlMask},
  };
  const platform::Point from = at(40, 50), to = at(330, 240);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drag);
    mouse->act(sj(c.drag), from.x, from.y);
    mouse->act(sj(c.drop), to.x, to.y);
    const std::vector<Seen> seen = received(1, true);
    std::vector<Seen> presses, releases, heldMoves;
    for (const Seen& s : seen) {
      if (s.type == ButtonPress) presses.push_back(s);
      if (s.type == ButtonRelease) releases.push_back(s);
      if (s.type == MotionNotify && (s.state & c.heldMask) == c.heldMask) heldMoves.push_back(s);
    }
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(presses[0].button, c.button);
    EXPECT_EQ((platform::Point{presses[0].x, presses[0].y}), (platform::Point{40, 50}));
    EXPECT_EQ(releases[0].button, c.button);
    EXPECT_EQ((platform::Point{releases[0].x, releases[0].y}), (platform::Point{330, 240}));
    EXPECT_EQ(releases[0].state & c.heldMask, c.heldMask) << "held up to the release";
    ASSERT_FALSE(heldMoves.empty()) << "no move with the button held";
    EXPECT_EQ((platform::Point{heldMoves.back().x, heldMoves.back().y}),
              (platform::Point{330, 240}));
    EXPECT_EQ(heldDownAfterwards(*connection), "");
  }
}

TEST_F(MouseTest, WheelTurnsOneNotchPer120UnitsWhereTheStepPoints) {
  const struct {
    const char* amount;
    bool atPointer;  // X 0: where the pointer is, whatever Y holds
    std::vector<unsigned> buttons;
  } cases[] = {
      {"120", false, {4}}, {"-240", false, {5, 5}}, {"360", true, {4, 4, 4}},
      {"abc", false, {}},  {"", false, {}},
  };
  const platform::Point target = at(200, 150), elsewhere = at(60, 70);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    input->moveTo(elsewhere.x, elsewhere.y);
    window->forgetEvents();
    if (c.atPointer) {
      mouse->turnWheel(0, target.y, c.amount);
    } else {
      mouse->turnWheel(target.x, target.y, c.amount);
    }
    // A left click marks the end of what the wheel sent.
    input->buttonDown(platform::MouseButton::Left);
    input->buttonUp(platform::MouseButton::Left);
    std::vector<unsigned> buttons;
    for (const Seen& s : received(c.buttons.size() + 1)) {
      if (s.type != ButtonPress || s.button == 1) continue;
      buttons.push_back(s.button);
      const platform::Point expected =
          c.atPointer ? platform::Point{60, 70} : platform::Point{200, 150};
      EXPECT_EQ((platform::Point{s.x, s.y}), expected);
    }
    EXPECT_EQ(buttons, c.buttons);
  }
}

}  // namespace
}  // namespace quillon::desktop_test
