#include "recognition/template_match_images.h"

#include <climits>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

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

std::optional<cv::Mat> decodeTemplate(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.data()));
  cv::Mat picture;
  try {
    picture = cv::imdecode(raw, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR);
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  if (picture.empty()) return std::nullopt;
  if (picture.depth() == CV_16U) {
    picture.convertTo(picture, CV_8U, 1.0 / 257);
  } else if (picture.depth() != CV_8U) {
    return std::nullopt;
  }
  switch (picture.channels()) {
    case 1:
      cv::cvtColor(picture, picture, cv::COLOR_GRAY2BGR);
      break;
    case 3:
      break;
    case 4:
      cv::cvtColor(picture, picture, cv::COLOR_BGRA2BGR);
      break;
    default:
      return std::nullopt;
  }
  return picture;
}

}  // namespace quillon::recognition
