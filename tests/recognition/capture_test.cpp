#include "recognition/capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_image_clipboard.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_windows.h"
#include "platform/sim/virtual_clock.h"
#include "recognition/bmp_writer.h"
#include "recognition/jpeg_writer.h"

namespace quillon::recognition {
namespace {

using cp932::sj;

constexpr platform::Rgb kRed{0xFF, 0, 0};
constexpr platform::Rgb kBlue{0, 0, 0xFF};
constexpr platform::Rgb kWhite{0xFF, 0xFF, 0xFF};

platform::Rgb at(const platform::Image& image, int x, int y) {
  const std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[2], p[1], p[0]};
}

std::uint16_t bmpDepth(const std::string& bmp) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bmp[28]) |
                                    static_cast<std::uint8_t>(bmp[29]) << 8);
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.width = 40;
    screen.height = 30;
    screen.setPixel(10, 5, kRed);
    files.folders.insert("/out");
    clock.setLocalStart({2024, 3, 5, 6, 7, 8});
  }

  // Runs the step; the fields are UTF-8 here.
  void run(const std::string& parameter) { step.execute(sj(parameter)); }

  const platform::Image& clipboardImage() {
    EXPECT_TRUE(clipboard.image);
    return *clipboard.image;
  }

  platform::sim::SimScreen screen;
  platform::sim::SimWindows windows;
  platform::sim::SimFiles files;
  platform::sim::VirtualClock clock;
  platform::sim::SimImageClipboard clipboard;
  CaptureStep step{{screen, windows, files, clock, &clipboard}};
};

