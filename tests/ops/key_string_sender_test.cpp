#include "ops/key_string_sender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/macro_settings.h"
#include "ops/event_log.h"
#include "ops/text_paste.h"
#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_input.h"
#include "platform/sim/sim_system.h"

namespace quillon::ops {
namespace {

using platform::LockKey;
using platform::sim::SimInput;
using testing::joined;
using testing::Log;
using testing::RecordingClock;

// Events and pauses in one log, as short tokens: "vA" key down, "^A" key up,
// "*" marks the extended flag, "U+3042" a typed character, "W100" a pause.
std::string keyName(int vk) {
  static const std::map<int, std::string> names = {
      {0x08, "Back"},   {0x0C, "Clear"}, {0x0D, "Enter"},   {0x10, "Shift"}, {0x11, "Ctrl"},
      {0x12, "Alt"},    {0x14, "Caps"},  {0x1B, "Esc"},     {0x20, "Space"}, {0x23, "End"},
      {0x2D, "Insert"}, {0x5B, "LWin"},  {0x5C, "RWin"},    {0x60, "Num0"},  {0x6B, "Num+"},
      {0x73, "F4"},     {0x7F, "F16"},   {0x90, "NumLock"}, {0xF2, "Hira"},
  };
  if (auto it = names.find(vk); it != names.end()) return it->second;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", vk);
  return hex;
}

// The token of one input event, as the log above writes it.
std::string token(const SimInput::Event& event) {
  switch (event.kind) {
    case SimInput::Kind::KeyDown:
      return "v" + keyName(event.value) + (event.extended ? "*" : "");
    case SimInput::Kind::KeyUp:
      return "^" + keyName(event.value) + (event.extended ? "*" : "");
    case SimInput::Kind::Character: {
      char text[16];
      std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(event.value));
      return text;
    }
    case SimInput::Kind::Move:
      return "move";
    case SimInput::Kind::ButtonDown:
    case SimInput::Kind::ButtonUp:
      return "button";
    case SimInput::Kind::Wheel:
      return "wheel";
  }
  return "?";
}

class RecordingInputMethod : public InputMethodSwitch {
 public:
  void setOpen(bool open) override {
    calls.push_back(open);
    if (input) unsentAtSwitch.push_back(input->unsentKeys);
  }
  std::vector<bool> calls;
  const SimInput* input = nullptr;
  std::vector<int> unsentAtSwitch;  // key events held back at each switch
};

class KeyStringSenderTest : public ::testing::Test {
 protected:
  KeyStringSenderTest() {
    input.onEvent = [this](const SimInput::Event& event) { log.push_back(token(event)); };
  }

  std::string send(std::string_view text, int intervalMs = 0) {
    log.clear();
    sender.send(text, intervalMs);
    return joined(log);
  }

