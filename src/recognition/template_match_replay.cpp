#include "recognition/template_match_replay.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace quillon::recognition {
namespace {

// The matcher's tiling: blocks of about 4.5 template sizes (at least what
// makes a 256-point transform), grown to fill the optimal transform size.
constexpr double kBlockScale = 4.5;
constexpr int kMinBlockSize = 256;

}  // namespace

TileReplay::TileReplay(const cv::Mat& capture, const cv::Mat& templ, int methodNumber)
    : capture_(capture), templ_(templ), method_(methodNumber) {
  map_ = {capture.cols - templ.cols + 1, capture.rows - templ.rows + 1};
  cv::Size b;
  b.width = cvRound(templ.cols * kBlockScale);
  b.width = std::max(b.width, kMinBlockSize - templ.cols + 1);
  b.width = std::min(b.width, map_.width);
  b.height = cvRound(templ.rows * kBlockScale);
  b.height = std::max(b.height, kMinBlockSize - templ.rows + 1);
  b.height = std::min(b.height, map_.height);
  transform_.width = std::max(cv::getOptimalDFTSize(b.width + templ.cols - 1), 2);
  transform_.height = cv::getOptimalDFTSize(b.height + templ.rows - 1);
  block_.width = std::min(transform_.width - templ.cols + 1, map_.width);
  block_.height = std::min(transform_.height - templ.rows + 1, map_.height);
  tilesX_ = (map_.width + block_.width - 1) / block_.width;
  tilesY_ = (map_.height + block_.height - 1) / block_.height;
}

cv::Rect TileReplay::tileArea(int tile) const {
  const int x = (tile % tilesX_) * block_.width;
  const int y = (tile / tilesX_) * block_.height;
  return {x, y, std::min(block_.width, map_.width - x), std::min(block_.height, map_.height - y)};
}

const cv::Mat& TileReplay::tile(int index) {
  auto found = tiles_.find(index);
  if (found != tiles_.end()) return found->second;
  const cv::Rect area = tileArea(index);
  const cv::Rect source(area.x, area.y, area.width + templ_.cols - 1,
                        area.height + templ_.rows - 1);
  cv::Mat values;
  if (area.width == block_.width && area.height == block_.height) {
    cv::matchTemplate(capture_(source), templ_, values, method_);
  } else {
    // An edge tile: the matcher transforms it at the full size with zeros
    // beyond the capture.
    cv::Mat padded = cv::Mat::zeros(block_.height + templ_.rows - 1, block_.width + templ_.cols - 1,
                                    capture_.type());
    capture_(source).copyTo(padded(cv::Rect(0, 0, source.width, source.height)));
    cv::matchTemplate(padded, templ_, values, method_);
  }
  return tiles_.emplace(index, values(cv::Rect(0, 0, area.width, area.height)).clone())
      .first->second;
}

float TileReplay::valueAt(int x, int y) {
  const int index = tileOf(x, y);
  const cv::Rect area = tileArea(index);
  return tile(index).at<float>(y - area.y, x - area.x);
}

}  // namespace quillon::recognition
