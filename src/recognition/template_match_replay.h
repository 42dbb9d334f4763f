#pragma once
// The matcher's own values for parts of the similarity map. The matcher
// correlates the capture tile by tile and channel by channel, each through
// Fourier transforms of one size; repeating those transforms with the same
// calls for one tile gives its correlations to the bit. The inverse
// transform makes its output rows one by one after a pass over all columns,
// so a tile is replayed only down to the lowest row asked for. The matcher's
// normalisation of a correlation is repeated here (template_match_model.h);
// letting the matcher normalise would cost more than its transforms.
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>
#include <vector>

#include "recognition/template_match_model.h"

namespace quillon::recognition {

// The template's transforms, one per channel, each made on first use; kept
// from search to search while the template and the transform size stay (a
// macro looks for the same picture again and again).
class TemplateSpectra {
 public:
  // Forgets the transforms unless they are of these pixels and this size.
  void prepare(const cv::Mat& templ, cv::Size transform);
  // Safe to call from several threads at once.
  const cv::Mat& channel(int channel);

 private:
  cv::Mat templ_;  // a copy, compared with the next template
  cv::Size transform_;
  std::array<cv::Mat, 3> spectra_;
  std::array<std::mutex, 3> locks_;
};

class TileReplay {
 public:
  // `capture`, `templ` and `stats` must outlive the replay, and so must
  // `kept` if given, used by one replay at a time (else the template's
  // transforms are made for this replay alone).
  TileReplay(const cv::Mat& capture, const cv::Mat& templ, const TemplateStatistics& stats,
             TemplateSpectra* kept = nullptr);

  // The size of the similarity map and of one tile.
  cv::Size mapSize() const { return map_; }
  cv::Size tileSize() const { return block_; }
  int tileCount() const { return tilesX_ * tilesY_; }

  int tileOf(int x, int y) const { return (y / block_.height) * tilesX_ + x / block_.width; }
  // The map area a tile covers.
  cv::Rect tileArea(int tile) const;

  // Replays the tiles holding the positions, each down to the lowest of its
  // positions, those not replayed that far yet, spread over the cores.
  void replay(const std::vector<cv::Point>& positions);
  // The matcher's value at a position of the map; replays its tile so far
  // when needed.
  float valueAt(int x, int y);
  int tilesReplayed() const { return static_cast<int>(tiles_.size()); }

 private:
  // Replays tiles down to a number of rows each.
  void replayRows(const std::map<int, int>& rowsOfTile);

  const cv::Mat& capture_;
  const cv::Mat& templ_;
  const TemplateStatistics& stats_;
  cv::Size map_, block_, transform_;
  int tilesX_ = 1, tilesY_ = 1;
  // The correlations of a tile's first rows, as many as replayed.
  std::map<int, cv::Mat> tiles_;
  std::unique_ptr<TemplateSpectra> own_;
  TemplateSpectra* spectra_ = nullptr;
};

}  // namespace quillon::recognition
