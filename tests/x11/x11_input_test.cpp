#include "support/desktop_support.h"
// The backend's headers after GoogleTest's (see desktop_support.h).
#include <X11/keysym.h>

#include <map>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_windows.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using platform::MouseButton;
using platform::X11Input;

constexpr int kShift = 0x10, kControl = 0x11, kMenu = 0x12, kReturn = 0x0D, kCapital = 0x14,
              kNumLock = 0x90;

class X11InputTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    input = X11Input::create(X11Connection::open());
    ASSERT_TRUE(input);
  }
  void TearDown() override {
    input.reset();
    DesktopTest::TearDown();
  }

  bool keyIsDown(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(connection->display(), keysym);
    char keys[32] = {};
    XQueryKeymap(connection->display(), keys);
    return keycode != 0 && (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
  }

  std::unique_ptr<X11Input> input;
};

TEST_F(X11InputTest, PointerMovesAndEveryButtonLandsWhereItPoints) {
  TestWindow window({.title = uniqueName("buttons"), .rect = {240, 200, 320, 240}});
  ASSERT_TRUE(eventually([&] { return window.viewable(); }));
  platform::X11Screen screen(connection);
  const struct {
    MouseButton button;
    unsigned xButton;
  } cases[] = {{MouseButton::Left, 1},
               {MouseButton::Middle, 2},
               {MouseButton::Right, 3},
               {MouseButton::Back, 8},
               {MouseButton::Forward, 9}};
  int offset = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xButton);
    offset += 30;
    const platform::Point target = window.onScreen(offset, offset + 10);
    input->moveTo(target.x, target.y);
    const platform::Point now = screen.pointerPosition();
    EXPECT_EQ(now.x, target.x);
    EXPECT_EQ(now.y, target.y);
    window.forgetEvents();
    input->buttonDown(c.button);
    const auto press = window.nextEvent({ButtonPress});
    ASSERT_TRUE(press);
    EXPECT_EQ(press->xbutton.button, c.xButton);
    EXPECT_EQ(press->xbutton.x, offset);
    EXPECT_EQ(press->xbutton.y, offset + 10);
    input->buttonUp(c.button);
    const auto release = window.nextEvent({ButtonRelease});
    ASSERT_TRUE(release);
    EXPECT_EQ(release->xbutton.button, c.xButton);
  }
}

TEST_F(X11InputTest, WheelTurnsOneNotchPer120UnitsAndKeepsTheRest) {
  TestWindow window({.title = uniqueName("wheel"), .rect = {240, 200, 320, 240}});
  ASSERT_TRUE(eventually([&] { return window.viewable(); }));
  const struct {
    std::vector<int> turns;
    std::vector<unsigned> buttons;
  } cases[] = {
      {{120}, {4}},
      {{-240}, {5, 5}},
      {{60, 60}, {4}},
      {{-119}, {}},
      {{360}, {4, 4, 4}},
      // Turning the other way drops the rest.
      {{60, -60, -60}, {5}},
  };
  for (const auto& c : cases) {
    auto wheelInput = X11Input::create(X11Connection::open());
    const platform::Point centre = window.onScreen(160, 120);
    wheelInput->moveTo(centre.x, centre.y);
    window.forgetEvents();
    for (const int units : c.turns) wheelInput->wheel(units);
    // A left click marks the end of what the wheel sent.
    wheelInput->buttonDown(MouseButton::Left);
    wheelInput->buttonUp(MouseButton::Left);
    std::vector<unsigned> seen;
    for (;;) {
      const auto event = window.nextEvent({ButtonPress});
      ASSERT_TRUE(event);
      if (event->xbutton.button == 1) break;
      seen.push_back(event->xbutton.button);
    }
    EXPECT_EQ(seen, c.buttons) << "turns starting " << c.turns.front();
  }
}

