#include "recognition/template_match_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "recognition/template_match_parallel.h"

namespace quillon::recognition {
namespace {

// The rounding of one float operation, relative.
constexpr double kFloatUnit = 1.0 / (1 << 24);

// The number of blocks along a side of `length` pixels for blocks of about
// `target`: near length / target, leaving the least padding beyond the
// template (padding loosens the bound), then the nearest to that count.
int blocksAlong(int length, int target) {
  const int wanted =
      std::max(1, static_cast<int>(std::lround(static_cast<double>(length) / std::max(target, 1))));
  int best = wanted, bestPadding = length;
  for (int k = std::max(1, wanted - 1); k <= std::min(length, wanted + 1); ++k) {
    const int padding = (length + k - 1) / k * k - length;
    if (padding < bestPadding ||
        (padding == bestPadding && std::abs(k - wanted) < std::abs(best - wanted))) {
      best = k;
      bestPadding = padding;
    }
  }
  return best;
}

// out[i] += a[0] in[0][i] + a[1] in[1][i] + a[2] in[2][i]: the loop the scan
// spends its time in, three maps per pass over the output. Built also for
// wider vectors, picked at start-up where the processor has them (the same
// operations in the same order, so the same sums).
__attribute__((target_clones("avx2", "default"))) void multiplyAdd3(float* __restrict out,
                                                                    const float* __restrict in0,
                                                                    const float* __restrict in1,
                                                                    const float* __restrict in2,
                                                                    const float* a, int n) {
  const float a0 = a[0], a1 = a[1], a2 = a[2];
  for (int i = 0; i < n; ++i) out[i] += in0[i] * a0 + in1[i] * a1 + in2[i] * a2;
}

}  // namespace

BlockBound::BlockBound(const cv::Mat& capture, const cv::Mat& templ,
                       const TemplateStatistics& stats, cv::Size target, BlockMaps& maps)
    : maps_(maps) {
  blocksX_ = blocksAlong(templ.cols, target.width);
  blocksY_ = blocksAlong(templ.rows, target.height);
  const int bw = (templ.cols + blocksX_ - 1) / blocksX_;
  const int bh = (templ.rows + blocksY_ - 1) / blocksY_;
  block_ = {bw, bh};
  const int paddedW = blocksX_ * bw, paddedH = blocksY_ * bh;
  const cv::Size map(capture.cols - templ.cols + 1, capture.rows - templ.rows + 1);
  mapWidth_ = map.width + paddedW - bw;
  const int mapHeight = map.height + paddedH - bh;
  const double n = static_cast<double>(bw) * bh;

  // The correlation coefficient correlates with the template less its mean.
  const bool centred = stats.method == MatchMethod::CorrelationCoefficient;
  double largest = 0;  // the sum of the largest magnitudes of all terms
  for (int by = 0; by < blocksY_; ++by) {
    for (int bx = 0; bx < blocksX_; ++bx) {
      for (int c = 0; c < 3; ++c) {
        const double centre = centred ? stats.mean[c] : 0;
        double sum = 0, squares = 0;
        for (int y = by * bh; y < (by + 1) * bh; ++y) {
          for (int x = bx * bw; x < (bx + 1) * bw; ++x) {
            double v = 0;  // zero beyond the template
            if (x < templ.cols && y < templ.rows)
              v = templ.ptr<std::uint8_t>(y)[x * 3 + c] - centre;
            sum += v;
            squares += v * v;
          }
        }
        const double mean = sum / n;
        const double deviation = std::sqrt(std::max(squares - sum * mean, 0.));
        terms_.push_back({by * bh * mapWidth_ + bx * bw, c, static_cast<float>(mean),
                          static_cast<float>(deviation)});
        // A block's capture sum is at most 255 n, its deviation norm 127.5 sqrt(n).
        largest += 255.0 * n * std::fabs(mean) + 127.5 * std::sqrt(n) * deviation;
      }
    }
  }
  // Every float product and sum rounds by a unit; twice the textbook bound.
  slack_ = 2 * (2.0 * static_cast<double>(terms_.size()) + 8) * kFloatUnit * largest + 1;

  // Block sums and deviation norms of the capture, zero beyond it where
  // blocks reach past it, for every block-sized rectangle the terms read.
  const std::size_t cells = static_cast<std::size_t>(mapWidth_) * mapHeight;
  for (int c = 0; c < 3; ++c) {
    if (maps_.sums[c].size() < cells) maps_.sums[c].resize(cells);
    if (maps_.deviations[c].size() < cells) maps_.deviations[c].resize(cells);
  }
  const int columns = (mapWidth_ + bw - 1) * 3;  // the capture's, then zeros
  const int captureColumns = capture.cols * 3;
  const double invSqrtN = 1 / std::sqrt(n);
  forRowsInParallel(mapHeight, [&](const cv::Range& rows) {
    // Sums down each byte column over the block's height.
    std::vector<std::int32_t> colSum(static_cast<std::size_t>(columns), 0);
    std::vector<std::int32_t> colSquares(static_cast<std::size_t>(columns), 0);
    std::vector<std::int32_t> boxSums(static_cast<std::size_t>(mapWidth_));
    std::vector<std::int32_t> boxSquareSums(static_cast<std::size_t>(mapWidth_));
    auto addRow = [&](int y, std::int32_t sign) {
      if (y >= capture.rows) return;
      const std::uint8_t* p = capture.ptr<std::uint8_t>(y);
      std::int32_t* __restrict s = colSum.data();
      std::int32_t* __restrict q = colSquares.data();
      for (int i = 0; i < captureColumns; ++i) {
        const std::int32_t v = p[i];
        s[i] += sign * v;
        q[i] += sign * v * v;
      }
    };
    for (int y = rows.start; y < rows.start + bh; ++y) addRow(y, 1);
    for (int my = rows.start; my < rows.end; ++my) {
      if (my > rows.start) {
        addRow(my - 1, -1);
        addRow(my + bh - 1, 1);
      }
      for (int c = 0; c < 3; ++c) {
        float* __restrict sumOut = maps_.sums[c].data() + static_cast<std::size_t>(my) * mapWidth_;
        float* __restrict devOut =
            maps_.deviations[c].data() + static_cast<std::size_t>(my) * mapWidth_;
        std::int32_t* __restrict boxSum = boxSums.data();
        std::int32_t* __restrict boxSquares = boxSquareSums.data();
        std::int32_t sum = 0, squares = 0;
        for (int x = 0; x < bw; ++x) {
          sum += colSum[static_cast<std::size_t>(x) * 3 + c];
          squares += colSquares[static_cast<std::size_t>(x) * 3 + c];
        }
        for (int mx = 0; mx < mapWidth_; ++mx) {
          boxSum[mx] = sum;
          boxSquares[mx] = squares;
          const std::size_t in = static_cast<std::size_t>(mx + bw) * 3 + c;
          const std::size_t out = static_cast<std::size_t>(mx) * 3 + c;
          if (mx + 1 < mapWidth_) {
            sum += colSum[in] - colSum[out];
            squares += colSquares[in] - colSquares[out];
          }
        }
        // Deviation norm sqrt(Q - S^2 / n) = sqrt(n Q - S^2) / sqrt(n), the
        // difference exact in doubles.
        for (int mx = 0; mx < mapWidth_; ++mx) {
          const double S = boxSum[mx];
          const double d = n * boxSquares[mx] - S * S;
          sumOut[mx] = static_cast<float>(S);
          devOut[mx] = static_cast<float>(std::sqrt(std::max(d, 0.)) * invSqrtN);
        }
      }
    }
  });
}

void BlockBound::row(int y, int width, float* centre, float* spread) const {
  std::fill(centre, centre + width, 0.f);
  std::fill(spread, spread + width, 0.f);
  const std::size_t base = static_cast<std::size_t>(y) * mapWidth_;
  // The terms come in threes, one per channel of a block.
  for (std::size_t i = 0; i + 2 < terms_.size(); i += 3) {
    const std::size_t at = base + static_cast<std::size_t>(terms_[i].offset);
    const float means[3] = {terms_[i].mean, terms_[i + 1].mean, terms_[i + 2].mean};
    const float deviations[3] = {terms_[i].deviation, terms_[i + 1].deviation,
                                 terms_[i + 2].deviation};
    multiplyAdd3(centre, maps_.sums[0].data() + at, maps_.sums[1].data() + at,
                 maps_.sums[2].data() + at, means, width);
    multiplyAdd3(spread, maps_.deviations[0].data() + at, maps_.deviations[1].data() + at,
                 maps_.deviations[2].data() + at, deviations, width);
  }
  const float slack = static_cast<float>(slack_);
  for (int x = 0; x < width; ++x) spread[x] += slack;
}

std::pair<double, double> BlockBound::at(int x, int y) const {
  const std::size_t cell = static_cast<std::size_t>(y) * mapWidth_ + x;
  float centre = 0, spread = 0;
  for (const Term& t : terms_) {
    centre += maps_.sums[t.channel][cell + t.offset] * t.mean;
    spread += maps_.deviations[t.channel][cell + t.offset] * t.deviation;
  }
  return {centre, spread + slack_};
}

}  // namespace quillon::recognition
