#include "recognition/template_match_exhaustive.h"

#include <opencv2/imgproc.hpp>

namespace quillon::recognition {

MatchExtremes exhaustiveExtremes(const cv::Mat& capture, const cv::Mat& templ, MatchMethod method) {
  cv::Mat values;
  cv::matchTemplate(capture, templ, values, matcherMethodNumber(method));
  MatchExtremes e;
  cv::Point minAt, maxAt;
  cv::minMaxLoc(values, &e.minValue, &e.maxValue, &minAt, &maxAt);
  e.minX = minAt.x;
  e.minY = minAt.y;
  e.maxX = maxAt.x;
  e.maxY = maxAt.y;
  return e;
}

}  // namespace quillon::recognition
