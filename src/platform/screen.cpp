#include "platform/screen.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLON_HAVE_SSSE3_PATH 1
#endif

namespace quillon::platform {
namespace {

// Four pixels at a time as whole words: three 32-bit stores carry what four
// pixels hold, which the compiler turns into plain register moves.
void bgrxToBgrWords(const std::uint8_t* src, std::uint8_t* dst, int width) {
  int x = 0;
  for (; std::endian::native == std::endian::little && x + 4 <= width; x += 4) {
    std::uint32_t p[4];
    std::memcpy(p, src + x * 4, sizeof p);
    const std::uint32_t w[3] = {(p[0] & 0xFFFFFFu) | (p[1] << 24),
                                ((p[1] >> 8) & 0xFFFFu) | (p[2] << 16),
                                ((p[2] >> 16) & 0xFFu) | (p[3] << 8)};
    std::memcpy(dst + x * 3, w, sizeof w);
  }
  for (; x < width; ++x) {
    dst[x * 3 + 0] = src[x * 4 + 0];
    dst[x * 3 + 1] = src[x * 4 + 1];
    dst[x * 3 + 2] = src[x * 4 + 2];
  }
}

#ifdef QUILLON_HAVE_SSSE3_PATH
// Sixteen pixels per round: one byte shuffle per four pixels drops the unused
// bytes, and the four 12-byte results are packed into three 16-byte stores.
__attribute__((target("ssse3"))) void bgrxToBgrSsse3(const std::uint8_t* src, std::uint8_t* dst,
                                                     int width) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const auto* in = reinterpret_cast<const __m128i*>(src + x * 4);
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in + 0), pack);
    const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), pack);
    const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), pack);
    const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), pack);
    auto* out = reinterpret_cast<__m128i*>(dst + x * 3);
    _mm_storeu_si128(out + 0, _mm_or_si128(a, _mm_slli_si128(b, 12)));
    _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
  bgrxToBgrWords(src + x * 4, dst + x * 3, width - x);
}

bool hasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

void bgrxToBgr(const std::uint8_t* src, std::uint8_t* dst, int width) {
#ifdef QUILLON_HAVE_SSSE3_PATH
  if (hasSsse3()) return bgrxToBgrSsse3(src, dst, width);
#endif
  bgrxToBgrWords(src, dst, width);
}

// A copy, then the unused byte of each pixel becomes an opaque alpha.
void bgrxToBgra(const std::uint8_t* src, std::uint8_t* dst, int width) {
  std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
  for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 0xFF;
}

}  // namespace

void convertBgraRows(const std::uint8_t* from, std::size_t fromStride, int width, int height,
                     PixelLayout layout, std::uint8_t* to, std::size_t toStride) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = from + static_cast<std::size_t>(y) * fromStride;
    std::uint8_t* dst = to + static_cast<std::size_t>(y) * toStride;
    if (layout == PixelLayout::bgra)
      bgrxToBgra(src, dst, width);
    else
      bgrxToBgr(src, dst, width);
  }
}

bool Screen::captureInto(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                         std::size_t stride) {
  const auto image = captureRect(area, false);
  if (!image || image->width != area.width || image->height != area.height) return false;
  convertBgraRows(image->bgra.data(), static_cast<std::size_t>(image->width) * 4, image->width,
                  image->height, layout, pixels, stride);
  return true;
}

}  // namespace quillon::platform
