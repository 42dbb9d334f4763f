#pragma once
// The matcher's own values for parts of the similarity map. The matcher
// correlates the capture tile by tile, each tile through Fourier transforms
// of one size; correlating the capture area of one tile alone (padded with
// black to the full tile size at the edges) repeats that tile's arithmetic
// exactly, so its correlations are the matcher's to the bit. The matcher's
// normalisation of a correlation is repeated here (template_match_model.h);
// letting the matcher normalise would cost more than its transforms.
#include <map>
#include <mutex>
#include <opencv2/core.hpp>
#include <vector>

#include "recognition/template_match_model.h"

namespace quillon::recognition {

class TileReplay {
 public:
  // `capture`, `templ` and `stats` must outlive the replay.
  TileReplay(const cv::Mat& capture, const cv::Mat& templ, const TemplateStatistics& stats);

  // The size of the similarity map and of one tile.
  cv::Size mapSize() const { return map_; }
  cv::Size tileSize() const { return block_; }
  int tileCount() const { return tilesX_ * tilesY_; }

  int tileOf(int x, int y) const { return (y / block_.height) * tilesX_ + x / block_.width; }
  // The map area a tile covers.
  cv::Rect tileArea(int tile) const;

  // Replays the tiles not replayed yet, spread over the cores.
  void replay(const std::vector<int>& tiles);
  // The matcher's value at a position of the map; replays its tile once.
  float valueAt(int x, int y);
  int tilesReplayed() const { return static_cast<int>(tiles_.size()); }

 private:
  // The matcher's correlations over a tile's area.
  cv::Mat correlate(int tile) const;

  const cv::Mat& capture_;
  const cv::Mat& templ_;
  const TemplateStatistics& stats_;
  cv::Size map_, block_;
  int tilesX_ = 1, tilesY_ = 1;
  std::map<int, cv::Mat> tiles_;
  std::mutex tilesLock_;
};

}  // namespace quillon::recognition
