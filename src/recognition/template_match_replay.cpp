#include "recognition/template_match_replay.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <set>

#include "recognition/template_match_exact.h"
#include "recognition/template_match_parallel.h"

namespace quillon::recognition {
namespace {

// The matcher's tiling: blocks of about 4.5 template sizes (at least what
// makes a 256-point transform), grown to fill the optimal transform size.
constexpr double kBlockScale = 4.5;
constexpr int kMinBlockSize = 256;

}  // namespace

TileReplay::TileReplay(const cv::Mat& capture, const cv::Mat& templ,
                       const TemplateStatistics& stats)
    : capture_(capture), templ_(templ), stats_(stats) {
  map_ = {capture.cols - templ.cols + 1, capture.rows - templ.rows + 1};
  cv::Size b;
  b.width = cvRound(templ.cols * kBlockScale);
  b.width = std::max(b.width, kMinBlockSize - templ.cols + 1);
  b.width = std::min(b.width, map_.width);
  b.height = cvRound(templ.rows * kBlockScale);
  b.height = std::max(b.height, kMinBlockSize - templ.rows + 1);
  b.height = std::min(b.height, map_.height);
  const cv::Size transform(std::max(cv::getOptimalDFTSize(b.width + templ.cols - 1), 2),
                           cv::getOptimalDFTSize(b.height + templ.rows - 1));
  block_.width = std::min(transform.width - templ.cols + 1, map_.width);
  block_.height = std::min(transform.height - templ.rows + 1, map_.height);
  tilesX_ = (map_.width + block_.width - 1) / block_.width;
  tilesY_ = (map_.height + block_.height - 1) / block_.height;
}

cv::Rect TileReplay::tileArea(int tile) const {
  const int x = (tile % tilesX_) * block_.width;
  const int y = (tile / tilesX_) * block_.height;
  return {x, y, std::min(block_.width, map_.width - x), std::min(block_.height, map_.height - y)};
}

cv::Mat TileReplay::correlate(int tile) const {
  const cv::Rect area = tileArea(tile);
  const cv::Rect source(area.x, area.y, area.width + templ_.cols - 1,
                        area.height + templ_.rows - 1);
  cv::Mat values;
  if (area.width == block_.width && area.height == block_.height) {
    cv::matchTemplate(capture_(source), templ_, values, cv::TM_CCORR);
  } else {
    // An edge tile: the matcher transforms it at the full size with zeros
    // beyond the capture.
    cv::Mat padded = cv::Mat::zeros(block_.height + templ_.rows - 1, block_.width + templ_.cols - 1,
                                    capture_.type());
    capture_(source).copyTo(padded(cv::Rect(0, 0, source.width, source.height)));
    cv::matchTemplate(padded, templ_, values, cv::TM_CCORR);
  }
  return values(cv::Rect(0, 0, area.width, area.height)).clone();
}

void TileReplay::replay(const std::vector<int>& tiles) {
  std::vector<int> missing;
  for (int t : std::set<int>(tiles.begin(), tiles.end())) {
    if (!tiles_.contains(t)) missing.push_back(t);
  }
  forEachInParallel(static_cast<int>(missing.size()), [&](int i) {
    cv::Mat values = correlate(missing[static_cast<std::size_t>(i)]);
    std::lock_guard lock(tilesLock_);
    tiles_.emplace(missing[static_cast<std::size_t>(i)], std::move(values));
  });
}

float TileReplay::valueAt(int x, int y) {
  const int index = tileOf(x, y);
  replay({index});
  const cv::Rect area = tileArea(index);
  const float correlation = tiles_.at(index).at<float>(y - area.y, x - area.x);
  const WindowSums sums = windowSumsAt(capture_, templ_.size(), x, y);
  return similarityOf(stats_, normaliserOf(stats_, sums), correlation);
}

}  // namespace quillon::recognition
