#pragma once
// JPEG template files decoded with libjpeg's default (accurate) settings.
#include <opencv2/core.hpp>
#include <optional>
#include <string_view>

namespace quillon::recognition {

// Whether the bytes begin as a JPEG file does.
bool looksLikeJpeg(std::string_view bytes);

// The picture as 8-bit blue, green, red (a grey one with three equal
// channels); nullopt for damaged data or colour spaces without a plain RGB
// form (CMYK, YCCK).
std::optional<cv::Mat> decodeJpeg(std::string_view bytes);

}  // namespace quillon::recognition
