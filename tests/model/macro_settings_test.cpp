#include "model/macro_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/shortcut_text.h"
#include "platform/cp932.h"

namespace quillon::model {
namespace {

using cp932::sj;

// ---- shortcut text -------------------------------------------------------

TEST(ShortcutText, RoundTripsThroughTheTextForm) {
  struct Case {
    Shortcut shortcut;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{false, true, false, 'S'}, "Ctrl+S"},      {{true, true, true, 0x7B}, "Shift+Ctrl+Alt+F12"},
      {{false, false, true, 0x87}, "Alt+F24"},    {{false, false, false, '7'}, "7"},
      {{false, false, false, 0x08}, "BkSp"},      {{true, false, false, 0x22}, "Shift+PgDn"},
      {{false, true, false, 0x2E}, "Ctrl+Del"},   {{false, false, false, 0x60}, "Num 0"},
      {{false, true, false, 0x6B}, "Ctrl+Num +"}, {{false, false, false, 0x6E}, "Num ."},
      {{false, false, false, 0x20}, "Space"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortcutToText(c.shortcut), c.text);
    EXPECT_EQ(textToShortcut(c.text), c.shortcut) << c.text;
  }
}

TEST(ShortcutText, ParsingIgnoresCaseAndModifierOrder) {
  EXPECT_EQ(textToShortcut("ctrl+alt+pgup"), (Shortcut{false, true, true, 0x21}));
  EXPECT_EQ(textToShortcut("Alt+Shift+a"), (Shortcut{true, false, true, 'A'}));
  EXPECT_EQ(textToShortcut("NUM *"), (Shortcut{false, false, false, 0x6A}));
}

TEST(ShortcutText, TextNamingNoKeyIsNone) {
  for (std::string_view text : {"", "Ctrl+", "Ctrl+Foo", "+", "F25", "Num", "A ", "Ctrl+S+X"}) {
    EXPECT_FALSE(textToShortcut(text)) << '"' << text << '"';
  }
  // A key without a name cannot be written, so it is stored as none.
  EXPECT_EQ(shortcutToText({true, true, false, 0}), "");
  EXPECT_EQ(shortcutToText({false, true, false, 0x5B}), "");  // the Windows key
}

// ---- settings block ------------------------------------------------------

// Every field different from its default, so a field in the wrong place shows.
MacroSettings distinctSettings() {
  MacroSettings s;
  s.clickLength = 5;
  s.speedRate = 250;
  s.keyPressLength = 12;
  s.askRepeatCount = true;
  s.pasteMethod = 2;
  s.intervalInTenths = true;
  s.randomInterval = true;
  s.randomIntervalLow = 7;
  s.randomIntervalHigh = 9999;
  s.randomCoordinates = true;
  s.randomXLow = 1;
  s.randomXHigh = 22;
  s.randomYLow = 333;
  s.randomYHigh = 4444;
  s.startInTray = true;
  s.startTimer = true;
  s.startHour = 9;
  s.startMinute = 30;
  s.stopTimer = true;
  s.stopHour = 17;
  s.stopMinute = 5;
  s.stopAllAtStop = false;
  s.runEndAtStop = true;
  s.playAtLaunch = true;
  s.closeAtEnd = true;
  s.noMinimise = true;
  s.keyInterval = 7;
  s.stepInterval = 20;
  s.moveClickInterval = 75;
  s.mouseInterval = 6;
  s.playStopHotKey = {false, true, false, 'S'};
  s.pauseHotKey = {true, false, true, 0x70};
  s.showMessage = true;
  s.messagePosition = 3;
  s.messageOnTop = true;
  s.messageText = sj("再生中です");
  s.conditionInterval = 250;
  return s;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Overwrites bytes of `block` from the 1-based position `pos`.
std::string withBytes(std::string block, std::size_t pos, std::string_view bytes) {
  block.replace(pos - 1, bytes.size(), bytes);
  return block;
}

TEST(SettingsBlock, EncodesEveryFieldAtItsPosition) {
  const std::string expected = std::string("5 250121211") +  // 1-11
                               "0007"
                               "9999"
                               "1"
                               "0001"
                               "0022"
                               "0333"
                               "4444"
                               " -" +  // 12-38
                               "10930"
                               "11705"
                               "01111"
                               "07"
                               "20"
                               "75"
                               "06" +  // 39-61
                               padded("Ctrl+S", 50) +
                               padded("Shift+Alt+F1", 50) +                      // 62-161
                               "131  " + padded(sj("再生中です"), 256) + "250";  // 162-425
  EXPECT_EQ(encodeSettingsBlock(distinctSettings()), expected);
  EXPECT_EQ(expected.size(), kSettingsBlockSize);

  const std::string defaults = encodeSettingsBlock(MacroSettings{});
  EXPECT_EQ(defaults.substr(0, 61), std::string("0 100000100") +
                                        "0000"
                                        "0000"
                                        "0"
                                        "0000"
                                        "0000"
                                        "0000"
                                        "0000"
                                        " )" +
                                        "00000"
                                        "00000"
                                        "10000"
                                        "03"
                                        "10"
                                        "50"
                                        "10");
  EXPECT_EQ(defaults.size(), kSettingsBlockSize);
}

TEST(SettingsBlock, DecodeRestoresWhatEncodeWrote) {
  bool failed = true;
  EXPECT_EQ(decodeSettingsBlock(encodeSettingsBlock(distinctSettings()), MacroSettings{}, &failed),
            distinctSettings());
  EXPECT_FALSE(failed);
  EXPECT_EQ(decodeSettingsBlock(encodeSettingsBlock(MacroSettings{}), distinctSettings()),
            MacroSettings{});
}

TEST(SettingsBlock, OverlongMessageTextIsCutAtACharacterBoundary) {
  MacroSettings s;
  s.messageText =
      "x" + std::string(200, 'a') + sj("ああああああああああああああああああああああああああああ");
  const std::string block = encodeSettingsBlock(s);
  ASSERT_EQ(block.size(), kSettingsBlockSize);
  const MacroSettings read = decodeSettingsBlock(block, MacroSettings{});
  EXPECT_EQ(read.messageText, cp932::truncateAtCharBoundary(s.messageText, 256));
  EXPECT_EQ(read.conditionInterval, 1);
}

TEST(SettingsBlock, LenientFieldsTakeTheirFallbacks) {
  struct Case {
    std::size_t pos;
    std::string bytes;
    std::function<int(const MacroSettings&)> field;
    int expected;
  };
  const auto clickLength = [](const MacroSettings& s) { return s.clickLength; };
  const auto speedRate = [](const MacroSettings& s) { return s.speedRate; };
  const std::vector<Case> cases = {
      {1, "-", clickLength, 1},
      {1, "(", clickLength, 0},
      {1, "x", clickLength, 0},
      {1, "7", clickLength, 7},
      {3, "000", speedRate, 100},
      {3, "1x0", speedRate, 100},
      {3, "075", speedRate, 75},
      {6, "ab", [](const MacroSettings& s) { return s.keyPressLength; }, 0},
      {8, "2", [](const MacroSettings& s) { return int(s.askRepeatCount); }, 1},
      {8, "x", [](const MacroSettings& s) { return int(s.askRepeatCount); }, 0},
      {9, "x", [](const MacroSettings& s) { return s.pasteMethod; }, 1},
      {9, "0", [](const MacroSettings& s) { return s.pasteMethod; }, 0},
      {10, "x", [](const MacroSettings& s) { return int(s.intervalInTenths); }, 0},
      {12, "12a4", [](const MacroSettings& s) { return s.randomIntervalLow; }, 0},
      {33, "  42", [](const MacroSettings& s) { return s.randomYHigh; }, 42},
      {38, "-", [](const MacroSettings& s) { return int(s.startInTray); }, 1},
      {38, "1", [](const MacroSettings& s) { return int(s.startInTray); }, 0},
      {162, "2", [](const MacroSettings& s) { return int(s.showMessage); }, 0},
      {163, "x", [](const MacroSettings& s) { return s.messagePosition; }, 0},
      {164, "T", [](const MacroSettings& s) { return int(s.messageOnTop); }, 0},
      {423, "abc", [](const MacroSettings& s) { return s.conditionInterval; }, 1},
      {423, "000", [](const MacroSettings& s) { return s.conditionInterval; }, 0},
  };
  const std::string base = encodeSettingsBlock(distinctSettings());
  for (const Case& c : cases) {
    bool failed = true;
    const MacroSettings read =
        decodeSettingsBlock(withBytes(base, c.pos, c.bytes), distinctSettings(), &failed);
    EXPECT_EQ(c.field(read), c.expected) << "position " << c.pos << " \"" << c.bytes << '"';
    EXPECT_FALSE(failed);
  }
}

TEST(SettingsBlock, SpeedGroupFallsBackAsAWhole) {
  const std::string base = encodeSettingsBlock(distinctSettings());
  for (std::size_t pos : {56u, 58u, 60u}) {
    const MacroSettings read = decodeSettingsBlock(withBytes(base, pos, "x5"), MacroSettings{});
    EXPECT_EQ(read.stepInterval, 10) << pos;
    EXPECT_EQ(read.moveClickInterval, 50) << pos;
    EXPECT_EQ(read.mouseInterval, 10) << pos;
    EXPECT_EQ(read.keyInterval, 7) << "the timer group is still read";
  }
}

TEST(SettingsBlock, HotKeysAreTrimmedAndUnknownTextIsNone) {
  std::string block = encodeSettingsBlock(MacroSettings{});
  block = withBytes(block, 62, "  alt+f4 ");
  block = withBytes(block, 112, "Ctrl+Pause");
  const MacroSettings read = decodeSettingsBlock(block, MacroSettings{});
  EXPECT_EQ(read.playStopHotKey, (Shortcut{false, false, true, 0x73}));
  EXPECT_TRUE(read.pauseHotKey.none());
}

// A strict field that is not a number: the timer group and its companions
// take the failure values, lenient fields keep what was read, and the message
// group keeps the previous document's values.
TEST(SettingsBlock, StrictFieldNotANumberAppliesTheFailureRule) {
  MacroSettings previous;
  previous.showMessage = true;
  previous.messagePosition = 2;
  previous.messageOnTop = true;
  previous.messageText = sj("前の文書");
  previous.conditionInterval = 77;
  previous.startTimer = true;  // not kept: the failure rule sets it

  const std::string base = encodeSettingsBlock(distinctSettings());
  const std::vector<std::size_t> strictPositions = {39, 40, 41, 42, 43, 44, 45, 46, 47,
                                                    48, 49, 50, 51, 52, 53, 54, 55};
  for (std::size_t pos : strictPositions) {
    bool failed = false;
    const MacroSettings read = decodeSettingsBlock(withBytes(base, pos, "x"), previous, &failed);
    EXPECT_TRUE(failed) << pos;

    MacroSettings expected;  // failure values are the defaults of a new document
    expected.speedRate = 250;
    expected.intervalInTenths = true;
    expected.randomInterval = true;
    expected.randomIntervalLow = 7;
    expected.randomIntervalHigh = 9999;
    expected.randomCoordinates = true;
    expected.randomXLow = 1;
    expected.randomXHigh = 22;
    expected.randomYLow = 333;
    expected.randomYHigh = 4444;
    expected.showMessage = true;
    expected.messagePosition = 2;
    expected.messageOnTop = true;
    expected.messageText = sj("前の文書");
    expected.conditionInterval = 77;
    EXPECT_EQ(read, expected) << "position " << pos;
  }
}

TEST(SettingsBlock, ShortHeaders) {
  MacroSettings previous = distinctSettings();
  const std::string full = encodeSettingsBlock(distinctSettings());

  // Cut after 161: hot keys read, the message group at its defaults.
  bool failed = true;
  MacroSettings read = decodeSettingsBlock(full.substr(0, 161), previous, &failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(read.pauseHotKey, distinctSettings().pauseHotKey);
  EXPECT_FALSE(read.showMessage);
  EXPECT_EQ(read.messagePosition, 0);
  EXPECT_FALSE(read.messageOnTop);
  EXPECT_EQ(read.messageText, "");
  EXPECT_EQ(read.conditionInterval, 1);

  // Cut inside the message text: what is there is kept.
  read = decodeSettingsBlock(full.substr(0, 170), previous);
  EXPECT_TRUE(read.showMessage);
  EXPECT_EQ(read.messageText, sj("再生中です").substr(0, 4));
  EXPECT_EQ(read.conditionInterval, 1);

  // Cut before the timer group: missing strict fields fail.
  read = decodeSettingsBlock(full.substr(0, 40), previous, &failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(read.randomYHigh, 4444);
  EXPECT_EQ(read.messageText, previous.messageText);

  read = decodeSettingsBlock("", previous, &failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(read.speedRate, 100);
  EXPECT_EQ(read.randomYHigh, 0);
}

TEST(SettingsBlock, NewDocumentKeepsOnlyIntervalUnitRandomnessAndConditionInterval) {
  const MacroSettings current = distinctSettings();
  MacroSettings expected;
  expected.intervalInTenths = current.intervalInTenths;
  expected.randomInterval = current.randomInterval;
  expected.randomIntervalLow = current.randomIntervalLow;
  expected.randomIntervalHigh = current.randomIntervalHigh;
  expected.randomCoordinates = current.randomCoordinates;
  expected.randomXLow = current.randomXLow;
  expected.randomXHigh = current.randomXHigh;
  expected.randomYLow = current.randomYLow;
  expected.randomYHigh = current.randomYHigh;
  expected.conditionInterval = current.conditionInterval;
  EXPECT_EQ(newDocumentSettings(current), expected);
}

}  // namespace
}  // namespace quillon::model
