#include "recognition/bmp_writer.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace quillon::recognition {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::uint32_t kBitFields = 3;     // BI_BITFIELDS

struct Bgr {
  std::uint8_t b, g, r;
};

constexpr std::array<Bgr, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x80},
    {0x00, 0x80, 0x00},
    {0x00, 0x80, 0x80},
    {0x80, 0x00, 0x00},
    {0x80, 0x00, 0x80},
    {0x80, 0x80, 0x00},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0x00, 0x00, 0xFF},
    {0x00, 0xFF, 0x00},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00},
    {0xFF, 0x00, 0xFF},
    {0xFF, 0xFF, 0x00},
    {0xFF, 0xFF, 0xFF},
}};

constexpr int kCubeLevels = 6;

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::vector<Bgr> paletteFor(int bits) {
  switch (bits) {
    case 1:
      return {{0, 0, 0}, {0xFF, 0xFF, 0xFF}};
    case 4:
      return {kVgaPalette.begin(), kVgaPalette.end()};
    case 8: {
      std::vector<Bgr> cube;
      for (int r = 0; r < kCubeLevels; ++r) {
        for (int g = 0; g < kCubeLevels; ++g) {
          for (int b = 0; b < kCubeLevels; ++b) {
            cube.push_back({static_cast<std::uint8_t>(b * 51), static_cast<std::uint8_t>(g * 51),
                            static_cast<std::uint8_t>(r * 51)});
          }
        }
      }
      return cube;
    }
    default:
      return {};
  }
}

// Nearest level 0-5 of the colour cube (levels 0, 51, ..., 255).
int cubeLevel(std::uint8_t c) {
  return (c + 25) / 51;
}

unsigned nearestVga(const std::uint8_t* px) {
  unsigned best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (unsigned i = 0; i < kVgaPalette.size(); ++i) {
    const int db = px[0] - kVgaPalette[i].b, dg = px[1] - kVgaPalette[i].g,
              dr = px[2] - kVgaPalette[i].r;
    const int distance = db * db + dg * dg + dr * dr;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// The palette index of a pixel at 1, 4 or 8 bits.
unsigned paletteIndex(const std::uint8_t* px, int bits) {
  switch (bits) {
    case 1:
      // ITU-R BT.601 brightness, scaled by 1000.
      return px[2] * 299 + px[1] * 587 + px[0] * 114 >= 128 * 1000 ? 1 : 0;
    case 4:
      return nearestVga(px);
    default:
      return static_cast<unsigned>(
          (cubeLevel(px[2]) * kCubeLevels + cubeLevel(px[1])) * kCubeLevels + cubeLevel(px[0]));
  }
}

void writeRow(std::string& out, const std::uint8_t* row, int width, int bits) {
  const std::size_t start = out.size();
  if (bits <= 8) {
    const int perByte = 8 / bits;
    for (int x = 0; x < width; x += perByte) {
      unsigned byte = 0;
      for (int k = 0; k < perByte; ++k) {
        byte <<= bits;
        if (x + k < width) byte |= paletteIndex(row + (x + k) * 4, bits);
      }
      out.push_back(static_cast<char>(byte));
    }
  } else {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* px = row + x * 4;
      switch (bits) {
        case 15:
          put16(out,
                static_cast<std::uint16_t>((px[2] >> 3) << 10 | (px[1] >> 3) << 5 | px[0] >> 3));
          break;
        case 16:
          put16(out,
                static_cast<std::uint16_t>((px[2] >> 3) << 11 | (px[1] >> 2) << 5 | px[0] >> 3));
          break;
        default:
          out.append(reinterpret_cast<const char*>(px), 3);
          if (bits == 32) out.push_back('\0');
      }
    }
  }
  while ((out.size() - start) % 4 != 0) out.push_back('\0');
}

}  // namespace

bool isBmpDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

std::optional<std::string> encodeBmp(const platform::Image& image, int bitsPerPixel) {
  if (!isBmpDepth(bitsPerPixel) || image.empty()) return std::nullopt;
  const auto width = static_cast<std::uint64_t>(image.width);
  const auto height = static_cast<std::uint64_t>(image.height);
  if (image.bgra.size() != width * height * 4) return std::nullopt;

  const int storedBits = bitsPerPixel == 15 ? 16 : bitsPerPixel;
  const std::uint64_t rowBytes = (width * storedBits + 31) / 32 * 4;
  const std::vector<Bgr> palette = paletteFor(bitsPerPixel);
  const std::uint64_t masksBytes = bitsPerPixel == 16 ? 12 : 0;
  const std::uint64_t pixelOffset =
      kFileHeaderBytes + kInfoHeaderBytes + masksBytes + palette.size() * 4;
  const std::uint64_t fileBytes = pixelOffset + rowBytes * height;
  if (fileBytes > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;

  std::string out;
  out.reserve(static_cast<std::size_t>(fileBytes));
  out += "BM";
  put32(out, static_cast<std::uint32_t>(fileBytes));
  put32(out, 0);  // reserved
  put32(out, static_cast<std::uint32_t>(pixelOffset));

  put32(out, kInfoHeaderBytes);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
  put16(out, 1);                                   // planes
  put16(out, static_cast<std::uint16_t>(storedBits));
  put32(out, bitsPerPixel == 16 ? kBitFields : kUncompressed);
  put32(out, static_cast<std::uint32_t>(rowBytes * height));
  put32(out, 0);  // horizontal resolution: unknown
  put32(out, 0);  // vertical resolution: unknown
  put32(out, static_cast<std::uint32_t>(palette.size()));
  put32(out, 0);  // every colour is important

  if (bitsPerPixel == 16) {
    put32(out, 0xF800);
    put32(out, 0x07E0);
    put32(out, 0x001F);
  }
  for (const Bgr& c : palette) {
    out.push_back(static_cast<char>(c.b));
    out.push_back(static_cast<char>(c.g));
    out.push_back(static_cast<char>(c.r));
    out.push_back('\0');
  }
  for (std::uint64_t y = height; y-- > 0;) {
    writeRow(out, image.bgra.data() + y * width * 4, image.width, bitsPerPixel);
  }
  return out;
}

}  // namespace quillon::recognition
