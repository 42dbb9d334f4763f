#include "recording/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/key_names.h"
#include "platform/cp932.h"

namespace quillon::recording {
namespace {

using platform::HookEvent;
using platform::MouseButton;
using Type = HookEvent::Type;

// A synthetic stream: each helper stamps the event `gap` ms after the last.
class Stream {
 public:
  explicit Stream(RecorderOptions options = {}) { recorder.begin(options, now); }

  Stream& down(MouseButton b, int x, int y, int gap = 100) {
    return add({Type::ButtonDown, b, 0, 0, x, y}, gap);
  }
  Stream& up(MouseButton b, int x, int y, int gap = 100) {
    return add({Type::ButtonUp, b, 0, 0, x, y}, gap);
  }
  Stream& click(MouseButton b, int x, int y, int gap = 100) {
    return down(b, x, y, gap).up(b, x, y, 50);
  }
  Stream& wheel(int delta, int x, int y, int gap = 100) {
    return add({Type::Wheel, MouseButton::Left, delta, 0, x, y}, gap);
  }
  Stream& keyDown(int vk, int gap = 100) {
    return add({Type::KeyDown, MouseButton::Left, 0, vk}, gap);
  }
  Stream& keyUp(int vk, int gap = 20) { return add({Type::KeyUp, MouseButton::Left, 0, vk}, gap); }
  Stream& tap(int vk, int gap = 100) { return keyDown(vk, gap).keyUp(vk); }
  Stream& type(std::string_view letters) {
    for (char c : letters) tap(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return *this;
  }
  std::vector<std::string> lines() { return recorder.stop(now); }

  Recorder recorder;
  std::int64_t now = 10'000;

 private:
  Stream& add(HookEvent e, int gap) {
    now += gap;
    e.timeMs = now;
    recorder.handle(e);
    return *this;
  }
};

std::string sj(std::string_view utf8) {
  return cp932::sj(utf8);
}
constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;
constexpr auto M = MouseButton::Middle;
constexpr int kShift = 0xA0, kCtrl = 0xA2, kAlt = 0xA4, kEnter = 0x0D;

TEST(RecorderMouse, ClicksDragsAndDoubleClicksByDistanceAndTime) {
  struct Case {
    const char* what;
    std::function<void(Stream&)> act;
    std::vector<std::string> expected;  // UTF-8
  };
  const std::vector<Case> cases{
      {"press and release 2 px apart: a click at the press point",
       [](Stream& s) { s.down(L, 100, 200).up(L, 102, 198); },
       {"0000,0100,0200,左ｸﾘｯｸ,"}},
      {"4 px apart: a drag and a drop",
       [](Stream& s) { s.down(L, 100, 200).up(L, 104, 200); },
       {"0000,0100,0200,ﾄﾞﾗｯｸﾞ,", "0000,0104,0200,ﾄﾞﾛｯﾌﾟ,"}},
      {"held 3.5 s: the drop's delay is the seconds held",
       [](Stream& s) { s.down(L, 10, 10).up(L, 300, 300, 3500); },
       {"0000,0010,0010,ﾄﾞﾗｯｸﾞ,", "0003,0300,0300,ﾄﾞﾛｯﾌﾟ,"}},
      {"two quick clicks: one double click; a third adds a click",
       [](Stream& s) { s.click(L, 50, 50).click(L, 51, 52).click(L, 51, 52); },
       {"0000,0051,0052,Ｗｸﾘｯｸ,", "0000,0051,0052,左ｸﾘｯｸ,"}},
      {"two clicks slower than the double-click time stay two",
       [](Stream& s) { s.click(L, 50, 50).click(L, 50, 50, 600); },
       {"0000,0050,0050,左ｸﾘｯｸ,", "0000,0050,0050,左ｸﾘｯｸ,"}},
      {"two quick clicks 5 px apart stay two",
       [](Stream& s) { s.click(L, 50, 50).click(L, 55, 50); },
       {"0000,0050,0050,左ｸﾘｯｸ,", "0000,0055,0050,左ｸﾘｯｸ,"}},
      {"the double click carries the delay of its first press",
       [](Stream& s) { s.click(L, 50, 50, 2300).click(L, 50, 50); },
       {"0002,0050,0050,Ｗｸﾘｯｸ,"}},
      {"right and middle: clicks, doubles, drags",
       [](Stream& s) {
         s.click(R, 5, 5).click(R, 5, 5).click(M, 9, 9).click(M, 9, 9);
         s.down(R, 20, 20, 1000).up(R, 40, 20).down(M, 1, 1, 1000).up(M, 1, 1);
       },
       {"0000,0005,0005,RWｸﾘｯｸ,", "0000,0009,0009,MWｸﾘｯｸ,", "0000,0020,0020,右Drag,",
        "0000,0040,0020,右Drop,", "0000,0001,0001,中ｸﾘｯｸ,"}},
      {"wheel: its delta, keys before it written out first",
       [](Stream& s) { s.type("a").wheel(-240, 7, 8).wheel(120, 7, 8); },
       {"0000,0000,0000,ｷｰOnly,a", "0000,0007,0008,MWheel,-240", "0000,0007,0008,MWheel,120"}},
      {"extra buttons: back and forward on the press, releases ignored",
       [](Stream& s) { s.click(MouseButton::Back, 3, 4).click(MouseButton::Forward, 3, 4); },
       {"0000,0003,0004,戻ｸﾘｯｸ,", "0000,0003,0004,進ｸﾘｯｸ,"}},
      {"a point off the screen is written as the nearest edge",
       [](Stream& s) { s.click(L, -5, 12000); },
       {"0000,0000,9999,左ｸﾘｯｸ,"}},
  };
  for (const Case& c : cases) {
    Stream s;
    c.act(s);
    std::vector<std::string> expected;
    for (const std::string& line : c.expected) expected.push_back(sj(line));
    EXPECT_EQ(s.lines(), expected) << c.what;
  }
}

// Every recorded press gets its release, or the playback would leave the
// button held: over the control window and when the recording ends.
TEST(RecorderMouse, EveryRecordedPressIsReleased) {
  struct Case {
    const char* what;
    std::function<void(Stream&)> act;
    std::vector<std::string> expected;  // UTF-8
  };
  const std::vector<Case> cases{
      {"a drag let go over the control window still drops there",
       [](Stream& s) { s.down(L, 100, 100).up(L, 520, 510); },
       {"0000,0100,0100,ﾄﾞﾗｯｸﾞ,", "0000,0520,0510,ﾄﾞﾛｯﾌﾟ,"}},
      {"a press on the control window is not recorded, nor its release elsewhere",
       [](Stream& s) { s.down(L, 520, 510).up(L, 300, 300).click(L, 10, 10, 600); },
       {"0000,0010,0010,左ｸﾘｯｸ,"}},
      {"stopped with the left button down: released where it was pressed",
       [](Stream& s) { s.down(L, 40, 50); },
       {"0000,0040,0050,左ｸﾘｯｸ,"}},
      {"stopped with Shift and the left button down",
       [](Stream& s) { s.keyDown(kShift).down(L, 40, 50); },
       {"0000,0000,0000,ｷｰOnly,{SHIFT}", "0000,0040,0050,S+ｸﾘｯｸ,"}},
      {"stopped in the second press of a double click: one double click",
       [](Stream& s) { s.click(L, 50, 50).down(L, 50, 50); },
       {"0000,0050,0050,Ｗｸﾘｯｸ,"}},
      {"stopped with the right button down while typing: the keys after it",
       [](Stream& s) { s.down(R, 60, 70).type("ab"); },
       {"0000,0060,0070,右ｸﾘｯｸ,", "0000,0000,0000,ｷｰOnly,ab"}},
      {"stopped with the middle button held across a left click",
       [](Stream& s) { s.down(M, 5, 5).click(L, 100, 100); },
       {"0000,0005,0005,中Drag,", "0000,0100,0100,左ｸﾘｯｸ,", "0000,0005,0005,中Drop,"}},
  };
  for (const Case& c : cases) {
    Stream s;
    s.recorder.setIgnoredArea(ScreenArea{500, 500, 67, 39});
    c.act(s);
    std::vector<std::string> expected;
    for (const std::string& line : c.expected) expected.push_back(sj(line));
    EXPECT_EQ(s.lines(), expected) << c.what;
  }
}

TEST(RecorderMouse, ShiftAndCtrlMakeTheirKindsAtPressAndRelease) {
  Stream s;
  s.keyDown(kShift).click(L, 10, 10).keyUp(kShift);
  s.keyDown(kCtrl, 1000).down(L, 10, 10).up(L, 90, 10).keyUp(kCtrl);
  s.down(L, 200, 200, 1000).keyDown(kShift).up(L, 300, 300).keyUp(kShift);
  EXPECT_EQ(s.lines(),
            (std::vector<std::string>{
                sj("0000,0000,0000,ｷｰOnly,{SHIFT}"), sj("0000,0010,0010,S+ｸﾘｯｸ,"),
                sj("0000,0000,0000,ｷｰOnly,{CTRL}"), "0000,0010,0010,C+Drag,",
                "0000,0090,0010,C+Drop,", sj("0000,0200,0200,ﾄﾞﾗｯｸﾞ,"), "0000,0300,0300,S+Drop,",
                // A release writes no pending keys: the Shift comes after the drop.
                sj("0000,0000,0000,ｷｰOnly,{SHIFT}")}));
}

TEST(RecorderKeys, ModifiersPrefixTheKeyAndTakeBackTheirOwnName) {
  struct Case {
    const char* what;
    std::vector<int> downs;  // pressed in turn, all held until the end
    std::string text;
  };
  const std::vector<Case> cases{
      {"Shift+A", {kShift, 'A'}, "+a"},
      {"Ctrl, Shift, A: Shift wins, only {SHIFT} is taken back", {kCtrl, kShift, 'A'}, "{CTRL}+a"},
      {"Shift, Ctrl, A: {CTRL} is last, a + name does not take it back",
       {kShift, kCtrl, 'A'},
       "{SHIFT}{CTRL}+a"},
      {"Alt+F4", {kAlt, 0x73}, "%{F4}"},
      {"Ctrl+Enter", {kCtrl, kEnter}, "^{ENTER}"},
      {"Shift+ro key types an underscore", {kShift, 0xE2}, "+_"},
      {"right Shift is its own name and prefixes too", {0xA1, 'B'}, "{RSHIFT}+b"},
      {"the eisu key writes nothing", {0xF0}, ""},
  };
  for (const Case& c : cases) {
    Stream s;
    for (int vk : c.downs) s.keyDown(vk);
    const std::vector<std::string> lines = s.lines();
    if (c.text.empty()) {
      EXPECT_TRUE(lines.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0], sj("0000,0000,0000,ｷｰOnly,") + c.text) << c.what;
  }
}

TEST(RecorderKeys, NamesPlayBackThroughTheKeyTable) {
  // Every braced name written must be one the sender knows, or it would be skipped.
  for (int vk = 1; vk < 0xFF; ++vk) {
    const std::string name = ops::recordedKeyName(vk, {});
    if (name.size() < 3 || name.front() != '{' || name == "{,}" || name == "{+}" || name == "{^}")
      continue;
    const std::string inner = name.substr(1, name.size() - 2);
    if (inner == "RSHIFT" || inner == "RCTRL" || inner == "IMEON" || inner == "IMEOFF") continue;
    if (inner.starts_with("F") && std::stoi(inner.substr(1)) > 16) continue;  // no key past F16
    EXPECT_TRUE(ops::keyTableCode(inner).has_value()) << name << " for " << vk;
  }
}

TEST(RecorderKeys, KeysBeforeAClickAreOneLineWithTheDelayOfTheFirstKey) {
  Stream s;
  s.type("ab").keyDown(kEnter, 2500).keyUp(kEnter).click(L, 1, 1, 1300);
  // "a" came 100 ms after the start; the click 1.3 s after Enter.
  EXPECT_EQ(s.lines(), (std::vector<std::string>{sj("0000,0000,0000,ｷｰOnly,ab{ENTER}"),
                                                 sj("0001,0001,0001,左ｸﾘｯｸ,")}));
  Stream late;
  late.keyDown('X', 4300);
  EXPECT_EQ(late.lines(), std::vector<std::string>{sj("0004,0000,0000,ｷｰOnly,x")});
}

TEST(RecorderKeys, LongTextSplitsAfter189BytesAndNeverPasses200) {
  Stream s;
  for (int i = 0; i < 190; ++i) s.tap('Q', 10);
  const std::vector<std::string> first = s.lines();
  ASSERT_EQ(first.size(), 1u);  // 190 bytes > 189: written out at the 190th key
  EXPECT_EQ(first[0], sj("0000,0000,0000,ｷｰOnly,") + std::string(190, 'q'));

  // 189 bytes and then a 14-byte name: the name starts the next line.
  Stream t;
  for (int i = 0; i < 189; ++i) t.tap('Q', 10);
  t.keyDown(kShift).keyDown(0x2C);  // +{PRINTSCREEN}
  const std::vector<std::string> lines = t.lines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string head = sj("0000,0000,0000,ｷｰOnly,");
  EXPECT_EQ(lines[0], head + std::string(189, 'q'));
  EXPECT_EQ(lines[1], head + "+{PRINTSCREEN}");
  for (const std::string& line : lines) EXPECT_LE(line.size() - head.size(), kKeyTextMaxBytes);

  // Bare modifiers never split: the text may pass 189 until the next key.
  Stream u;
  for (int i = 0; i < 186; ++i) u.tap('Q', 10);
  u.tap(kShift).tap(kCtrl);
  EXPECT_TRUE(u.recorder.buffer().empty());
  EXPECT_EQ(u.recorder.pendingKeys().size(), 186u + 7 + 6);
}

TEST(RecorderOptions, FixedIntervalAndContent) {
  RecorderOptions fixed;
  fixed.fixedInterval = true;
  fixed.fixedSeconds = 2;
  Stream s(fixed);
  s.type("a").click(L, 5, 5, 5000).click(R, 5, 5);
  for (const std::string& line : s.lines()) EXPECT_TRUE(line.starts_with("0002,")) << line;

  RecorderOptions mouse;
  mouse.content = Content::MouseOnly;
  Stream m(mouse);
  m.type("ab").keyDown(kShift).click(L, 5, 5);  // Shift still makes S+ kinds
  EXPECT_EQ(m.lines(), std::vector<std::string>{sj("0000,0005,0005,S+ｸﾘｯｸ,")});

  RecorderOptions keys;
  keys.content = Content::KeysOnly;
  Stream k(keys);
  k.click(L, 5, 5).type("ab").click(L, 9, 9);
  EXPECT_EQ(k.lines(), std::vector<std::string>{sj("0000,0000,0000,ｷｰOnly,ab")});
}

TEST(RecorderKeys, TheProgramsHotKeysAreNotRecorded) {
  RecorderOptions options;
  options.ignoredKeys = {{0x78, true, true, false},
                         {'P', false, true, false}};  // Ctrl+Shift+F9, Ctrl+P
  Stream s(options);
  s.type("ab");
  s.keyDown(kCtrl).keyDown(kShift).keyDown(0x78).keyUp(0x78).keyUp(kShift).keyUp(kCtrl);
  s.keyDown(kCtrl).tap('P').keyUp(kCtrl);
  s.keyDown(kShift).tap('P').keyUp(kShift);  // not a hot key: Shift+P
  s.keyDown(0x78);                           // F9 alone is not one either
  EXPECT_EQ(s.lines(), std::vector<std::string>{sj("0000,0000,0000,ｷｰOnly,ab+p{F9}")});
}

TEST(RecorderCounter, CountsWholeSecondsAfterTheFirst1200Ms) {
  Recorder r;
  r.begin({}, 0);
  const std::vector<std::pair<std::int64_t, int>> table{{0, 0},    {1199, 0}, {1200, 1},
                                                        {2199, 1}, {2200, 2}, {10'200, 10}};
  for (const auto& [at, value] : table) EXPECT_EQ(r.counterAt(at), value) << at;
  r.stop();
  EXPECT_EQ(r.counterAt(5000), 0);  // stopped
}

TEST(RecorderLifecycle, OwnWindowPauseAndStop) {
  Stream s;
  s.recorder.setIgnoredArea(ScreenArea{500, 500, 67, 39});
  s.click(L, 10, 10).down(L, 520, 510).up(L, 520, 510);  // the pause button
  EXPECT_EQ(s.recorder.stop(), std::vector<std::string>{sj("0000,0010,0010,左ｸﾘｯｸ,")});
  // Paused: nothing is recorded and the hooks' state is fresh after resume.
  s.click(L, 10, 10);
  EXPECT_TRUE(s.recorder.buffer().empty());
  s.recorder.resume(s.now);
  s.click(L, 10, 10);  // not a double click with the one before the pause
  EXPECT_EQ(s.lines(), std::vector<std::string>{sj("0000,0010,0010,左ｸﾘｯｸ,")});

  // Stopped with a key down: the key is written, its release later is harmless.
  Stream k;
  k.keyDown(kShift).keyDown('A');
  EXPECT_EQ(k.lines(), std::vector<std::string>{sj("0000,0000,0000,ｷｰOnly,+a")});
  k.keyUp('A').keyUp(kShift);
  EXPECT_TRUE(k.lines().empty());  // zero events: no lines
}

TEST(RecordedLines, InsertAfterTheLastSelectedOrAtTheTop) {
  const std::vector<std::string> lines{"r1", "r2"};
  struct Case {
    std::vector<int> selected;
    std::vector<std::string> after;
    int last;
  };
  const std::vector<Case> cases{
      {{}, {"r1", "r2", "a", "b", "c"}, 1},
      {{0, 1}, {"a", "b", "r1", "r2", "c"}, 3},
      {{2}, {"a", "b", "c", "r1", "r2"}, 4},
  };
  for (const Case& c : cases) {
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(insertRecordedLines(list, c.selected, lines), c.last);
    EXPECT_EQ(list, c.after);
  }
  std::vector<std::string> list{"a"};
  EXPECT_EQ(insertRecordedLines(list, {0}, {}), std::nullopt);
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace quillon::recording
