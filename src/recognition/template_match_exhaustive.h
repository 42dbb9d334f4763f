#pragma once
// The plain search: the matcher's whole similarity map and its extremes.
#include <opencv2/core.hpp>

#include "recognition/template_match.h"

namespace quillon::recognition {

// `capture` and `templ` are of one type, the template no larger than the
// capture in either direction.
MatchExtremes exhaustiveExtremes(const cv::Mat& capture, const cv::Mat& templ, MatchMethod method);

}  // namespace quillon::recognition