  Log log;
  SimInput input;
  RecordingClock clock{log};
  platform::sim::SimClipboard clipboard;
  platform::sim::SimSystem system;
  model::MacroSettings settings;
  RecordingInputMethod inputMethod;
  KeyStringSender sender{input, clock, clipboard, system, settings, &inputMethod};
};

struct Case {
  std::string keys;
  std::string events;
};

TEST_F(KeyStringSenderTest, TypesTheNotation) {
  const std::vector<Case> cases = {
      {"ab{ENTER}", "vA ^A vB ^B vEnter ^Enter"},
      {"{ENTER 3}", "vEnter ^Enter vEnter ^Enter vEnter ^Enter"},
      {"{ENTER x}", ""},
      {"{ENTER -2}", ""},
      {"{enter}", "vEnter ^Enter"},
      {"~", "vEnter ^Enter"},
      {"A", "vShift vA ^A ^Shift"},
      {"+abc", "vShift vA ^A ^Shift vB ^B vC ^C"},
      {"+(abc)", "vShift vA ^A vB ^B vC ^C ^Shift"},
      {"^c", "vCtrl vC ^C ^Ctrl"},
      {"`r", "vLWin vR ^R ^LWin"},
      {"%{F4}", "vAlt vF4 ^F4 ^Alt"},
      {"+^a", "vShift vCtrl vA ^A ^Ctrl ^Shift"},
      {"+(a(b)c)d", "vShift vA ^A vB ^B vC ^C ^Shift vD ^D"},
      {"(a)b)", "vA ^A vB ^B vShift v9 ^9 ^Shift"},
      {"a,b", "vA ^A v0xBC ^0xBC vB ^B"},
      {"a{,}b", "vA ^A v0xBC ^0xBC vB ^B"},
      {"{}}", "vShift v0xDD ^0xDD ^Shift"},
      {"{{}", "vShift v0xDB ^0xDB ^Shift"},
      {"{+}{^}{%}{~}{(}{)}",
       "vShift v0xBB ^0xBB ^Shift v0xDE ^0xDE vShift v5 ^5 ^Shift vShift v0xDE ^0xDE ^Shift "
       "vShift v8 ^8 ^Shift vShift v9 ^9 ^Shift"},
      {"{`}", "vShift v0xC0 ^0xC0 ^Shift"},
      {"{a 2}", "vA ^A vA ^A"},
      {"{+ 2}", "vShift v0xBB ^0xBB v0xBB ^0xBB ^Shift"},
      {"@_\\", "v0xC0 ^0xC0 vShift v0xE2 ^0xE2 ^Shift v0xDC ^0xDC"},
      {"{ESC}{Num+}{num0}{HIRA}{F16}", "vEsc ^Esc vNum+ ^Num+ vNum0 ^Num0 vHira ^Hira vF16 ^F16"},
      {"{F17}{wait}{Unknown 3}x", "vX ^X"},
      {"{RSHIFT}", "vShift* ^Shift*"},
      {"{RCTRL}", "vCtrl* ^Ctrl*"},
      {"{CTRL}", "vCtrl ^Ctrl vCtrl ^Ctrl"},
      {"{SHIFT 2}", "vShift ^Shift vShift ^Shift vShift ^Shift"},
      {"{SHIFTDOWN}a{SHIFTUP}", "vShift vA ^A ^Shift"},
      {"{CTRLDOWN}{RCTRLUP}{ALTDOWN}{RALTUP}", "vCtrl ^Ctrl* vAlt ^Alt*"},
      {"{WINDOWN}{RWINUP}{ENDDOWN}{ENDUP}", "vLWin ^RWin* vEnd ^End"},
      {"{shiftdown}", ""},
      {"a\r\nb\nc", "vA ^A vEnter ^Enter vB ^B vEnter ^Enter vC ^C"},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.keys), c.events) << c.keys;
}

TEST_F(KeyStringSenderTest, TypesDoubleByteAndHalfWidthCharactersAsThemselves) {
  const std::vector<Case> cases = {
      {cp932::sj("あい"), "U+3042 U+3044"},
      // Half-width katakana has no key without the input method.
      {cp932::sj("ｱﾞ"), "U+FF71 U+FF9E"},
      {cp932::sj("+ｱ"), "vShift U+FF71 ^Shift"},
      {cp932::sj("{ｶ 2}"), "U+FF76 U+FF76"},
      // "マ" ends in the byte of "}", which must not close the brace.
      {cp932::sj("{マ}x"), "vX ^X"},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.keys), c.events) << c.keys;
}

TEST_F(KeyStringSenderTest, AnnouncesTheCharactersItWillTypeAndEndsEveryText) {
  const struct {
    std::string keys;
    std::u32string announced;
  } cases[] = {
      {cp932::sj("aあ+ｱ{ENTER}日"), U"あｱ日"},
      {"abc~", U""},
      // Ended on the way out of malformed text too.
      {cp932::sj("あ{ENTER"), U"あ"},
      {cp932::sj("い") + "\x82", U"い"},
  };
  for (const auto& c : cases) {
    input.typingHints.clear();
    send(c.keys);
    ASSERT_EQ(input.typingHints.size(), 1u) << c.keys;
    EXPECT_EQ(input.typingHints[0], c.announced) << c.keys;
    EXPECT_EQ(input.typingDepth, 0) << c.keys;
  }
  // The clipboard's text is announced when it is typed, inside the outer one.
  clipboard.content = cp932::sj("クリップ");
  input.typingHints.clear();
  send(cp932::sj("前{CLIP}後"));
  EXPECT_EQ(input.typingHints, (std::vector<std::u32string>{U"前後", U"クリップ"}));
  EXPECT_EQ(input.typingDepth, 0);
}

// A text says whether its keys are let go at once, so that the backend may
// leave their repeat alone: not when a key is held by name or for a length.
TEST_F(KeyStringSenderTest, TellsWhetherEveryKeyIsLetGoAtOnce) {
  const struct {
    std::string keys;
    int pressLength;
    bool atOnce;
  } cases[] = {
      {"abc~", 0, true},
      {"{ENDDOWN}ab{ENDUP}", 0, false},
      {"{CTRLDOWN}a{CTRLUP}", 0, false},
      {"abc", 2, false},
  };
  for (const auto& c : cases) {
    settings.keyPressLength = c.pressLength;
    input.lettingGoAtOnce.clear();
    send(c.keys);
    EXPECT_EQ(input.lettingGoAtOnce, std::vector<bool>{c.atOnce}) << c.keys;
  }
}

