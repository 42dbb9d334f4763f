#include "recognition/bmp_rle.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recognition/template_limits.h"

namespace quillon::recognition {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kRle8 = 1, kRle4 = 2;

std::uint32_t u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>(v >> (8 * k));
}

}  // namespace

bool isRunLengthBitmap(std::string_view b) {
  if (b.size() < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M') return false;
  if (u32(b, 14) < kInfoHeader) return false;
  const std::uint32_t compression = u32(b, 30);
  const std::uint16_t bits = u16(b, 28);
  return (compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4);
}

std::optional<std::string> expandRunLengthBitmap(std::string_view b) {
  if (!isRunLengthBitmap(b)) return std::nullopt;
  const std::uint32_t infoSize = u32(b, 14);
  const std::int64_t width = static_cast<std::int32_t>(u32(b, 18));
  const std::int64_t height = static_cast<std::int32_t>(u32(b, 22));
  const bool four = u32(b, 30) == kRle4;
  // Compressed pictures are stored bottom up only.
  if (width <= 0 || height <= 0 || width * height > kMaxTemplatePixels) return std::nullopt;
  std::uint32_t colours = u32(b, 46);
  if (colours == 0 || colours > (four ? 16u : 256u)) colours = four ? 16 : 256;
  const std::size_t paletteAt = kFileHeader + infoSize;
  const std::size_t dataAt = u32(b, 10);
  if (paletteAt > b.size() || dataAt > b.size()) return std::nullopt;
  const std::size_t paletteBytes =
      std::min<std::size_t>(colours * 4, dataAt - std::min(dataAt, paletteAt));
  if (paletteAt + paletteBytes > b.size()) return std::nullopt;

  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<unsigned char> pixels(w * h, 0);  // row 0 is the bottom row
  std::size_t x = 0, y = 0, at = dataAt;
  const auto put = [&](unsigned char index) {
    if (x < w && y < h) pixels[y * w + x] = index;
    ++x;
  };
  while (at + 1 < b.size() && y < h) {
    const unsigned count = static_cast<unsigned char>(b[at]);
    const unsigned value = static_cast<unsigned char>(b[at + 1]);
    at += 2;
    if (count > 0) {
      for (unsigned k = 0; k < count; ++k) {
        put(four ? static_cast<unsigned char>(k % 2 == 0 ? value >> 4 : value & 15)
                 : static_cast<unsigned char>(value));
      }
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // move right and up
      if (at + 1 >= b.size()) return std::nullopt;
      x += static_cast<unsigned char>(b[at]);
      y += static_cast<unsigned char>(b[at + 1]);
      at += 2;
    } else {  // `value` pixels as they are, padded to an even number of bytes
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > b.size()) return std::nullopt;
      for (unsigned k = 0; k < value; ++k) {
        const unsigned char byte = static_cast<unsigned char>(b[at + (four ? k / 2 : k)]);
        put(four ? static_cast<unsigned char>(k % 2 == 0 ? byte >> 4 : byte & 15) : byte);
      }
      at += bytes + (bytes % 2);
    }
  }

  const std::size_t stride = (w + 3) / 4 * 4;
  const std::size_t offset = kFileHeader + kInfoHeader + paletteBytes;
  std::string out(offset + stride * h, '\0');
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<std::uint32_t>(out.size()));
  put32(out, 10, static_cast<std::uint32_t>(offset));
  put32(out, 14, kInfoHeader);
  put32(out, 18, static_cast<std::uint32_t>(w));
  put32(out, 22, static_cast<std::uint32_t>(h));
  out[26] = 1;  // planes
  out[28] = 8;  // bits a pixel
  put32(out, 34, static_cast<std::uint32_t>(stride * h));
  put32(out, 46, static_cast<std::uint32_t>(paletteBytes / 4));
  out.replace(kFileHeader + kInfoHeader, paletteBytes, b.substr(paletteAt, paletteBytes));
  for (std::size_t row = 0; row < h; ++row) {
    out.replace(offset + row * stride, w, reinterpret_cast<const char*>(&pixels[row * w]), w);
  }
  return out;
}

}  // namespace quillon::recognition