TEST_F(CaptureTest, ThreeFieldsPutTheWholeScreenOnTheClipboard) {
  run("ﾃﾞｽｸﾄｯﾌﾟ,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  const platform::Image& image = clipboardImage();
  EXPECT_EQ(image.width, 40);
  EXPECT_EQ(image.height, 30);
  EXPECT_EQ(at(image, 10, 5), kRed);
  EXPECT_TRUE(files.content.empty());
}

TEST_F(CaptureTest, RectangleFromItsEdgesAndKeptWhenTheEdgesAreMissing) {
  run("範囲指定;10;5;20;25,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  EXPECT_EQ(clipboardImage().width, 10);
  EXPECT_EQ(clipboardImage().height, 20);
  EXPECT_EQ(at(clipboardImage(), 0, 0), kRed);

  clipboard.image.reset();
  run("範囲指定;1;2,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");  // too few values: the last rectangle again
  EXPECT_EQ(at(clipboardImage(), 0, 0), kRed);
  EXPECT_EQ(clipboardImage().width, 10);

  clipboard.image.reset();
  run("範囲指定;30;20;x;40,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");  // right is 0: nothing to take
  EXPECT_FALSE(clipboard.image);
}

TEST_F(CaptureTest, FirstRectangleWithoutEdgesTakesNothing) {
  run("範囲指定,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  EXPECT_FALSE(clipboard.image);
}

TEST_F(CaptureTest, ActiveWindowCutToTheScreen) {
  const auto hidden = windows.add("Hidden", "A", false);
  const auto minimised = windows.add("Minimised", "B");
  windows.find(minimised)->minimized = true;
  const auto behind = windows.add("Behind", "C");
  const auto front = windows.add("Front", "D");
  windows.place(hidden, 0, 0, 5, 5);
  windows.place(minimised, 0, 0, 5, 5);
  windows.place(behind, -5, -3, 20, 10);
  windows.place(front, 30, 25, 50, 50);
  struct Case {
    std::optional<platform::WindowId> active;
    platform::Rect taken;
  };
  const std::vector<Case> cases = {
      {front, {30, 25, 10, 5}},  // beyond the right and bottom edges
      {behind, {0, 0, 15, 7}},   // above and left of the origin
      {hidden, {0, 0, 15, 7}},   // the next window that shows stands in
      {std::nullopt, {0, 0, 15, 7}},
  };
  for (const Case& c : cases) {
    windows.active = c.active;
    screen.capturedRects.clear();
    run("ｳｲﾝﾄﾞｳ,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
    ASSERT_EQ(screen.capturedRects.size(), 1u);
    const platform::Rect& r = screen.capturedRects[0];
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.width, r.height}),
              (std::vector<int>{c.taken.left, c.taken.top, c.taken.width, c.taken.height}));
  }
}

TEST_F(CaptureTest, CursorDrawnWithItsHotSpotOnThePointerWhenAsked) {
  // 3 x 3, opaque blue but for a transparent corner; the hot spot in the middle.
  platform::CursorImage cursor;
  cursor.hotspot = {1, 1};
  cursor.image.width = cursor.image.height = 3;
  for (int i = 0; i < 9; ++i) {
    const bool corner = i == 8;
    cursor.image.bgra.insert(cursor.image.bgra.end(),
                             {static_cast<std::uint8_t>(corner ? 0 : 0xFF), 0, 0,
                              static_cast<std::uint8_t>(corner ? 0 : 0xFF)});
  }
  screen.cursor = cursor;
  screen.pointer = {15, 10};

  run("範囲指定;10;5;30;25,あり,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  const platform::Image& rect = clipboardImage();
  EXPECT_EQ(at(rect, 5, 5), kBlue);  // the hot spot, on the pointer
  EXPECT_EQ(at(rect, 4, 4), kBlue);
  EXPECT_EQ(at(rect, 3, 3), kWhite);
  EXPECT_EQ(at(rect, 6, 6), kWhite);  // transparent
  EXPECT_EQ(at(rect, 0, 0), kRed);

  run("ﾃﾞｽｸﾄｯﾌﾟ,あり,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  EXPECT_EQ(at(clipboardImage(), 15, 10), kBlue);

  run("ﾃﾞｽｸﾄｯﾌﾟ,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  EXPECT_EQ(at(clipboardImage(), 15, 10), kWhite);
}

TEST_F(CaptureTest, FileNamesWithTimeStampsAndNumbers) {
  struct Case {
    std::vector<std::string> existing;
    std::string parameter;  // after "ﾃﾞｽｸﾄｯﾌﾟ,なし,"
    std::string written;    // empty: nothing
  };
  const std::vector<Case> cases = {
      {{}, "/out/a.bmp", "/out/a.bmp"},
      {{}, "\\out\\a.bmp", "/out/a.bmp"},
      {{"/out/a.bmp", "/out/a(2).bmp"}, "/out/a.bmp", "/out/a(3).bmp"},
      {{}, "/out/a.jpg,日時", "/out/240305060708.jpg"},
      {{"/out/240305060708.jpg"}, "/out/a.jpg,日時,80", "/out/240305060708(2).jpg"},
      {{"/out/240305060708.jpg", "/out/240305060708(2).jpg"},
       "/out/a.jpg,日時",
       "/out/240305060708(3).jpg"},
      {{}, "/out/a.bmp,日", "/out/240305.bmp"},
      {{}, "/out/a.bmp,時", "/out/060708.bmp"},
      {{}, "/out/a.bmp,other", "/out/a.bmp"},
      {{}, "/out/noext,日", "/out/240305"},
      {{}, "/missing/a.bmp", ""},
      {{}, "a.bmp", ""},
      {{"/out/file"}, "/out/file/a.bmp", ""},  // a file, not a folder
  };
  for (const Case& c : cases) {
    platform::sim::SimFiles fresh;
    fresh.folders.insert("/out");
    for (const auto& path : c.existing) fresh.store(path, "old");
    CaptureStep s({screen, windows, fresh, clock, &clipboard});
    s.execute(sj("ﾃﾞｽｸﾄｯﾌﾟ,なし," + c.parameter));
    std::vector<std::string> added;
    for (const auto& [path, bytes] : fresh.content) {
      if (bytes != "old") added.push_back(path);
    }
    EXPECT_EQ(added,
              c.written.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.written})
        << c.parameter;
  }
}

TEST_F(CaptureTest, FormatFromTheExtensionAndDepthOrQualityFromTheLastField) {
  const platform::Image picture = *screen.captureScreen();
  struct Case {
    std::string parameter;  // after "ﾃﾞｽｸﾄｯﾌﾟ,なし,"
    std::string path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/out/a.png", "/out/a.png", *encodeBmp(picture, 32)},  // not JPEG: a BMP
      {"/out/a.bmp,,8", "/out/a.bmp", *encodeBmp(picture, 8)},
      {"/out/a.bmp,,1", "/out/a.bmp", *encodeBmp(picture, 1)},
      {"/out/a.bmp,,15", "/out/a.bmp", *encodeBmp(picture, 15)},
      {"/out/a.bmp,,7", "/out/a.bmp", *encodeBmp(picture, 32)},
      {"/out/a.bmp,,x", "/out/a.bmp", *encodeBmp(picture, 32)},
      {"/out/a.jpg", "/out/a.jpg", *encodeJpeg(picture, 90)},
      {"/out/a.JPG,,0", "/out/a.JPG", *encodeJpeg(picture, 90)},
      {"/out/a.jpg,,100", "/out/a.jpg", *encodeJpeg(picture, 90)},
      {"/out/a.jpg,,75", "/out/a.jpg", *encodeJpeg(picture, 75)},
      {"/out/a.jpg,,-5", "/out/a.jpg", *encodeJpeg(picture, 90)},
      {"/out/a.jpg,,24", "/out/a.jpg", *encodeJpeg(picture, 24)},
  };
  ASSERT_NE(cases[6].expected, cases[9].expected);  // the quality shows in the bytes
  for (const Case& c : cases) {
    files.content.clear();
    run("ﾃﾞｽｸﾄｯﾌﾟ,なし," + c.parameter);
    ASSERT_TRUE(files.content.contains(c.path)) << c.parameter;
    const std::string& bytes = files.content[c.path];
    EXPECT_TRUE(bytes == c.expected) << c.parameter;
  }
  EXPECT_EQ(files.content["/out/a.jpg"].substr(0, 3), "\xFF\xD8\xFF");
  run("ﾃﾞｽｸﾄｯﾌﾟ,なし,/out/b.bmp,,16");
  EXPECT_EQ(files.content["/out/b.bmp"].substr(0, 2), "BM");
  EXPECT_EQ(bmpDepth(files.content["/out/b.bmp"]), 16);
}

TEST_F(CaptureTest, FailuresLeaveNoTrace) {
  screen.failCapture = true;
  run("ﾃﾞｽｸﾄｯﾌﾟ,なし,/out/a.bmp");
  run("ﾃﾞｽｸﾄｯﾌﾟ,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  EXPECT_TRUE(files.content.empty());
  EXPECT_FALSE(clipboard.image);

  screen.failCapture = false;
  files.failWrites = true;
  clipboard.failWrites = true;
  run("ﾃﾞｽｸﾄｯﾌﾟ,なし,/out/a.bmp");
  run("ﾃﾞｽｸﾄｯﾌﾟ,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  EXPECT_TRUE(files.content.empty());

  // No clipboard for pictures, no destination at all.
  CaptureStep bare({screen, windows, files, clock, nullptr});
  bare.execute(sj("ﾃﾞｽｸﾄｯﾌﾟ,なし,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"));
  bare.execute(sj("ﾃﾞｽｸﾄｯﾌﾟ"));
  EXPECT_TRUE(files.content.empty());
}

}  // namespace
}  // namespace quillon::recognition
