#include "recognition/template_match_bounds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "recognition/template_match_parallel.h"

namespace quillon::recognition {
namespace {

// The rounding of one float operation, relative.
constexpr double kFloatUnit = 1.0 / (1 << 24);
// A block's square sum stays within 32 bits up to this many pixels.
constexpr int kLargestBlock = 33000;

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

// The loops below are built also for wider vectors, picked at start-up where
// the processor has them.
#define QUILLON_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))

QUILLON_VECTOR_CLONES void addRowTo(std::int32_t* __restrict sums, std::int32_t* __restrict squares,
                                    const std::uint8_t* __restrict row, int n, std::int32_t sign) {
  for (int i = 0; i < n; ++i) {
    const std::int32_t v = row[i];
    sums[i] += sign * v;
    squares[i] += sign * v * v;
  }
}

QUILLON_VECTOR_CLONES void addShifted(std::int32_t* __restrict out, const std::int32_t* a,
                                      const std::int32_t* b, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] + b[i];
}

// in[i] + in[i + 3] + ... + in[i + 3 (width - 1)] for i < n, `in` holding
// n + 3 (width - 1) values: sums of widths doubled from the highest bit of
// `width` down, so a row costs log2(width) passes. `a` and `b` are scratch
// of the input's length.
const std::int32_t* sumsAlong(const std::int32_t* in, int n, int width, std::int32_t* a,
                              std::int32_t* b) {
  const int length = n + 3 * (width - 1);
  const std::int32_t* sum = in;
  int have = 1;
  std::int32_t* spare[2] = {a, b};
  int next = 0;
  for (unsigned bit = std::bit_floor(static_cast<unsigned>(width)) >> 1; bit > 0; bit >>= 1) {
    std::int32_t* out = spare[next];
    next ^= 1;
    addShifted(out, sum, sum + 3 * have, length - 3 * (2 * have - 1));
    sum = out;
    have *= 2;
    if (static_cast<unsigned>(width) & bit) {
      out = spare[next];
      next ^= 1;
      addShifted(out, sum, in + 3 * have, length - 3 * have);
      sum = out;
      have += 1;
    }
  }
  return sum;
}

// Block sums and deviation norms from the blocks' sums and square sums.
// Deviation norm sqrt(Q - S^2 / n) = sqrt(n Q - S^2) / sqrt(n), the
// difference exact in doubles, the root taken in floats (twice as many per
// instruction): kDeviationUnits of rounding more than a rounded double root.
constexpr int kDeviationUnits = 3;
QUILLON_VECTOR_CLONES void blockValues(const std::int32_t* __restrict s,
                                       const std::int32_t* __restrict q, double n, float invSqrtN,
                                       int count, float* __restrict sums,
                                       float* __restrict deviations) {
  for (int i = 0; i < count; ++i) {
    const double a = s[i];
    sums[i] = static_cast<float>(a);
    deviations[i] = std::sqrt(static_cast<float>(std::max(n * q[i] - a * a, 0.))) * invSqrtN;
  }
}

// Channels interleaved to one row per channel.
QUILLON_VECTOR_CLONES void splitChannels(const float* __restrict in, int width,
                                         float* __restrict out0, float* __restrict out1,
                                         float* __restrict out2) {
  for (int x = 0; x < width; ++x) {
    out0[x] = in[3 * x];
    out1[x] = in[3 * x + 1];
    out2[x] = in[3 * x + 2];
  }
}

using Floats = float __attribute__((vector_size(32)));
using LooseFloats = float __attribute__((vector_size(32), aligned(4)));

// centre += sum of means[t] sumRows[t], spread += sum of deviations[t]
// deviationRows[t]: 32 positions at a time, held in registers through all
// terms.
QUILLON_VECTOR_CLONES void accumulate(const float* const* sumRows,
                                      const float* const* deviationRows, const float* means,
                                      const float* deviations, int terms, int width, float* centre,
                                      float* spread) {
  int x = 0;
  for (; x + 32 <= width; x += 32) {
    Floats c0{}, c1{}, c2{}, c3{}, s0{}, s1{}, s2{}, s3{};
    for (int t = 0; t < terms; ++t) {
      const LooseFloats* p = reinterpret_cast<const LooseFloats*>(sumRows[t] + x);
      const LooseFloats* d = reinterpret_cast<const LooseFloats*>(deviationRows[t] + x);
      const float m = means[t], v = deviations[t];
      c0 += p[0] * m;
      c1 += p[1] * m;
      c2 += p[2] * m;
      c3 += p[3] * m;
      s0 += d[0] * v;
      s1 += d[1] * v;
      s2 += d[2] * v;
      s3 += d[3] * v;
    }
    LooseFloats* c = reinterpret_cast<LooseFloats*>(centre + x);
    LooseFloats* s = reinterpret_cast<LooseFloats*>(spread + x);
    c[0] = c0;
    c[1] = c1;
    c[2] = c2;
    c[3] = c3;
    s[0] = s0;
    s[1] = s1;
    s[2] = s2;
    s[3] = s3;
  }
  for (; x < width; ++x) {
    float c = 0, s = 0;
    for (int t = 0; t < terms; ++t) {
      c += sumRows[t][x] * means[t];
      s += deviationRows[t][x] * deviations[t];
    }
    centre[x] = c;
    spread[x] = s;
  }
}

}  // namespace

