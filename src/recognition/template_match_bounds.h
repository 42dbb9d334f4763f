#pragma once
// Cheap bounds of the correlation at every position, without correlating:
// the template is cut into blocks, and on each block the correlation is the
// product of the block means plus at most the product of the norms of the
// deviations from them (Cauchy-Schwarz). Finer cuts bound more tightly and
// cost more per position.
#include <cstdint>
#include <memory>
#include <opencv2/core.hpp>
#include <utility>
#include <vector>

#include "recognition/template_match_memory.h"
#include "recognition/template_match_model.h"

namespace quillon::recognition {

class BlockRowMaker;

// The capture's block maps; kept from search to search so that their memory
// is not claimed anew each time.
struct BlockMaps {
  LargeArray<float> sums[3], deviations[3];
};

class BlockBound {
 public:
  // Blocks of about `target` pixels (fitted to the template so that little
  // padding is left). For the correlation coefficient the template is taken
  // less its channel means, so the bound is one of the numerator. With
  // `maps`, which must outlive the bound, the capture's maps are made for the
  // whole map; without, rows are bounded only through a `Stream`.
  BlockBound(const cv::Mat& capture, const cv::Mat& templ, const TemplateStatistics& stats,
             cv::Size target, BlockMaps* maps);

  // Centre and half-width of the bound at one position, rounding allowance
  // included.
  std::pair<double, double> at(int x, int y) const;

  cv::Size block() const { return block_; }
  int blockCount() const { return blocksX_ * blocksY_; }

  // Bounds of consecutive rows, the capture's maps made in a band of rows
  // that slides down with them: the whole maps would not stay in the caches.
  // One stream per thread.
  class Stream {
   public:
    Stream(const BlockBound& bound, int firstRow);
    ~Stream();
    // Rows in order from `firstRow`.
    void row(int y, int width, float* centre, float* spread);

   private:
    const BlockBound& bound_;
    std::unique_ptr<BlockRowMaker> maker_;
    int rows_ = 1;  // rows in the band
    int made_ = 0;  // the next map row to make
    std::vector<float> band_;
    std::vector<const float*> sumRows_, deviationRows_;
  };

 private:
  struct Term {
    int dx, dy;  // the block's offset in the map from the position's own cell
    int channel;
    float mean, deviation;
  };
  void rowFrom(const float* const* sumRows, const float* const* deviationRows, int width,
               float* centre, float* spread) const;

  const cv::Mat& capture_;
  cv::Size block_;
  int blocksX_ = 1, blocksY_ = 1;
  std::vector<Term> terms_;
  std::vector<float> means_, deviations_;  // of the terms, in order
  double slack_ = 0;
  int mapWidth_ = 0, mapHeight_ = 0;
  BlockMaps* maps_ = nullptr;
};

}  // namespace quillon::recognition