TEST_F(KeyStringSenderTest, MalformedTextStopsWithoutLeavingModifiersDown) {
  const std::vector<Case> cases = {
      {"abc{ENTER", "vA ^A vB ^B vC ^C"},
      {"{ENTER 3", ""},
      {"a{", "vA ^A"},
      {"a{}", "vA ^A"},
      {"+{ENTER", "vShift ^Shift"},
      {"+^(ab{X", "vShift vCtrl vA ^A vB ^B ^Ctrl ^Shift"},
      {"+", "vShift ^Shift"},
      {"((((a", "vA ^A"},
      {"a\x82", "vA ^A"},
      {"%\x82", "vAlt ^Alt"},
      // A lead byte that no trail byte follows is dropped on its own.
      {std::string("\x82\n", 2), "vEnter ^Enter"},
      {std::string("a\0b", 3), "vA ^A"},
      {"\x80\xFD\x01", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.keys), c.events) << c.keys;

  // Nesting deep enough to overflow the stack ends the sending instead.
  send(std::string(1'000'000, '(') + "a");
  EXPECT_EQ(std::count(log.begin(), log.end(), "vA"), 0);
  send(std::string(1'000'000, '+') + "a");
  EXPECT_EQ(std::count(log.begin(), log.end(), "vShift"),
            std::count(log.begin(), log.end(), "^Shift"));
}

TEST_F(KeyStringSenderTest, PausesAfterEachUnitAndHoldsPlainCharacters) {
  settings.keyPressLength = 2;
  const std::vector<Case> cases = {
      {"a{ENTER 2}", "vA W200 ^A vEnter ^Enter vEnter ^Enter"},
      {"+b~", "vShift vB W200 ^B ^Shift vEnter ^Enter"},
      {"{SHIFTDOWN}{SHIFTUP}", "vShift W200 ^Shift W200"},
      {"{RSHIFT}", "vShift* W200 ^Shift* W200"},
      {"{WAIT 5}", "W100"},
      // A stray lead byte is dropped and the comma after it goes as any comma.
      {",x", "v0xBC ^0xBC vX W200 ^X"},
      {"\x83,x", "v0xBC ^0xBC vX W200 ^X"},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.keys), c.events) << c.keys;

  settings.keyPressLength = 0;
  EXPECT_EQ(send("a+(bc){WAIT}", 300), "vA ^A W300 vShift vB ^B vC ^C ^Shift W300 W100 W300");
  EXPECT_EQ(send("{wait}", 0), "");
}

TEST_F(KeyStringSenderTest, ClipTypesTheClipboardAsKeyString) {
  clipboard.content = "1+1";
  EXPECT_EQ(send("{CLIP}"), "v1 ^1 vShift v1 ^1 ^Shift");
  EXPECT_EQ(send("{CLIP}", 100), "v1 ^1 W100 vShift v1 ^1 ^Shift W100 W100");

  clipboard.content.reset();
  EXPECT_EQ(send("{CLIP}a"), "vA ^A");
  clipboard.content = "x";
  clipboard.failReads = true;
  EXPECT_EQ(send("{CLIP}{CLIP2}a"), "vA ^A");
}

TEST_F(KeyStringSenderTest, ClipInsideTheClipboardTextDoesNotRecurse) {
  clipboard.content = "{CLIP}a";
  EXPECT_EQ(send("{CLIP}"), "vA ^A");
  clipboard.content = "{CLIP}{CLIP}";
  EXPECT_EQ(send("{CLIP}b"), "vB ^B");
  // The clipboard changed in between: the new text is typed.
  system.computer = "pc";
  clipboard.content = "{NAME}{CLIP}";
  EXPECT_EQ(send("{CLIP}"), "vP ^P vC ^C");
}

TEST_F(KeyStringSenderTest, ClipboardActions) {
  clipboard.content = "x";
  EXPECT_EQ(send("{CLIP2}", 100), "vCtrl vV ^V ^Ctrl W100 W100");
  clipboard.content.reset();
  EXPECT_EQ(send("{CLIP2}"), "");

  system.computer = "averyveryverylonghostname";
  EXPECT_EQ(send("{NAME}"), "");
  EXPECT_EQ(clipboard.content, "averyveryverylo");

  EXPECT_EQ(send("{CLEAR}"), "vClear ^Clear");
  EXPECT_EQ(clipboard.content, "");
}

