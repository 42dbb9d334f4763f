#include "support/desktop_support.h"
// The backend's headers after GoogleTest's (see desktop_support.h).
#include <dirent.h>

#include "platform/x11/x11_input.h"
#include "platform/x11/x11_input_hooks.h"

namespace quillon::desktop_test {
namespace {

using platform::HookEvent;
using platform::MouseButton;
using Type = HookEvent::Type;

int entriesIn(const char* folder) {
  int n = 0;
  if (DIR* dir = opendir(folder)) {
    while (readdir(dir)) ++n;
    closedir(dir);
  }
  return n;
}

class X11InputHooksTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    input = platform::X11Input::create(X11Connection::open());
    ASSERT_TRUE(input);
  }
  void TearDown() override {
    input.reset();
    DesktopTest::TearDown();
  }
  std::unique_ptr<platform::X11Input> input;
};

TEST_F(X11InputHooksTest, SeesButtonsWheelAndKeysInOrderWithTheirPlaceAndLeavesNothingBehind) {
  TestWindow window({.title = uniqueName("hooks"), .rect = {200, 150, 300, 200}});
  ASSERT_TRUE(eventually([&] { return window.viewable(); }));
  const int threadsBefore = entriesIn("/proc/self/task");
  const int filesBefore = entriesIn("/proc/self/fd");

  platform::X11InputHooks hooks;
  std::atomic<int> wakes{0};
  ASSERT_TRUE(hooks.start([&] { ++wakes; }));
  EXPECT_TRUE(hooks.running());
  input->moveTo(260, 210);
  input->buttonDown(MouseButton::Left);
  input->buttonUp(MouseButton::Left);
  input->buttonDown(MouseButton::Right);
  input->moveTo(300, 230);
  input->buttonUp(MouseButton::Right);
  input->wheel(-240);
  input->buttonDown(MouseButton::Back);
  input->buttonUp(MouseButton::Back);
  input->keyDown(0x10);
  input->keyDown('A');
  input->keyUp('A');
  input->keyUp(0x10);
  input->keyDown(0x0D);
  input->keyUp(0x0D);
  // Stop hands over everything that happened before it.
  hooks.stop();
  EXPECT_FALSE(hooks.running());
  const std::vector<HookEvent> events = hooks.take();
  EXPECT_GT(wakes.load(), 0);

  struct Expected {
    Type type;
    int value;  // button, wheel delta or virtual key
    int x, y;
  };
  const std::vector<Expected> expected{
      {Type::ButtonDown, int(MouseButton::Left), 260, 210},
      {Type::ButtonUp, int(MouseButton::Left), 260, 210},
      {Type::ButtonDown, int(MouseButton::Right), 260, 210},
      {Type::ButtonUp, int(MouseButton::Right), 300, 230},
      {Type::Wheel, -120, 300, 230},
      {Type::Wheel, -120, 300, 230},
      {Type::ButtonDown, int(MouseButton::Back), 300, 230},
      {Type::ButtonUp, int(MouseButton::Back), 300, 230},
      {Type::KeyDown, 0xA0, -1, -1},
      {Type::KeyDown, 'A', -1, -1},
      {Type::KeyUp, 'A', -1, -1},
      {Type::KeyUp, 0xA0, -1, -1},
      {Type::KeyDown, 0x0D, -1, -1},
      {Type::KeyUp, 0x0D, -1, -1},
  };
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const HookEvent& e = events[i];
    const Expected& x = expected[i];
    EXPECT_EQ(e.type, x.type);
    const int value = e.type == Type::Wheel                                ? e.wheelDelta
                      : (e.type == Type::KeyDown || e.type == Type::KeyUp) ? e.virtualKey
                                                                           : int(e.button);
    EXPECT_EQ(value, x.value);
    if (x.x >= 0) {
      EXPECT_EQ(e.x, x.x);
      EXPECT_EQ(e.y, x.y);
    }
    if (i > 0) {
      EXPECT_GE(e.timeMs, events[i - 1].timeMs);
    }
  }

  // Events after stop are not watched; the thread and connections are gone.
  input->buttonDown(MouseButton::Left);
  input->buttonUp(MouseButton::Left);
  XSync(connection->display(), False);
  EXPECT_TRUE(hooks.take().empty());
  EXPECT_EQ(entriesIn("/proc/self/task"), threadsBefore);
  EXPECT_EQ(entriesIn("/proc/self/fd"), filesBefore);

  // Watching takes nothing away: the window still gets its click.
  ASSERT_TRUE(hooks.start([] {}));
  window.forgetEvents();
  const platform::Point inside = window.onScreen(20, 20);
  input->moveTo(inside.x, inside.y);
  input->buttonDown(MouseButton::Left);
  input->buttonUp(MouseButton::Left);
  EXPECT_TRUE(window.nextEvent({ButtonRelease}).has_value());
  hooks.stop();
}

TEST_F(X11InputHooksTest, StartAndStopWithNoEventsManyTimes) {
  const int filesBefore = entriesIn("/proc/self/fd");
  platform::X11InputHooks hooks;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(hooks.start([] {}));
    hooks.stop();
    EXPECT_TRUE(hooks.take().empty());
  }
  EXPECT_EQ(entriesIn("/proc/self/fd"), filesBefore);
}

}  // namespace
}  // namespace quillon::desktop_test
