#include "targeting/button_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/sim/sim_controls.h"
#include "platform/sim/sim_windows.h"

namespace quillon::targeting {
namespace {

using cp932::sj;

// A dialog "Dlg" (class "TDlg") with an "OK" push button, a "&Cancel" one, a
// disabled "Retry", a hidden "Ignore", a label "Help" and a check box "Keep"
// of class "TCheckBUTTON"; and the program's own main window with a "Run"
// button.
class ButtonSearchTest : public ::testing::Test {
 protected:
  ButtonSearchTest() {
    dialog = windows.add("Dlg", "TDlg");
    controls.add(dialog, "Button", "OK");
    controls.add(dialog, "Button", "&Cancel");
    controls.add(dialog, "Button", "Retry", true, false);
    controls.add(dialog, "Button", "Ignore", false, true);
    controls.add(dialog, "Static", "Help");
    controls.add(dialog, "TCheckBUTTON", "Keep");
    controls.add(dialog, "Button", "  ");
    own = windows.add("Quillon Tessaly", "TfrmStav");
    controls.add(own, "TButton", "Run");
  }

  platform::sim::SimWindows windows;
  platform::sim::SimControls controls{&windows};
  ButtonSearch search{windows, controls};
  platform::WindowId dialog, own;
};

TEST_F(ButtonSearchTest, CaptionsEnabledAndVisibleButtonsOnly) {
  struct Case {
    std::string target;  // UTF-8
    bool shown;
  };
  const std::vector<Case> cases = {
      {"OK", true},
      {"\"OK\"", true},
      {"&OK", false},
      {"Cancel", false},  // the accelerator is part of the caption
      {"&Cancel", true},
      {"ok", false},
      {"Retry", false},   // disabled
      {"Ignore", false},  // hidden
      {"Help", false},    // not a button
      {"Keep", true},     // any class with "button" in it, in any case
      {"  ", false},      // blank captions never count
      {"", false},
      {"Run", false},  // the program's own window is not searched
      {"ﾀｲﾄﾙ,Dlg,OK", true},
      {"ﾀｲﾄﾙ,\"Dlg\",\"OK\"", true},
      {"ﾀｲﾄﾙ,Dl,OK", false},  // exact titles
      {"ｸﾗｽ,TDlg,&Cancel", true},
      {"ｸﾗｽ,\"TDlg\",Retry", false},
      {"ﾀｲﾄﾙ&ｸﾗｽ,Dlg;TDlg,OK", true},
      {"ﾀｲﾄﾙ&ｸﾗｽ,\"Dlg\";\"TDlg\",OK", true},
      {"ﾀｲﾄﾙ&ｸﾗｽ,\"Dlg;TDlg\",OK", true},
      {"ﾀｲﾄﾙ&ｸﾗｽ,TDlg;Dlg,OK", false},
      {"ﾀｲﾄﾙ&ｸﾗｽ,Dlg,OK", false},
      {"ﾀｲﾄﾙ,Quillon Tessaly,Run", false},
      {"ｸﾗｽ,TfrmStav,Run", false},
      {"OK,Dlg", false},  // two fields
      {"ﾀｲﾄﾙ,Dlg,OK,x", false},
      {"Window,Dlg,OK", false},
  };
  for (const Case& c : cases) EXPECT_EQ(search.buttonShown(sj(c.target)), c.shown) << c.target;
}

TEST_F(ButtonSearchTest, HiddenOrHungWindowsAreNotSearched) {
  windows.hung.insert(dialog);
  EXPECT_FALSE(search.buttonShown("OK"));
  // Named on its own, a window is searched without the answer test.
  EXPECT_TRUE(search.buttonShown(sj("ﾀｲﾄﾙ,Dlg,OK")));
  windows.hung.clear();
  windows.find(dialog)->visible = false;
  EXPECT_FALSE(search.buttonShown("OK"));
  EXPECT_FALSE(search.buttonShown(sj("ﾀｲﾄﾙ,Dlg,OK")));
}

TEST_F(ButtonSearchTest, TheMainWindowIsSkippedByIdToo) {
  const auto main = windows.add("Stavo", "Qt6Window");
  controls.add(main, "Button", "Stop");
  EXPECT_TRUE(search.buttonShown("Stop"));
  search.setMainWindow(main);
  EXPECT_FALSE(search.buttonShown("Stop"));
  EXPECT_FALSE(search.buttonShown(sj("ﾀｲﾄﾙ,Stavo,Stop")));
}

}  // namespace
}  // namespace quillon::targeting