// Block sums and deviation norms of the capture, one map row after another
// down from a first row (zero beyond the capture where blocks reach past it):
// sums down each byte column over the block's height, slid from row to row,
// then along the row over the block's width.
class BlockRowMaker {
 public:
  BlockRowMaker(const cv::Mat& capture, cv::Size block, int mapWidth, int firstRow)
      : capture_(capture), block_(block), mapWidth_(mapWidth), next_(firstRow) {
    const std::size_t columns = static_cast<std::size_t>(mapWidth + block.width - 1) * 3;
    colSum_.assign(columns, 0);
    colSquares_.assign(columns, 0);
    for (auto* v : {&a_, &b_, &c_, &d_}) v->resize(columns);
    sums_.resize(columns);
    deviations_.resize(columns);
    for (int y = firstRow; y < firstRow + block.height; ++y) addRow(y, 1);
  }

  // Makes the next map row.
  void make(float* const* sums, float* const* deviations) {
    if (started_) {
      addRow(next_ - 1, -1);
      addRow(next_ + block_.height - 1, 1);
    }
    started_ = true;
    ++next_;
    const int n = mapWidth_ * 3;
    const std::int32_t* s = sumsAlong(colSum_.data(), n, block_.width, a_.data(), b_.data());
    const std::int32_t* q = sumsAlong(colSquares_.data(), n, block_.width, c_.data(), d_.data());
    const double area = static_cast<double>(block_.area());
    blockValues(s, q, area, static_cast<float>(1 / std::sqrt(area)), n, sums_.data(),
                deviations_.data());
    splitChannels(sums_.data(), mapWidth_, sums[0], sums[1], sums[2]);
    splitChannels(deviations_.data(), mapWidth_, deviations[0], deviations[1], deviations[2]);
  }

 private:
  void addRow(int y, std::int32_t sign) {
    if (y >= capture_.rows) return;
    addRowTo(colSum_.data(), colSquares_.data(), capture_.ptr<std::uint8_t>(y), capture_.cols * 3,
             sign);
  }

  const cv::Mat& capture_;
  cv::Size block_;
  int mapWidth_;
  int next_;
  bool started_ = false;
  std::vector<std::int32_t> colSum_, colSquares_, a_, b_, c_, d_;
  std::vector<float> sums_, deviations_;  // channels interleaved
};

