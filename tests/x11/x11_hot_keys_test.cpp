#include "support/desktop_support.h"
// The backend's headers after GoogleTest's (see desktop_support.h).
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/x11/x11_hot_keys.h"
#include "platform/x11/x11_input.h"

namespace quillon::desktop_test {
namespace {

using platform::HotKeyResult;
constexpr int kCtrl = 0x11, kF5 = 0x74, kF6 = 0x75, kNumLock = 0x90;

class X11HotKeysTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    input = platform::X11Input::create(X11Connection::open());
    keys = platform::x11::X11HotKeys::open();
    ASSERT_TRUE(input && keys);
    keys->setHandler([this](int slot) { pressed.push_back(slot); });
  }
  void TearDown() override {
    if (input && numLockOn()) {
      tap(kNumLock);
      // The next test's keyboard starts from a settled lock state.
      EXPECT_TRUE(eventually([&] { return !numLockOn(); }));
    }
    keys.reset();
    input.reset();
    DesktopTest::TearDown();
  }
  void tap(int vk) {
    input->keyDown(vk);
    input->keyUp(vk);
  }
  void ctrlTap(int vk) {
    input->keyDown(kCtrl);
    tap(vk);
    input->keyUp(kCtrl);
  }
  bool numLockOn() {
    auto x = X11Connection::open();
    unsigned state = 0;
    XkbGetIndicatorState(x->display(), XkbUseCoreKbd, &state);
    return state & 2;  // the Num Lock indicator
  }
  // Whether another client may grab the key now.
  static bool othersCanGrab(KeySym keysym, unsigned modifiers) {
    auto other = X11Connection::open();
    const KeyCode code = XKeysymToKeycode(other->display(), keysym);
    platform::x11::ErrorTrap trap(*other);
    XGrabKey(other->display(), code, modifiers, other->root(), False, GrabModeAsync,
             GrabModeAsync);
    return !trap.failed();
  }
  std::unique_ptr<platform::X11Input> input;
  std::unique_ptr<platform::x11::X11HotKeys> keys;
  std::vector<int> pressed;
};

TEST_F(X11HotKeysTest, GrabbedKeyArrivesWithNumLockOffAndOn) {
  ASSERT_EQ(keys->registerKey(1, {kF5, false, true, false}), HotKeyResult::Registered);
  ctrlTap(kF5);
  tap(kF5);  // without Ctrl: not the hot key
  EXPECT_TRUE(eventually([&] {
    keys->dispatch();
    return pressed.size() == 1;
  }));
  tap(kNumLock);
  ASSERT_TRUE(eventually([&] { return numLockOn(); }));
  ctrlTap(kF5);
  EXPECT_TRUE(eventually([&] {
    keys->dispatch();
    return pressed.size() == 2;
  }));
  EXPECT_EQ(pressed, (std::vector<int>{1, 1}));
}

TEST_F(X11HotKeysTest, KeyHeldByAnotherClientIsRefusedUntilItsConnectionCloses) {
  {
    auto other = X11Connection::open();
    const KeyCode f6 = XKeysymToKeycode(other->display(), XK_F6);
    // Only one lock combination: the whole key is still refused.
    XGrabKey(other->display(), f6, ControlMask | LockMask, other->root(), False, GrabModeAsync,
             GrabModeAsync);
    XSync(other->display(), False);
    EXPECT_EQ(keys->registerKey(0, {kF6, false, true, false}), HotKeyResult::Taken);
    EXPECT_TRUE(othersCanGrab(XK_F6, ControlMask));  // nothing half-taken is left
  }
  EXPECT_EQ(keys->registerKey(0, {kF6, false, true, false}), HotKeyResult::Registered);
  EXPECT_FALSE(othersCanGrab(XK_F6, ControlMask | LockMask));
}

TEST_F(X11HotKeysTest, ReleasedAndDestroyedKeysAreFreeForOthers) {
  ASSERT_EQ(keys->registerKey(1, {kF5, true, true, false}), HotKeyResult::Registered);
  ASSERT_EQ(keys->registerKey(2, {kF6, false, false, true}), HotKeyResult::Registered);
  EXPECT_FALSE(othersCanGrab(XK_F5, ShiftMask | ControlMask));
  keys->unregisterKey(1);
  EXPECT_TRUE(othersCanGrab(XK_F5, ShiftMask | ControlMask | LockMask));
  keys.reset();
  EXPECT_TRUE(othersCanGrab(XK_F6, Mod1Mask));
}

TEST_F(X11HotKeysTest, CodeWithoutAKeyIsReported) {
  EXPECT_EQ(keys->registerKey(0, {0x01, false, true, false}), HotKeyResult::NoSuchKey);
}

}  // namespace
}  // namespace quillon::desktop_test
