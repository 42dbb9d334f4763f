#include "recognition/template_match_images.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <opencv2/imgproc.hpp>

#include "recognition/bmp_rle.h"
#include "recognition/jpeg_reader.h"
#include "recognition/template_limits.h"

namespace quillon::recognition {

cv::Mat captureToMat(const platform::Image& image) {
  if (image.empty() ||
      image.bgra.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return {};
  }
  // The capture's buffer is only read here.
  const cv::Mat bgra(image.height, image.width, CV_8UC4,
                     const_cast<std::uint8_t*>(image.bgra.data()));
  cv::Mat bgr;
  cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
  return bgr;
}

bool captureBgr(platform::Screen& screen, const platform::Rect& area, cv::Mat& into) {
  if (area.width <= 0 || area.height <= 0) return false;
  into.create(area.height, area.width, CV_8UC3);
  if (screen.captureInto(area, platform::PixelLayout::bgr, into.data, into.step)) return true;
  into.release();
  return false;
}

std::optional<cv::Mat> decodeTemplate(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  if (looksLikeJpeg(bytes)) return decodeJpeg(bytes);
  if (isRunLengthBitmap(bytes)) {
    const auto expanded = expandRunLengthBitmap(bytes);
    return expanded ? decodeTemplate(*expanded) : std::nullopt;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &width, &height, &channels) ||
      static_cast<std::int64_t>(width) * height > kMaxTemplatePixels) {
    return std::nullopt;
  }
  cv::Mat picture;
  // Alpha is dropped, not blended; grey is spread over the three channels.
  if (stbi_is_16_bit_from_memory(data, size)) {
    stbi_us* pixels = stbi_load_16_from_memory(data, size, &width, &height, &channels, 3);
    if (!pixels) return std::nullopt;
    cv::Mat(height, width, CV_16UC3, pixels).convertTo(picture, CV_8U, 1.0 / 257);
    stbi_image_free(pixels);
  } else {
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 3);
    if (!pixels) return std::nullopt;
    picture = cv::Mat(height, width, CV_8UC3, pixels).clone();
    stbi_image_free(pixels);
  }
  cv::cvtColor(picture, picture, cv::COLOR_RGB2BGR);
  return picture;
}

}  // namespace quillon::recognition
