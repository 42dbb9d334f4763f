// The real player, in virtual time, driving the real pointer and keyboard:
// Stop while a drag or a modifier is held lets go of everything.
#include <gtest/gtest.h>
// The core's headers before Xlib's (e2e_support.h): Xlib defines None as a
// macro.
#include "model/operation_line.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "player/player_assembly.h"
#include "support/player_stand_ins.h"
// Last: these bring in Xlib.
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using model::ListKind;
using player::testing::Line;

class PlayerStopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    input = platform::X11Input::create(X11Connection::open());
    ASSERT_TRUE(input);
    screen = std::make_unique<platform::X11Screen>(connection);
    windows = std::make_unique<platform::X11Windows>(connection);
    documents.doc.path = "/macros/drag.stv";
    documents.doc.settings.stepInterval = 0;
    settings().moveClickInterval = 0;
    settings().mouseInterval = 0;
    parts = std::make_unique<player::PlayerAssembly>(
        player::PlayerBackends{
            files, desk.system, desk.clipboard, desk.clock, *input, *windows, *screen,
            player::LogSettings{"/data/Log/", "/results/", "qnresult.csv", "/data/Log/"}, registry},
        player::PlayerHost{view, documents, desk.prompter});
    player = &parts->player();
  }
  void TearDown() override {
    player = nullptr;
    parts.reset();
    DesktopTest::TearDown();
  }

  model::MacroSettings& settings() { return documents.doc.settings; }

  platform::sim::SimDesktop desk;  // the clock, clipboard and system; the rest is real
  platform::sim::SimFiles files;
  platform::sim::SimRegistry registry;
  player::testing::RecordingView view;
  player::testing::FakeDocuments documents;
  std::unique_ptr<platform::X11Input> input;
  std::unique_ptr<platform::X11Screen> screen;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<player::PlayerAssembly> parts;
  player::Player* player = nullptr;
};

TEST_F(PlayerStopTest, StopInTheMiddleOfADragLeavesNothingDown) {
  TestWindow window({.title = uniqueName("drag"), .rect = {300, 200, 400, 300}});
  ASSERT_TRUE(eventually([&] { return window.viewable(); }));
  const platform::Point start = window.onScreen(50, 60);
  const struct {
    const char* tag;
    const char* keyText;  // of a key-only step
    unsigned heldMask;
  } cases[] = {
      {"ﾄﾞﾗｯｸﾞ", "", Button1Mask},
      {"右Drag", "", Button3Mask},
      {"中Drag", "", Button2Mask},
      {"S+Drag", "", Button1Mask | ShiftMask},
      {"C+Drag", "", Button1Mask | ControlMask},
      {"S+ﾉﾝｸﾘ", "", ShiftMask},
      {"ｷｰOnly", "{SHIFTDOWN}{CTRLDOWN}", ShiftMask | ControlMask},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    documents.doc.begin = {
        Line{
            .delay = 0, .tag = c.tag, .parameter = cp932::sj(c.keyText), .x = start.x, .y = start.y}
            .in(ListKind::Begin),
        // Still waiting for this one when Stop comes.
        Line{.delay = 60, .tag = "ﾄﾞﾛｯﾌﾟ", .x = start.x + 200, .y = start.y + 100}.in(
            ListKind::Begin)};
    player->start();
    const auto mask = [&] {
      Window root = 0, child = 0;
      int rx = 0, ry = 0, wx = 0, wy = 0;
      unsigned m = 0;
      XQueryPointer(connection->display(), connection->root(), &root, &child, &rx, &ry, &wx, &wy,
                    &m);
      return m;
    };
    ASSERT_TRUE(desk.clock.runUntil([&] { return (mask() & c.heldMask) == c.heldMask; },
                                    std::chrono::seconds(30)))
        << "the step did not hold what it holds";
    ASSERT_TRUE(player->playing());
    player->stop();
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(heldDownAfterwards(*connection), "");
  }
}

}  // namespace
}  // namespace quillon::desktop_test
