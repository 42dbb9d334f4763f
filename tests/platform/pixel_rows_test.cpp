#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace quillon::platform {
namespace {

// Every width around the 4- and 16-pixel rounds of the fast paths, with row
// strides wider than the pixels on both sides: each pixel lands in its place
// and nothing outside the rows is touched.
TEST(PixelRows, EveryWidthConvertsPixelForPixelAndStaysInsideItsRows) {
  for (const PixelLayout layout : {PixelLayout::bgr, PixelLayout::bgra}) {
    const int bytes = layout == PixelLayout::bgr ? 3 : 4;
    for (int width = 0; width <= 37; ++width) {
      const int height = 3;
      const std::size_t fromStride = static_cast<std::size_t>(width) * 4 + 8;
      const std::size_t toStride = static_cast<std::size_t>(width) * bytes + 5;
      std::vector<std::uint8_t> from(fromStride * height);
      for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 7 + 3);
      std::vector<std::uint8_t> to(toStride * height, 0xAB);
      convertBgraRows(from.data(), fromStride, width, height, layout, to.data(), toStride);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const std::uint8_t* in = &from[y * fromStride + x * 4];
          const std::uint8_t* out = &to[y * toStride + x * bytes];
          ASSERT_EQ(out[0], in[0]) << "width " << width << " x " << x << " y " << y;
          ASSERT_EQ(out[1], in[1]) << "width " << width << " x " << x << " y " << y;
          ASSERT_EQ(out[2], in[2]) << "width " << width << " x " << x << " y " << y;
          if (bytes == 4) {
            ASSERT_EQ(out[3], 0xFF);
          }
        }
        for (std::size_t i = static_cast<std::size_t>(width) * bytes; i < toStride; ++i)
          ASSERT_EQ(to[y * toStride + i], 0xAB) << "width " << width << " row " << y;
      }
    }
  }
}

}  // namespace
}  // namespace quillon::platform
