#include "support/desktop_support.h"
// The backend's headers after GoogleTest's (see desktop_support.h).
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_screen_marker.h"

namespace quillon::desktop_test {
namespace {

TEST(ScreenMarkerTest, OutlinesTheAreaInRedAboveEverythingAndLeavesNoTrace) {
  auto connection = X11Connection::open();
  if (!connection) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  platform::X11Screen screen(X11Connection::open());
  platform::X11ScreenMarker marker(connection);
  // Under a window of the test's own, so "above everything" is shown.
  TestWindow below({.title = uniqueName("marked"), .rect = {40, 40, 240, 200}});
  const auto colourAt = [&](int x, int y) { return screen.pixel(x, y); };
  const platform::Rgb grey{0x80, 0x80, 0x80};
  ASSERT_TRUE(eventually([&] { return below.viewable() && colourAt(100, 100) == grey; }));

  marker.show({100, 100, 60, 40});
  const platform::Rgb red{255, 0, 0};
  for (const platform::Point p : {platform::Point{100, 100}, platform::Point{159, 139},
                                  platform::Point{101, 120}, platform::Point{130, 138}}) {
    EXPECT_EQ(colourAt(p.x, p.y), red) << p.x << "," << p.y;
  }
  EXPECT_NE(colourAt(130, 120), red);  // hollow
  EXPECT_NE(colourAt(102, 102), red);  // two pixels wide

  marker.hide();
  EXPECT_TRUE(eventually([&] { return colourAt(100, 100) == grey && colourAt(159, 139) == grey; }));
}

}  // namespace
}  // namespace quillon::desktop_test
