#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "shell/interface_settings.h"
#include "shell/window_placement.h"

namespace quillon::shell {
namespace {

TEST(WindowPlacement, KeepsTheWindowInsideTheWorkArea) {
  const platform::Rect area{0, 0, 1024, 740};
  struct Case {
    platform::Rect window;
    platform::Point expected;
  };
  const std::vector<Case> cases = {
      {{100, 100, 391, 302}, {100, 100}},   // inside: untouched
      {{2000, 900, 391, 302}, {633, 438}},  // saved on a screen no longer there
      {{-50, -20, 391, 302}, {0, 0}},
      {{10, 10, 1200, 800}, {0, 0}},  // larger than the area: its top-left corner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keepInsideWorkArea(c.window, area), c.expected);
  }
  EXPECT_EQ(keepInsideWorkArea({0, 0, 100, 100}, {1920, 30, 1280, 994}),
            (platform::Point{1920, 30}));  // an area that does not start at the origin
  EXPECT_EQ(centredOn({391, 302}, {0, 0, 1024, 768}), (platform::Point{316, 233}));
}

TEST(InterfaceFile, HidesByOccurrenceAndDialogNamesExactly) {
  const InterfaceSettings s =
      interfaceSettingsFrom(cp932::sj("ｳｨﾝﾄﾞｳ,,ﾚｼﾞｽﾄﾘ"), cp932::sj("ｱﾌﾟﾘｹｰｼｮﾝの起動,x"));
  EXPECT_TRUE(s.hidesMenuEntry(cp932::sj("ｳｨﾝﾄﾞｳの操作(&W)")));
  EXPECT_TRUE(s.hidesMenuEntry(cp932::sj("ﾚｼﾞｽﾄﾘ")));
  EXPECT_FALSE(s.hidesMenuEntry(cp932::sj("ﾌｧｲﾙ(&F)")));  // the empty item hides nothing
  EXPECT_TRUE(s.hidesChangeUser(launchDialogName()));
  EXPECT_FALSE(s.hidesChangeUser(uninstallDialogName()));
  EXPECT_FALSE(s.hidesChangeUser("xx"));

  // Only whole characters match: the trail byte of "ソ" (83 5C) is no "\".
  const InterfaceSettings backslash = interfaceSettingsFrom("\\", "");
  EXPECT_FALSE(backslash.hidesMenuEntry(cp932::sj("ソフト")));

  const InterfaceSettings none = interfaceSettingsFrom("", "");
  EXPECT_TRUE(none.hiddenMenuItems.empty());
  EXPECT_FALSE(none.hidesMenuEntry("anything"));
}

}  // namespace
}  // namespace quillon::shell
