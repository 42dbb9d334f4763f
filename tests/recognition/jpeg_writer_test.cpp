#include "recognition/jpeg_writer.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quillon::recognition {
namespace {

struct DecodeErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<DecodeErrors*>(info->err)->jump, 1);
}

// Decodes into `out` (BGRA); false when libjpeg rejects the bytes.
bool decodeInto(const std::string& jpeg, platform::Image& out) {
  jpeg_decompress_struct cinfo;
  DecodeErrors errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jumpBack;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.bgra.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row =
        out.bgra.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

std::optional<platform::Image> decode(const std::string& jpeg) {
  platform::Image image;
  if (!decodeInto(jpeg, image)) return std::nullopt;
  return image;
}

// Blue rises to the right, red falls to the right, green rises downwards:
// a swapped channel order or a wrong row stride shows as large errors.
platform::Image gradient(int width, int height) {
  platform::Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto b = static_cast<std::uint8_t>(x * 255 / (width - 1));
      const auto g = static_cast<std::uint8_t>(y * 255 / (height - 1));
      image.bgra.insert(image.bgra.end(), {b, g, static_cast<std::uint8_t>(255 - b), 0});
    }
  }
  return image;
}

TEST(JpegWriter, EncodesAPictureThatDecodesBackCloseToTheSource) {
  // Sizes that are not multiples of the 8x8 and 16x16 blocks.
  const platform::Image source = gradient(37, 23);
  const auto jpeg = encodeJpeg(source, 80);
  ASSERT_TRUE(jpeg);
  ASSERT_GE(jpeg->size(), 4u);
  EXPECT_EQ(jpeg->substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(jpeg->substr(jpeg->size() - 2), "\xFF\xD9");

  const auto back = decode(*jpeg);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width, 37);
  ASSERT_EQ(back->height, 23);
  long total = 0;
  int worst = 0;
  for (std::size_t i = 0; i < source.bgra.size(); ++i) {
    if (i % 4 == 3) continue;  // alpha is not stored
    const int diff = std::abs(int{source.bgra[i]} - int{back->bgra[i]});
    total += diff;
    worst = std::max(worst, diff);
  }
  const double mean = static_cast<double>(total) / (source.bgra.size() / 4 * 3);
  EXPECT_LT(mean, 3.0);
  EXPECT_LT(worst, 24);
}

TEST(JpegWriter, QualityIsAppliedAndClampedToItsRange) {
  platform::Image noise{64, 64, {}};
  unsigned state = 12345;
  for (int i = 0; i < 64 * 64 * 4; ++i) {
    state = state * 1103515245u + 12345u;
    noise.bgra.push_back(static_cast<std::uint8_t>(state >> 16));
  }
  const auto low = encodeJpeg(noise, 20);
  const auto high = encodeJpeg(noise, 95);
  ASSERT_TRUE(low && high);
  EXPECT_LT(low->size(), high->size());
  for (const int quality : {-5, 0, 101, 1000}) {
    SCOPED_TRACE(quality);
    const auto jpeg = encodeJpeg(noise, quality);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(decode(*jpeg));
  }
}

TEST(JpegWriter, RefusesImagesItCannotEncode) {
  struct Case {
    const char* what;
    platform::Image image;
  };
  const std::vector<Case> cases = {
      {"empty", platform::Image{}},
      {"buffer too short", platform::Image{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1)}},
      {"buffer too long", platform::Image{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 + 4)}},
      {"negative size", platform::Image{-4, -4, std::vector<std::uint8_t>(64)}},
      {"wider than JPEG allows", platform::Image{70000, 1, std::vector<std::uint8_t>(280000)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(encodeJpeg(c.image, 80));
  }
}

}  // namespace
}  // namespace quillon::recognition
