#include "support/desktop_support.h"
// The backend's headers after GoogleTest's (see desktop_support.h).
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_windows.h"

namespace quillon::desktop_test {
namespace {

using platform::Rgb;

constexpr unsigned long kColour = 0x2A7FC3;
constexpr Rgb kRgb{0x2A, 0x7F, 0xC3};

class X11ScreenTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen = std::make_unique<platform::X11Screen>(connection);
    window = std::make_unique<TestWindow>(TestWindow::Options{
        .title = uniqueName("colour"), .rect = {300, 250, 200, 160}, .rgb = kColour});
    platform::X11Windows windows(connection);
    ASSERT_TRUE(eventually([&] { return window->viewable(); }));
    ASSERT_TRUE(windows.forceForeground(window->id(), true));
    // Parked away from the window, so no cursor lies on it.
    auto input = platform::X11Input::create(X11Connection::open());
    input->moveTo(5, 5);
  }
  void TearDown() override {
    window.reset();
    DesktopTest::TearDown();
  }

  std::unique_ptr<platform::X11Screen> screen;
  std::unique_ptr<TestWindow> window;
};

TEST_F(X11ScreenTest, CapturesShowWhatTheScreenShows) {
  const platform::Point client = window->onScreen(0, 0);
  const auto size = screen->screenSize();
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 1280);
  EXPECT_EQ(size->height, 1024);

  const auto whole = screen->captureScreen();
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 1280);
  EXPECT_EQ(whole->height, 1024);
  EXPECT_EQ(whole->bgra.size(), 1280u * 1024u * 4u);
  EXPECT_EQ(pixelAt(*whole, client.x + 100, client.y + 80), kRgb);
  EXPECT_TRUE(screen->usesSharedMemory());

  const auto area = screen->captureRect({client.x, client.y, 200, 160}, false);
  ASSERT_TRUE(area);
  ASSERT_EQ(area->width, 200);
  ASSERT_EQ(area->height, 160);
  int other = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 200; ++x) other += pixelAt(*area, x, y) == kRgb ? 0 : 1;
  }
  EXPECT_EQ(other, 0) << "pixels of another colour in the window";

  EXPECT_EQ(screen->pixel(client.x, client.y), kRgb);
  EXPECT_EQ(screen->pixel(client.x + 199, client.y + 159), kRgb);
  EXPECT_NE(screen->pixel(client.x + 200, client.y + 160), kRgb);

  // The window's area: its frame around, its colour inside.
  platform::X11Windows windows(connection);
  const auto info = windows.window(window->id());
  const auto framed = screen->captureWindow(window->id(), false);
  ASSERT_TRUE(framed);
  EXPECT_EQ(framed->width, info->width);
  EXPECT_EQ(framed->height, info->height);
  EXPECT_EQ(pixelAt(*framed, client.x - info->left + 100, client.y - info->top + 80), kRgb);
}

TEST_F(X11ScreenTest, PartsOffTheScreenAreBlackAndPixelsThereAreNone) {
  const auto corner = screen->captureRect({-10, -20, 30, 40}, false);
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->width, 30);
  EXPECT_EQ(corner->height, 40);
  EXPECT_EQ(pixelAt(*corner, 9, 19), Rgb{});
  EXPECT_EQ(pixelAt(*corner, 0, 39), Rgb{});
  const auto onScreen = screen->pixel(5, 5);
  ASSERT_TRUE(onScreen);
  EXPECT_EQ(pixelAt(*corner, 15, 25), *onScreen);

  EXPECT_FALSE(screen->captureRect({0, 0, 0, 10}, false));
  const auto beyond = screen->captureRect({2000, 2000, 10, 10}, false);
  ASSERT_TRUE(beyond);
  EXPECT_EQ(pixelAt(*beyond, 5, 5), Rgb{});
  for (const auto& [px, py] : {std::pair{-1, 0}, {0, -1}, {1280, 0}, {0, 1024}}) {
    EXPECT_FALSE(screen->pixel(px, py)) << px << "," << py;
  }
}

