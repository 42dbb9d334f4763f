// The window list, the image dialogs' window picker and the button list
// without their widgets.
#include "targeting/window_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/sim/sim_controls.h"
#include "platform/sim/sim_system_devices.h"
#include "platform/sim/sim_windows.h"

namespace quillon::targeting {
namespace {

using cp932::sj;

class WindowListTest : public ::testing::Test {
 protected:
  WindowListTest() {
    editor = windows.add("Notes, draft - Editor", "XEditor");
    auto& w = windows.windows.back();
    w.left = 10, w.top = 20, w.width = 300, w.height = 200;
    hidden = windows.add("Hidden tool", "Tool", false);
    hung = windows.add("Hung", "Hung");
    windows.hung.insert(hung);
    windows.add("   ", "Blank");
    windows.add(sj("項目の編集 - 最初の処理の1行目"), "TfrmEdit");
    windows.add(sj("ｳｨﾝﾄﾞｳ一覧"), "TfrmTitle");
    maxed = windows.add("Big", "Big");
    windows.windows.back().maximized = true;
  }
  std::vector<std::string> titles(const WindowListModel& m) {
    std::vector<std::string> out;
    for (const auto& r : m.rows()) out.push_back(r.window.title);
    return out;
  }

  platform::sim::SimWindows windows;
  platform::WindowId editor = 0, hidden = 0, hung = 0, maxed = 0;
};

TEST_F(WindowListTest, ListsAnsweringTitledForeignWindows) {
  WindowListModel list(windows, WindowListUse::Target);
  list.refresh();
  EXPECT_EQ(titles(list), (std::vector<std::string>{"Notes, draft - Editor", "Big"}));
  EXPECT_EQ(list.rows()[0].mark, sj("○"));
  EXPECT_EQ(list.rows()[0].position, "10,20,300,200");
  EXPECT_EQ(list.rows()[1].position, "0,0,9999,9999");
  list.setVisibleOnly(false);
  list.refresh();
  EXPECT_EQ(titles(list),
            (std::vector<std::string>{"Notes, draft - Editor", "Hidden tool", "Big"}));
  EXPECT_EQ(list.rows()[1].mark, sj("×"));
}

TEST_F(WindowListTest, WritesTheTargetPerWay) {
  struct Case {
    bool visibleOnly;
    WindowKey key;
    bool exact;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {true, WindowKey::Title, true, "\"Notes!COMMA! draft - Editor\""},
      {true, WindowKey::Title, false, "Notes!COMMA! draft - Editor"},
      {false, WindowKey::Title, true, "1,\"Notes!COMMA! draft - Editor\""},
      {false, WindowKey::Title, false, "1,Notes!COMMA! draft - Editor"},
      {true, WindowKey::Class, true, "2,\"XEditor\""},
      {true, WindowKey::Class, false, "2,XEditor"},
      {false, WindowKey::Class, true, "3,\"XEditor\""},
      {false, WindowKey::Class, false, "3,XEditor"},
      {true, WindowKey::TitleAndClass, true, "4,\"Notes!COMMA! draft - Editor\";\"XEditor\""},
      {false, WindowKey::TitleAndClass, false, "5,\"Notes!COMMA! draft - Editor\";\"XEditor\""},
  };
  for (const Case& c : cases) {
    WindowListModel list(windows, WindowListUse::Target);
    list.setVisibleOnly(c.visibleOnly);
    list.refresh();
    EXPECT_FALSE(list.compose());
    list.pick(0);
    list.key = c.key;
    list.exact = c.exact;
    EXPECT_EQ(list.compose(), c.expected) << c.expected;
  }
}

TEST_F(WindowListTest, ActivateAdjustAndResolution) {
  WindowListModel activate(windows, WindowListUse::Activate);
  activate.refresh();
  activate.pick(1);
  activate.withPosition = true;
  EXPECT_EQ(activate.compose(), "\"Big\",0,0,9999,9999");

  // The adjust list leaves out the program's own titles.
  windows.add("Quillon Tessaly - a.stv", "Other");
  WindowListModel adjust(windows, WindowListUse::Adjust, "Quillon Tessaly");
  adjust.setVisibleOnly(false);
  adjust.refresh();
  ASSERT_EQ(adjust.rows().size(), 2u);
  adjust.pick(0);
  EXPECT_EQ(adjust.compose(), "10,20,300,200");
  adjust.withTitle = true;
  EXPECT_EQ(adjust.compose(), "10,20,300,200,Notes!COMMA! draft - Editor");

  platform::sim::SimDisplayModes modes;
  modes.offered = {{1024, 768, 24, 60}, {800, 600, 24, 75}};
  WindowListModel resolution(windows, WindowListUse::Resolution);
  resolution.refreshModes(modes);
  EXPECT_EQ(resolution.modes(), (std::vector<std::string>{"1024x768x24x60", "800x600x24x75"}));
  resolution.pick(1);
  EXPECT_EQ(resolution.compose(), "800x600x24x75");
}

TEST_F(WindowListTest, ImagePickerTargets) {
  windows.add("Image options", "TfrmImageSearch");
  std::vector<std::string> seen;
  for (const auto& w : imagePickerWindows(windows)) seen.push_back(w.title);
  // The picker leaves out the image dialogs, not the window list.
  EXPECT_EQ(seen, (std::vector<std::string>{"Notes, draft - Editor", sj("ｳｨﾝﾄﾞｳ一覧"), "Big"}));
  const platform::WindowInfo w = *windows.window(editor);
  EXPECT_EQ(imagePickerTarget(w, WindowKey::Title), "T,Notes!COMMA! draft - Editor");
  EXPECT_EQ(imagePickerTarget(w, WindowKey::Class), "C,XEditor");
  EXPECT_EQ(imagePickerTarget(w, WindowKey::TitleAndClass),
            "TC,Notes!COMMA! draft - Editor;XEditor");
}

TEST_F(WindowListTest, ButtonListWritesOneOrThreeFields) {
  const platform::WindowId dialog = windows.add("Settings", "XDialog");
  platform::sim::SimControls controls(&windows);
  controls.add(dialog, "push button", "&OK");
  controls.add(dialog, "push button", "Apply", true, false);
  controls.add(dialog, "label", "Not a button");
  controls.add(dialog, "push button", "  ");
  ButtonListModel list(windows, controls);
  list.refresh();
  EXPECT_EQ(list.compose(), "\"" + sj("ﾎﾞﾀﾝ名") + "\"");
  list.parent = ButtonParent::Title;
  EXPECT_FALSE(list.compose());
  list.pickWindow(2);
  ASSERT_EQ(list.buttons().size(), 2u);
  EXPECT_EQ(list.buttons()[1].mark, sj("×"));
  list.pickButton(0);
  EXPECT_EQ(list.compose(), sj("ﾀｲﾄﾙ,") + "\"Settings\",\"&OK\"");
  list.parent = ButtonParent::Class;
  EXPECT_EQ(list.compose(), sj("ｸﾗｽ,") + "\"XDialog\",\"&OK\"");
  list.parent = ButtonParent::TitleAndClass;
  EXPECT_EQ(list.compose(), sj("ﾀｲﾄﾙ&ｸﾗｽ,") + "\"Settings\";\"XDialog\",\"&OK\"");
  list.parent = ButtonParent::AllWindows;
  EXPECT_EQ(list.compose(), "\"&OK\"");
}

}  // namespace
}  // namespace quillon::targeting