BlockBound::BlockBound(const cv::Mat& capture, const cv::Mat& templ,
                       const TemplateStatistics& stats, cv::Size target, BlockMaps* maps)
    : capture_(capture), maps_(maps) {
  blocksX_ = blocksAlong(templ.cols, target.width);
  blocksY_ = blocksAlong(templ.rows, target.height);
  auto side = [](int length, int blocks) { return (length + blocks - 1) / blocks; };
  // Blocks small enough for exact 32-bit square sums.
  while (side(templ.cols, blocksX_) * side(templ.rows, blocksY_) > kLargestBlock) {
    if (side(templ.cols, blocksX_) >= side(templ.rows, blocksY_)) {
      ++blocksX_;
    } else {
      ++blocksY_;
    }
  }
  const int bw = side(templ.cols, blocksX_), bh = side(templ.rows, blocksY_);
  block_ = {bw, bh};
  const int paddedW = blocksX_ * bw, paddedH = blocksY_ * bh;
  const cv::Size map(capture.cols - templ.cols + 1, capture.rows - templ.rows + 1);
  mapWidth_ = map.width + paddedW - bw;
  mapHeight_ = map.height + paddedH - bh;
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
        terms_.push_back(
            {bx * bw, by * bh, c, static_cast<float>(mean), static_cast<float>(deviation)});
        means_.push_back(terms_.back().mean);
        deviations_.push_back(terms_.back().deviation);
        // A block's capture sum is at most 255 n, its deviation norm 127.5 sqrt(n).
        largest += 255.0 * n * std::fabs(mean) + 127.5 * std::sqrt(n) * deviation;
      }
    }
  }
  // Every float product and sum rounds by a unit, in whatever order the
  // terms are summed; twice the textbook bound, and the deviations' roots.
  slack_ =
      2 * (2.0 * static_cast<double>(terms_.size()) + 8 + kDeviationUnits) * kFloatUnit * largest +
      1;
  if (!maps_) return;

  const std::size_t cells = static_cast<std::size_t>(mapWidth_) * mapHeight_;
  for (int c = 0; c < 3; ++c) {
    if (maps_->sums[c].size() < cells) maps_->sums[c].resize(cells);
    if (maps_->deviations[c].size() < cells) maps_->deviations[c].resize(cells);
  }
  forRowsInParallel(mapHeight_, [&](const cv::Range& rows) {
    BlockRowMaker maker(capture, block_, mapWidth_, rows.start);
    for (int my = rows.start; my < rows.end; ++my) {
      const std::size_t at = static_cast<std::size_t>(my) * mapWidth_;
      float *sums[3], *deviations[3];
      for (int c = 0; c < 3; ++c) {
        sums[c] = maps_->sums[c].data() + at;
        deviations[c] = maps_->deviations[c].data() + at;
      }
      maker.make(sums, deviations);
    }
  });
}

void BlockBound::rowFrom(const float* const* sumRows, const float* const* deviationRows, int width,
                         float* centre, float* spread) const {
  accumulate(sumRows, deviationRows, means_.data(), deviations_.data(),
             static_cast<int>(terms_.size()), width, centre, spread);
  const float slack = static_cast<float>(slack_);
  for (int x = 0; x < width; ++x) spread[x] += slack;
}

std::pair<double, double> BlockBound::at(int x, int y) const {
  float centre = 0, spread = 0;
  for (const Term& t : terms_) {
    const std::size_t cell = static_cast<std::size_t>(y + t.dy) * mapWidth_ + x + t.dx;
    centre += maps_->sums[t.channel][cell] * t.mean;
    spread += maps_->deviations[t.channel][cell] * t.deviation;
  }
  return {centre, spread + slack_};
}

BlockBound::Stream::Stream(const BlockBound& bound, int firstRow)
    : bound_(bound),
      maker_(
          std::make_unique<BlockRowMaker>(bound.capture_, bound.block_, bound.mapWidth_, firstRow)),
      rows_((bound.blocksY_ - 1) * bound.block_.height + 1),
      made_(firstRow),
      band_(static_cast<std::size_t>(rows_) * 6 * bound.mapWidth_),
      sumRows_(bound.terms_.size()),
      deviationRows_(bound.terms_.size()) {}

BlockBound::Stream::~Stream() = default;

void BlockBound::Stream::row(int y, int width, float* centre, float* spread) {
  const std::size_t mapWidth = static_cast<std::size_t>(bound_.mapWidth_);
  auto slot = [&](int mapRow, int k) {
    return band_.data() + (static_cast<std::size_t>(mapRow % rows_) * 6 + k) * mapWidth;
  };
  for (; made_ < y + rows_; ++made_) {
    float* sums[3] = {slot(made_, 0), slot(made_, 1), slot(made_, 2)};
    float* deviations[3] = {slot(made_, 3), slot(made_, 4), slot(made_, 5)};
    maker_->make(sums, deviations);
  }
  for (std::size_t i = 0; i < bound_.terms_.size(); ++i) {
    const Term& t = bound_.terms_[i];
    sumRows_[i] = slot(y + t.dy, t.channel) + t.dx;
    deviationRows_[i] = slot(y + t.dy, 3 + t.channel) + t.dx;
  }
  bound_.rowFrom(sumRows_.data(), deviationRows_.data(), width, centre, spread);
}

}  // namespace quillon::recognition