// Into memory the caller keeps, in either layout, a capture reads as the
// BGRA picture of the same area, also where the area leaves the screen.
TEST_F(X11ScreenTest, CapturesIntoKeptMemoryMatchThePicture) {
  const platform::Point client = window->onScreen(0, 0);
  std::vector<std::uint8_t> memory;
  for (const platform::Rect area :
       {platform::Rect{client.x - 50, client.y - 40, 300, 240}, platform::Rect{-7, -3, 60, 50},
        platform::Rect{1250, 1000, 61, 37}}) {
    const auto picture = screen->captureRect(area, false);
    ASSERT_TRUE(picture);
    for (const auto layout : {platform::PixelLayout::bgra, platform::PixelLayout::bgr}) {
      const std::size_t bytes = layout == platform::PixelLayout::bgra ? 4 : 3;
      const std::size_t stride = area.width * bytes + 5;  // rows need not be packed
      memory.assign(stride * area.height, 0xAB);
      ASSERT_TRUE(screen->captureInto(area, layout, memory.data(), stride));
      int differing = 0;
      for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
          const std::uint8_t* at = &memory[y * stride + x * bytes];
          differing += Rgb{at[2], at[1], at[0]} == pixelAt(*picture, x, y) ? 0 : 1;
          if (bytes == 4) differing += at[3] == 0xFF ? 0 : 1;
        }
      }
      EXPECT_EQ(differing, 0) << area.left << "," << area.top << " " << bytes;
    }
  }
}

// The whole screen comes in bands: with every row and column of the root
// different, the capture must read pixel for pixel as one plain XGetImage.
TEST_F(X11ScreenTest, WholeScreenOfDistinctRowsReadsAsOnePlainGrab) {
  Display* d = connection->display();
  const int width = 1280, height = 1024;
  XImage* pattern = XCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, 0, nullptr,
                                 width, height, 32, 0);
  ASSERT_TRUE(pattern);
  pattern->data = static_cast<char*>(std::malloc(pattern->bytes_per_line * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      XPutPixel(pattern, x, y, ((y & 0xFF) << 16) | ((y >> 8) << 12) | ((x * 7) & 0xFFF));
    }
  }
  GC gc = XCreateGC(d, connection->root(), 0, nullptr);
  XPutImage(d, connection->root(), gc, pattern, 0, 0, 0, 0, width, height);
  XFreeGC(d, gc);
  XDestroyImage(pattern);
  XSync(d, False);

  XImage* plain = XGetImage(d, connection->root(), 0, 0, width, height, AllPlanes, ZPixmap);
  ASSERT_TRUE(plain);
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * height * 3);
  const bool captured = screen->captureInto({0, 0, width, height}, platform::PixelLayout::bgr,
                                            bgr.data(), static_cast<std::size_t>(width) * 3);
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(plain, x, y);
      const std::uint8_t* at = &bgr[(static_cast<std::size_t>(y) * width + x) * 3];
      differing += Rgb{at[2], at[1], at[0]} == Rgb{static_cast<std::uint8_t>(pixel >> 16),
                                                   static_cast<std::uint8_t>(pixel >> 8),
                                                   static_cast<std::uint8_t>(pixel)}
                       ? 0
                       : 1;
    }
  }
  XDestroyImage(plain);
  XClearWindow(d, connection->root());
  XSync(d, False);
  ASSERT_TRUE(captured);
  EXPECT_EQ(differing, 0);
}

TEST_F(X11ScreenTest, CursorIsDrawnInOnlyWhenAsked) {
  auto input = platform::X11Input::create(X11Connection::open());
  const platform::Point centre = window->onScreen(100, 80);
  input->moveTo(centre.x, centre.y);
  const auto cursor = screen->cursorImage();
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->position.x, centre.x);
  EXPECT_EQ(cursor->position.y, centre.y);
  ASSERT_FALSE(cursor->image.empty());

  const platform::Rect area{centre.x - 40, centre.y - 40, 80, 80};
  const auto plain = screen->captureRect(area, false);
  const auto drawn = screen->captureRect(area, true);
  ASSERT_TRUE(plain && drawn);
  // Changed pixels all lie where the cursor image sits, its hot spot on the
  // pointer.
  const int left = 40 - cursor->hotspot.x, top = 40 - cursor->hotspot.y;
  int changed = 0, outside = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      EXPECT_EQ(pixelAt(*plain, x, y), kRgb);
      if (pixelAt(*drawn, x, y) == kRgb) continue;
      ++changed;
      if (x < left || y < top || x >= left + cursor->image.width ||
          y >= top + cursor->image.height) {
        ++outside;
      }
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace quillon::desktop_test
