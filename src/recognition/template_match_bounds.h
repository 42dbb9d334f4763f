#pragma once
// Cheap bounds of the correlation at every position, without correlating:
// the template is cut into blocks, and on each block the correlation is the
// product of the block means plus at most the product of the norms of the
// deviations from them (Cauchy-Schwarz). Finer cuts bound more tightly and
// cost more per position.
#include <opencv2/core.hpp>
#include <utility>
#include <vector>

#include "recognition/template_match_memory.h"
#include "recognition/template_match_model.h"

namespace quillon::recognition {

// The capture's block maps; kept from search to search so that their memory
// is not claimed anew each time.
struct BlockMaps {
  LargeArray<float> sums[3], deviations[3];
};

class BlockBound {
 public:
  // Blocks of about `target` pixels (fitted to the template so that little
  // padding is left). For the correlation coefficient the template is taken
  // less its channel means, so the bound is one of the numerator. `maps`
  // must outlive the bound.
  BlockBound(const cv::Mat& capture, const cv::Mat& templ, const TemplateStatistics& stats,
             cv::Size target, BlockMaps& maps);

  // Centre and half-width of the bound at every position of map row `y`
  // (`width` positions from x = 0), rounding allowance included.
  void row(int y, int width, float* centre, float* spread) const;
  // The same at one position.
  std::pair<double, double> at(int x, int y) const;

  cv::Size block() const { return block_; }
  int blockCount() const { return blocksX_ * blocksY_; }

 private:
  struct Term {
    int offset;  // into a map, from the position's own cell
    int channel;
    float mean, deviation;
  };
  cv::Size block_;
  int blocksX_ = 1, blocksY_ = 1;
  std::vector<Term> terms_;
  double slack_ = 0;
  int mapWidth_ = 0;
  BlockMaps& maps_;
};

}  // namespace quillon::recognition
