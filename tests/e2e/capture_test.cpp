// The capture step on the real screen: BMP and JPEG files whose pixels are
// what the screen shows.
#include <gtest/gtest.h>
// The core's headers and libjpeg's before Xlib's (e2e_support.h): Xlib
// defines None as a macro.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
// libjpeg needs FILE declared first.
#include <jpeglib.h>

#include "platform/cp932.h"
#include "platform/posix/posix_files.h"
#include "platform/qt/qt_timers.h"
#include "recognition/capture.h"
// Last: these bring in Xlib.
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using cp932::sj;
using platform::Image;
using platform::Rgb;

constexpr unsigned long kColour = 0x2A7FC3;
constexpr Rgb kRgb{0x2A, 0x7F, 0xC3};

std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// A 24-bit bottom-up BMP as written for capture files; nullopt when the file
// is not exactly that.
std::optional<Image> readBmp24(const std::string& bytes) {
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return std::nullopt;
  const int width = static_cast<int>(little(bytes, 18, 4));
  const int height = static_cast<int>(little(bytes, 22, 4));
  const std::uint32_t offset = little(bytes, 10, 4);
  if (little(bytes, 28, 2) != 24 || little(bytes, 30, 4) != 0 || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  if (bytes.size() != offset + stride * height || little(bytes, 2, 4) != bytes.size()) {
    return std::nullopt;
  }
  Image image{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    const std::size_t row = offset + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        image.bgra[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
            static_cast<std::uint8_t>(bytes[row + x * 3 + c]);
      }
    }
  }
  return image;
}

std::optional<Image> readJpeg(const std::string& bytes) {
  if (bytes.size() < 4) return std::nullopt;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Image image{static_cast<int>(info.output_width), static_cast<int>(info.output_height), {}};
  image.bgra.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    unsigned char* rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * image.width + x) * 4];
      p[0] = row[x * 3 + 2];
      p[1] = row[x * 3 + 1];
      p[2] = row[x * 3];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

int channelDistance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class CaptureStepTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen = std::make_unique<platform::X11Screen>(connection);
    windows = std::make_unique<platform::X11Windows>(connection);
    // An odd width, so that BMP rows need padding.
    window = std::make_unique<TestWindow>(TestWindow::Options{
        .title = uniqueName("capture"), .rect = {300, 250, 201, 161}, .rgb = kColour});
    ASSERT_TRUE(eventually([&] { return window->viewable(); }));
    ASSERT_TRUE(windows->forceForeground(window->id(), true));
    // Parked away from the window; the step is told to leave the cursor out anyway.
    auto input = platform::X11Input::create(X11Connection::open());
    input->moveTo(5, 5);
    folder = ::testing::TempDir() + uniqueName("capture");
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
    window.reset();
    DesktopTest::TearDown();
  }

  std::unique_ptr<platform::X11Screen> screen;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<TestWindow> window;
  platform::PosixFiles files;
  platform::QtTimers timers;
  std::string folder;
};

TEST_F(CaptureStepTest, FilesHoldTheScreensPixels) {
  const platform::Point client = window->onScreen(0, 0);
  const auto frame = windows->window(window->id());
  ASSERT_TRUE(frame);
  const platform::Rect screenArea{0, 0, 1280, 1024};
  const platform::Rect frameArea{frame->left, frame->top, frame->width, frame->height};
  // Some of the background around the window, and part of its frame.
  const platform::Rect around{client.x - 37, client.y - 23, 275, 207};
  const std::string rectangle =
      "範囲指定;" + std::to_string(around.left) + ";" + std::to_string(around.top) + ";" +
      std::to_string(around.left + around.width) + ";" + std::to_string(around.top + around.height);
  const struct {
    std::string what;  // field 0
    const char* file;
    const char* depthOrQuality;
    platform::Rect area;
  } cases[] = {
      {"ﾃﾞｽｸﾄｯﾌﾟ", "screen.bmp", "24", screenArea}, {rectangle, "rectangle.bmp", "24", around},
      {"ｳｲﾝﾄﾞｳ", "window.bmp", "24", frameArea},    {"ﾃﾞｽｸﾄｯﾌﾟ", "screen.jpg", "95", screenArea},
      {rectangle, "rectangle.jpg", "", around},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder + "/" + c.file;
    const bool jpeg = std::string(c.file).ends_with(".jpg");
    recognition::CaptureStep step({*screen, *windows, files, timers});
    step.execute(sj(c.what + ",なし," + path + ",," + c.depthOrQuality));
    const auto shown = screen->captureRect(c.area, false);
    ASSERT_TRUE(shown);
    const auto picture = jpeg ? readJpeg(readFile(path)) : readBmp24(readFile(path));
    ASSERT_TRUE(picture) << "no readable file";
    ASSERT_EQ(picture->width, c.area.width);
    ASSERT_EQ(picture->height, c.area.height);

    // The window's inside, away from the edges where JPEG blocks blur colours.
    const int left = client.x - c.area.left, top = client.y - c.area.top;
    for (int y = top + 8; y < top + 161 - 8; ++y) {
      for (int x = left + 8; x < left + 201 - 8; ++x) {
        ASSERT_LE(channelDistance(pixelAt(*picture, x, y), kRgb), jpeg ? 6 : 0) << x << "," << y;
      }
    }
    long mismatched = 0, distance = 0;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        const int d = channelDistance(pixelAt(*picture, x, y), pixelAt(*shown, x, y));
        mismatched += d > 0 ? 1 : 0;
        distance += d;
      }
    }
    if (jpeg) {
      EXPECT_LT(static_cast<double>(distance) / (picture->width * picture->height), 2.0);
    } else {
      EXPECT_EQ(mismatched, 0) << "pixels unlike the screen";
    }
  }
}

}  // namespace
}  // namespace quillon::desktop_test