TEST_F(X11InputTest, KeysTypeTheJapaneseLayoutAndCharactersNoKeyTypes) {
  const std::string file = ::testing::TempDir() + uniqueName("typed") + ".txt";
  const std::string title = uniqueName("typing");
  Child terminal({"xterm", "-u8", "-T", title, "-e", "sh", "-c", "cat > '" + file + "'"},
                 {"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(terminal.started());
  platform::X11Windows windows(connection);
  const auto shown = shownWindow(windows, title);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(windows.forceForeground(shown->id, true));

  // Each character as the key strings press it: a virtual key of the
  // Japanese layout, with or without Shift. The server's layout is another.
  const struct {
    const char* text;
    int vk;
    bool shift;
  } keys[] = {
      {"a", 'A', false},   {"Z", 'Z', true},   {"1", '1', false},  {"!", '1', true},
      {"\"", '2', true},   {"&", '6', true},   {"'", '7', true},   {"(", '8', true},
      {":", 0xBA, false},  {"*", 0xBA, true},  {";", 0xBB, false}, {"+", 0xBB, true},
      {",", 0xBC, false},  {"<", 0xBC, true},  {"-", 0xBD, false}, {"=", 0xBD, true},
      {".", 0xBE, false},  {">", 0xBE, true},  {"/", 0xBF, false}, {"?", 0xBF, true},
      {"@", 0xC0, false},  {"`", 0xC0, true},  {"[", 0xDB, false}, {"{", 0xDB, true},
      {"\\", 0xDC, false}, {"|", 0xDC, true},  {"]", 0xDD, false}, {"}", 0xDD, true},
      {"^", 0xDE, false},  {"~", 0xDE, true},  {"_", 0xE2, true},  {" ", 0x20, false},
      {"7", 0x67, false},  {"*", 0x6A, false}, {"-", 0x6D, false},
  };
  std::string expected;
  for (const auto& k : keys) {
    if (k.shift) input->keyDown(kShift);
    input->keyDown(k.vk);
    input->keyUp(k.vk);
    if (k.shift) input->keyUp(kShift);
    expected += k.text;
  }
  // Each new one costs a change of the keyboard map; the repeated one none.
  const std::u32string characters = U"日ｶé😀日";
  for (const char32_t c : characters) input->typeCharacter(c);
  expected += "日ｶé😀日";
  input->keyDown(kReturn);
  input->keyUp(kReturn);
  expected += "\n";

  ASSERT_TRUE(eventually([&] { return readFile(file).find('\n') != std::string::npos; }));
  EXPECT_EQ(readFile(file), expected);

  // The spare keycodes get their empty mapping back.
  input.reset();
  auto fresh = X11Connection::open();
  EXPECT_EQ(XKeysymToKeycode(fresh->display(), 0x10065E5), 0) << "日 still has a keycode";
  std::remove(file.c_str());
}

// Every key's keysyms and key types, by keycode: what a change of the map
// must leave alone.
std::map<int, std::vector<unsigned long>> keyboardLayout() {
  auto x = X11Connection::open();
  XkbDescPtr desc = XkbGetMap(x->display(), XkbAllClientInfoMask, XkbUseCoreKbd);
  std::map<int, std::vector<unsigned long>> keys;
  for (int kc = desc->min_key_code; kc <= desc->max_key_code; ++kc) {
    if (XkbKeyNumSyms(desc, kc) == 0) continue;
    auto& key = keys[kc];
    for (int g = 0; g < XkbKeyNumGroups(desc, kc); ++g)
      key.push_back(XkbKeyKeyTypeIndex(desc, kc, g));
    for (int i = 0; i < XkbKeyNumSyms(desc, kc); ++i) key.push_back(XkbKeySymsPtr(desc, kc)[i]);
  }
  XkbFreeKeyboard(desc, 0, True);
  return keys;
}

TEST_F(X11InputTest, ATextOfManyCharactersUsesOnlyEmptyKeycodesAndGivesThemBack) {
  TypingSink sink(connection);
  ASSERT_TRUE(sink.ready());
  const auto before = keyboardLayout();
  // More different characters than the spares hold, so they are remapped
  // while the terminal reads keys; the repeats may find theirs still there.
  std::u32string text;
  for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) text += c;
  text += U"あいうえおАБВ€ÅÆ日本日本";
  // Then again with Shift held (a {SHIFTDOWN}): every level of the spares
  // still types its own character.
  std::string expected;
  for (const bool shiftHeld : {false, true}) {
    SCOPED_TRACE(shiftHeld ? "with Shift held" : "with nothing held");
    if (shiftHeld) input->keyDown(kShift);
    input->beginTyping(text, !shiftHeld);
    for (const char32_t c : text) input->typeCharacter(c);
    const auto during = keyboardLayout();
    input->endTyping();
    if (shiftHeld) input->keyUp(kShift);
    EXPECT_EQ(keyboardLayout(), before) << "the spares were not given back";

    // Keys of the layout kept their keysyms while the spares were in use.
    std::size_t spares = 0, fourLevels = 0;
    for (const auto& [keycode, key] : during) {
      const auto it = before.find(keycode);
      if (it == before.end()) {
        ++spares;
        // One key type, then the keysyms.
        fourLevels += key.size() == 5 ? 1 : 0;
      } else {
        EXPECT_EQ(key, it->second) << "keycode " << keycode << " was changed";
      }
    }
    EXPECT_GT(spares, 8u);
    // The layout has a third-level key: spares hold four characters each.
    EXPECT_GT(fourLevels, 0u);
    expected += utf8Of(text);
    EXPECT_EQ(sink.waitFor(expected.size()), expected);
  }
}

TEST_F(X11InputTest, ExtendedFlagPicksTheRightHandModifier) {
  const struct {
    int vk;
    bool extended;
    KeySym held;
  } cases[] = {{kShift, false, XK_Shift_L},     {kShift, true, XK_Shift_R},
               {kControl, false, XK_Control_L}, {kControl, true, XK_Control_R},
               {kMenu, false, XK_Alt_L},        {kMenu, true, XK_Alt_R}};
  for (const auto& c : cases) {
    SCOPED_TRACE(XKeysymToString(c.held));
    input->keyDown(c.vk, c.extended);
    EXPECT_TRUE(keyIsDown(c.held));
    input->keyUp(c.vk, c.extended);
    EXPECT_FALSE(keyIsDown(c.held));
  }
}

TEST_F(X11InputTest, AHeldKeyDoesNotRepeatAndRepeatsAgainOnceReleased) {
  const KeyCode a = XKeysymToKeycode(connection->display(), XK_a);
  auto repeats = [&] {
    XKeyboardState state{};
    XGetKeyboardControl(connection->display(), &state);
    return (state.auto_repeats[a / 8] & (1 << (a % 8))) != 0;
  };
  ASSERT_TRUE(repeats());
  input->keyDown('A');
  EXPECT_FALSE(repeats());
  input->keyUp('A');
  EXPECT_TRUE(repeats());
  // A text whose keys are held for a while: the repeat comes back with the
  // end of the text, not with each release.
  input->beginTyping(U"aa", false);
  input->keyDown('A');
  input->keyUp('A');
  input->keyDown('A');
  // Inside a text requests are queued; sent (as the key string sender does
  // before it pauses for the press length), the server gets to them soon.
  input->sendQueued();
  EXPECT_TRUE(eventually([&] { return !repeats(); }));
  input->keyUp('A');
  EXPECT_FALSE(repeats());
  input->endTyping();
  EXPECT_TRUE(repeats());
  // A text whose keys are let go at once leaves the repeat alone.
  input->beginTyping(U"a", true);
  input->keyDown('A');
  EXPECT_TRUE(repeats());
  input->keyUp('A');
  input->endTyping();
  EXPECT_TRUE(repeats());
  input->keyDown('A');
  input.reset();
  EXPECT_TRUE(repeats()) << "held when the input went away";
}

TEST_F(X11InputTest, LockKeysFollowTheIndicators) {
  const struct {
    platform::LockKey lock;
    int vk;
  } cases[] = {{platform::LockKey::CapsLock, kCapital}, {platform::LockKey::NumLock, kNumLock}};
  for (const auto& c : cases) {
    const auto before = input->lockKeyOn(c.lock);
    ASSERT_TRUE(before);
    input->keyDown(c.vk);
    input->keyUp(c.vk);
    EXPECT_EQ(input->lockKeyOn(c.lock), !*before);
    input->keyDown(c.vk);
    input->keyUp(c.vk);
    EXPECT_EQ(input->lockKeyOn(c.lock), *before);
  }
}

TEST_F(X11InputTest, NothingStaysDownOnceTheInputIsGone) {
  TestWindow window({.title = uniqueName("held"), .rect = {240, 200, 320, 240}});
  ASSERT_TRUE(eventually([&] { return window.viewable(); }));
  const platform::Point centre = window.onScreen(100, 100);
  input->moveTo(centre.x, centre.y);
  window.forgetEvents();
  input->keyDown(kShift);
  input->keyDown(kControl, true);
  input->buttonDown(MouseButton::Left);
  ASSERT_TRUE(window.nextEvent({ButtonPress}));
  input.reset();
  const auto release = window.nextEvent({ButtonRelease});
  ASSERT_TRUE(release);
  EXPECT_EQ(release->xbutton.button, 1u);
  // The fixture checks that no key or button is left down.
}

}  // namespace
}  // namespace quillon::desktop_test
