#include "recognition/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::recognition {
namespace {

std::uint32_t u32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}
std::uint16_t u16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::vector<int> bytesAt(const std::string& bytes, std::size_t at, std::size_t count) {
  std::vector<int> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(bytes[at + i]));
  return out;
}

// 5 x 2: a black top row over red, white, black, grey, blue.
platform::Image sample() {
  platform::Image image;
  image.width = 5;
  image.height = 2;
  image.bgra.assign(5 * 2 * 4, 0);
  const std::vector<std::vector<int>> bottom = {
      {0x00, 0x00, 0xFF}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}, {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}};
  for (int x = 0; x < 5; ++x) {
    for (int c = 0; c < 3; ++c)
      image.bgra[(5 + x) * 4 + c] = static_cast<std::uint8_t>(bottom[x][c]);
    image.bgra[(5 + x) * 4 + 3] = 0xFF;
    image.bgra[x * 4 + 3] = 0xFF;
  }
  return image;
}

TEST(BmpWriter, EveryDepthHeaderAndRowsBottomUp) {
  struct Case {
    int depth;
    int storedBits;
    std::uint32_t compression;
    std::uint32_t paletteEntries;
    std::size_t rowBytes;
    std::vector<int> bottomRow;  // the first row stored, padding included
  };
  const std::vector<Case> cases = {
      // Brightness: red and blue are dark, grey 0x80 is light.
      {1, 1, 0, 2, 4, {0x50, 0, 0, 0}},
      // VGA indexes: red 9, white 15, black 0, grey 8, blue 12.
      {4, 4, 0, 16, 4, {0x9F, 0x08, 0xC0, 0}},
      // Cube indexes r*36 + g*6 + b: red 180, white 215, black 0, grey 129, blue 5.
      {8, 8, 0, 216, 8, {180, 215, 0, 129, 5, 0, 0, 0}},
      {15, 16, 0, 0, 12, {0x00, 0x7C, 0xFF, 0x7F, 0, 0, 0x10, 0x42, 0x1F, 0x00, 0, 0}},
      {16, 16, 3, 0, 12, {0x00, 0xF8, 0xFF, 0xFF, 0, 0, 0x10, 0x84, 0x1F, 0x00, 0, 0}},
      {24, 24, 0, 0, 16, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80, 0xFF, 0, 0, 0}},
      {32, 32, 0, 0, 20, {0, 0, 0xFF, 0,    0xFF, 0xFF, 0xFF, 0, 0, 0,
                          0, 0, 0x80, 0x80, 0x80, 0,    0xFF, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto bmp = encodeBmp(sample(), c.depth);
    ASSERT_TRUE(bmp) << c.depth;
    const std::size_t masks = c.compression == 3 ? 12 : 0;
    const std::size_t offset = 14 + 40 + masks + c.paletteEntries * 4;
    EXPECT_EQ(bmp->substr(0, 2), "BM") << c.depth;
    EXPECT_EQ(u32(*bmp, 2), bmp->size()) << c.depth;
    EXPECT_EQ(u32(*bmp, 10), offset) << c.depth;
    EXPECT_EQ(u32(*bmp, 14), 40u) << c.depth;
    EXPECT_EQ(u32(*bmp, 18), 5u) << c.depth;
    EXPECT_EQ(u32(*bmp, 22), 2u) << c.depth;  // positive height: bottom-up
    EXPECT_EQ(u16(*bmp, 26), 1) << c.depth;
    EXPECT_EQ(u16(*bmp, 28), c.storedBits) << c.depth;
    EXPECT_EQ(u32(*bmp, 30), c.compression) << c.depth;
    EXPECT_EQ(u32(*bmp, 34), c.rowBytes * 2) << c.depth;
    EXPECT_EQ(u32(*bmp, 46), c.paletteEntries) << c.depth;
    EXPECT_EQ(bmp->size(), offset + c.rowBytes * 2) << c.depth;
    EXPECT_EQ(bytesAt(*bmp, offset, c.rowBytes), c.bottomRow) << c.depth;
    // The top row, stored last, is black: zero bytes at every depth.
    EXPECT_EQ(bytesAt(*bmp, offset + c.rowBytes, c.rowBytes), std::vector<int>(c.rowBytes, 0))
        << c.depth;
  }
}

TEST(BmpWriter, PaletteAndMasksMatchThePixelCodes) {
  const auto mono = encodeBmp(sample(), 1);
  EXPECT_EQ(bytesAt(*mono, 54, 8), (std::vector<int>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));

  const auto vga = encodeBmp(sample(), 4);
  EXPECT_EQ(bytesAt(*vga, 54 + 9 * 4, 4), (std::vector<int>{0, 0, 0xFF, 0}));        // red
  EXPECT_EQ(bytesAt(*vga, 54 + 8 * 4, 4), (std::vector<int>{0x80, 0x80, 0x80, 0}));  // grey

  const auto cube = encodeBmp(sample(), 8);
  EXPECT_EQ(bytesAt(*cube, 54 + 180 * 4, 4), (std::vector<int>{0, 0, 0xFF, 0}));
  EXPECT_EQ(bytesAt(*cube, 54 + 129 * 4, 4), (std::vector<int>{153, 153, 153, 0}));
  EXPECT_EQ(bytesAt(*cube, 54 + 5 * 4, 4), (std::vector<int>{0xFF, 0, 0, 0}));  // blue

  const auto rgb565 = encodeBmp(sample(), 16);
  EXPECT_EQ(u32(*rgb565, 54), 0xF800u);
  EXPECT_EQ(u32(*rgb565, 58), 0x07E0u);
  EXPECT_EQ(u32(*rgb565, 62), 0x001Fu);
}

TEST(BmpWriter, RefusesWhatItCannotWrite) {
  for (const int depth : {0, 2, 12, 48, -24}) EXPECT_FALSE(encodeBmp(sample(), depth)) << depth;
  EXPECT_FALSE(encodeBmp(platform::Image{}, 24));
  platform::Image torn = sample();
  torn.bgra.pop_back();
  EXPECT_FALSE(encodeBmp(torn, 24));
}

}  // namespace
}  // namespace quillon::recognition
