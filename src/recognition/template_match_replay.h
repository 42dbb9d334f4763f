#pragma once
// The matcher's own values for parts of the similarity map. The matcher
// correlates the capture tile by tile, each tile through Fourier transforms
// of one size; matching the capture area of one tile alone (padded with black
// to the full tile size at the edges) repeats that tile's arithmetic exactly,
// so its values are the matcher's to the bit.
#include <map>
#include <opencv2/core.hpp>

namespace quillon::recognition {

class TileReplay {
 public:
  // `capture` and `templ` must outlive the replay; `methodNumber` is the
  // matcher's method (1, 3 or 5).
  TileReplay(const cv::Mat& capture, const cv::Mat& templ, int methodNumber);

  // The size of the similarity map, of one tile, and of the transforms.
  cv::Size mapSize() const { return map_; }
  cv::Size tileSize() const { return block_; }
  cv::Size transformSize() const { return transform_; }
  int tileCount() const { return tilesX_ * tilesY_; }

  int tileOf(int x, int y) const { return (y / block_.height) * tilesX_ + x / block_.width; }
  // The map area a tile covers.
  cv::Rect tileArea(int tile) const;

  // The matcher's value at a position of the map; replays its tile once.
  float valueAt(int x, int y);
  int tilesReplayed() const { return static_cast<int>(tiles_.size()); }

 private:
  const cv::Mat& tile(int index);

  const cv::Mat& capture_;
  const cv::Mat& templ_;
  int method_;
  cv::Size map_, block_, transform_;
  int tilesX_ = 1, tilesY_ = 1;
  std::map<int, cv::Mat> tiles_;
};

}  // namespace quillon::recognition
