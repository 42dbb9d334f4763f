#pragma once
// The pictures a template match compares, as the matcher takes them: 8-bit
// pixels with three channels, blue, green, red.
#include <opencv2/core.hpp>
#include <optional>
#include <string_view>

#include "platform/screen.h"

namespace quillon::recognition {

// A captured image without its unused alpha byte; the same pixels a capture
// saved as a bitmap file and loaded again would have.
cv::Mat captureToMat(const platform::Image& image);

// Captures `area` of the screen straight into `into` as 8-bit BGR, reusing
// its memory when its size is unchanged (so `into` must not be shared with
// a picture still in use). False when the screen could not be read.
bool captureBgr(platform::Screen& screen, const platform::Rect& area, cv::Mat& into);

// A template file's bytes decoded as stored (BMP, PNG, JPEG; also GIF, TGA,
// PNM and PSD): any depth, any colour, alpha dropped. Grey pictures become
// three equal channels and 16-bit ones are scaled to 8 bits, so that they
// can be compared with a capture. nullopt for bytes that are no picture the
// decoder knows.
std::optional<cv::Mat> decodeTemplate(std::string_view bytes);

}  // namespace quillon::recognition