TEST_F(KeyStringSenderTest, LockKeysToggleOnlyWhenTheyDiffer) {
  input.locks = {{LockKey::NumLock, true}, {LockKey::CapsLock, false}};
  EXPECT_EQ(send("{NUMLOCKON}{CAPSLOCKOFF}"), "");
  EXPECT_EQ(send("{NUMLOCKOFF}{CAPSLOCKON}"), "vNumLock ^NumLock vCaps ^Caps");
  input.locks.clear();  // a backend that cannot tell
  EXPECT_EQ(send("{NUMLOCKOFF}{CAPSLOCKON}"), "");
}

TEST_F(KeyStringSenderTest, InputMethodNamesGoToTheSwitch) {
  EXPECT_EQ(send("{IMEON}{IMEOFF}{imeon}{IME}"), "v0x19 ^0x19");
  EXPECT_EQ(inputMethod.calls, (std::vector<bool>{true, false}));

  KeyStringSender withoutSwitch{input, clock, clipboard, system, settings};
  log.clear();
  withoutSwitch.send("{IMEON}a", 0);
  EXPECT_EQ(joined(log), "vA ^A");
}

TEST_F(KeyStringSenderTest, KeysHeldBackGoOutBeforeEveryPauseAndInputMethodSwitch) {
  // The backend may hold a text's key events back to send them together;
  // none may still wait when the sender pauses or switches the input method.
  std::vector<int> unsentAtPause;
  clock.duringSleep = [&] { unsentAtPause.push_back(input.unsentKeys); };
  inputMethod.input = &input;
  for (const auto& [keys, interval, press] : {std::tuple{"ab{WAIT}c", 0, 0},
                                              {"ab+c", 50, 0},
                                              {"a{SHIFTDOWN}b{SHIFTUP}", 0, 1},
                                              {"x{IMEON}y{IMEOFF}", 0, 0}}) {
    SCOPED_TRACE(keys);
    settings.keyPressLength = press;
    unsentAtPause.clear();
    inputMethod.unsentAtSwitch.clear();
    EXPECT_NE(send(keys, interval), "");
    for (const int unsent : unsentAtPause) EXPECT_EQ(unsent, 0);
    for (const int unsent : inputMethod.unsentAtSwitch) EXPECT_EQ(unsent, 0);
    EXPECT_FALSE(unsentAtPause.empty() && inputMethod.unsentAtSwitch.empty());
  }
}

class RecordingDirectPaste : public DirectPaste {
 public:
  bool pasteIntoFocusedControl() override {
    ++calls;
    return works;
  }
  bool works = true;
  int calls = 0;
};

TEST_F(KeyStringSenderTest, TextPasteSendsThePasteMethodsKeystroke) {
  RecordingDirectPaste direct;
  TextPaste paste{clipboard, sender, clock, settings, &direct};
  TextPaste pasteWithoutDirect{clipboard, sender, clock, settings};
  struct PasteCase {
    int method;
    bool directWorks;
    TextPaste* paster;
    std::string events;
    int directCalls;
  };
  const std::vector<PasteCase> cases = {
      {0, true, &paste, "W1 vShift vInsert ^Insert ^Shift W100", 0},
      {1, true, &paste, "W1 vCtrl vV ^V ^Ctrl W100", 0},
      {2, true, &paste, "W1", 1},
      {2, false, &paste, "W1 vCtrl vV ^V ^Ctrl W100", 1},
      {2, true, &pasteWithoutDirect, "W1 vCtrl vV ^V ^Ctrl W100", 0},
      {7, true, &paste, "W1 vCtrl vV ^V ^Ctrl W100", 0},
  };
  for (const auto& c : cases) {
    settings.pasteMethod = c.method;
    direct.works = c.directWorks;
    direct.calls = 0;
    clipboard.content.reset();
    log.clear();
    EXPECT_TRUE(c.paster->paste(cp932::sj("日本{語}"), false, 100));
    EXPECT_EQ(joined(log), c.events) << c.method;
    EXPECT_EQ(direct.calls, c.directCalls) << c.method;
    EXPECT_EQ(clipboard.content, cp932::sj("日本{語}"));
  }
}

TEST_F(KeyStringSenderTest, TextPasteClipboardOnlyAndWriteFailure) {
  TextPaste paste{clipboard, sender, clock, settings};
  EXPECT_TRUE(paste.paste("abc", true));
  EXPECT_EQ(clipboard.content, "abc");
  EXPECT_TRUE(log.empty());

  // A failed write must not paste what was on the clipboard before.
  clipboard.failWrites = true;
  EXPECT_FALSE(paste.paste("new", false));
  EXPECT_EQ(clipboard.content, "abc");
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace quillon::ops
