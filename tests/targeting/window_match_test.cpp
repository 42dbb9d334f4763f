#include "targeting/window_match.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/sim/sim_windows.h"
#include "support/comma_expander.h"

namespace quillon::targeting {
namespace {

using cp932::sj;

class WindowMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Front to back.
    desktop.add(sj("無題 - メモ帳"), "Notepad");
    desktop.add("Report", "XNotepad2", false);
    desktop.add("Monthly Report - Viewer", "ViewerFrame");
    desktop.add("", "EmptyTitle");
    desktop.add(sj("ソフト"), "SoftClass");
    desktop.add("Dup", "DupClass", false);
    desktop.add("Dup", "DupClass");
    desktop.add("Comma,Title", "Cls");
    desktop.add("Long" + std::string(250, 'a') + "XYZ", "LongTitle");
  }

  platform::sim::SimWindows desktop;
};

TEST_F(WindowMatchTest, ModesAndPatterns) {
  struct Case {
    std::string mode, pattern;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"0", sj("メモ帳"), true},
      {"0", sj("\"無題 - メモ帳\""), true},
      {"0", sj("\"メモ帳\""), false},
      {"0", "Report", true},       // part of "Monthly Report - Viewer"
      {"0", "\"Report\"", false},  // that title belongs to a hidden window
      {"1", "\"Report\"", true},
      {"0", "report", false},  // case matters
      {"2", "Notepad", true},
      {"2", "\"XNotepad2\"", false},
      {"3", "\"XNotepad2\"", true},
      {"3", "\"Notepad\"", true},
      {"2", "\"ViewerFrame\"", true},
      {"1", "ViewerFrame", false},  // title modes do not look at classes
      {"0", "", false},
      {"0", "\"\"", false},           // empty titles are skipped
      {"2", "\"EmptyTitle\"", true},  // but not in class modes
      {"0", "\\", false},             // the trail byte of "ソ" is 0x5C
      {"0", sj("ソ"), true},
      {"0", "aX", true},  // the title is read up to 255 bytes
      {"0", "XY", false},
      {"4", sj("\"無題 - メモ帳\";\"Notepad\""), true},
      {"4", sj("無題 - メモ帳;Notepad"), true},
      {"4", sj("メモ帳;Notepad"), false},  // both halves exact
      {"4", "Notepad;" + sj("無題 - メモ帳"), false},
      {"4", sj("無題 - メモ帳"), false},  // no ";"
      {"5", "a;b;c", false},
      {"4", "Report;XNotepad2", false},
      {"5", "Report;XNotepad2", true},
      {"4", "Dup;DupClass", false},  // the one window found is the hidden one in front
      {"5", "Dup;DupClass", true},
      {"4", "Comma!COMMA!Title;Cls", true},
      {"6", sj("メモ帳"), false},
      {"01", sj("メモ帳"), false},
      {"", sj("メモ帳"), false},
  };
  model::testing::CommaExpander expander;
  for (const Case& c : cases) {
    EXPECT_EQ(windowShown(desktop, c.mode, c.pattern, &expander), c.shown)
        << "mode " << c.mode << " pattern " << cp932::toUtf8(c.pattern);
  }
}

TEST_F(WindowMatchTest, FindWindowTakesTheFrontMostMatch) {
  const auto found = findWindow(desktop.windows, "Dup", std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->visible);
  EXPECT_EQ(findWindow(desktop.windows, std::nullopt, "Cls")->title, "Comma,Title");
  EXPECT_FALSE(findWindow(desktop.windows, "Dup", "Cls"));
}

}  // namespace
}  // namespace quillon::targeting
