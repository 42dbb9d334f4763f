#include "recognition/template_match_fast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <ranges>
#include <set>
#include <span>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "recognition/template_match_bounds.h"
#include "recognition/template_match_exact.h"
#include "recognition/template_match_exhaustive.h"
#include "recognition/template_match_memory.h"
#include "recognition/template_match_model.h"
#include "recognition/template_match_parallel.h"
#include "recognition/template_match_replay.h"

namespace quillon::recognition {
namespace {

// The highest value that a raw value of -90 or less allows (minimumIsVeryLow).
constexpr double kVeryLowValue = -0.905;

// The matcher correlates each tile by float Fourier transforms. The largest
// error of its correlation measured against the exact one, over real and
// synthetic screens and templates of 8x8 to 400x300 pixels, is about
// float epsilon x |capture area of the tile| x |template| (2-norms); the
// allowance is eight times that.
constexpr double kErrorFactor = 8;
constexpr double kFloatUnit = 1.0 / (1 << 24);
// Smaller maps are matched plainly: the scan would cost about as much.
constexpr int kSmallMap = 40000;
// Candidates correlated exactly after each bound, by best bound and by best
// estimate.
constexpr std::size_t kTopCount = 16;
// Byte products worth correlating exactly rather than refining the bounds
// with a finer cut; and beyond which whole tiles are replayed instead.
constexpr double kDirectWork = 1.5e8;
// Byte products worth a thread of their own.
constexpr double kProductsPerPart = 1e7;
constexpr double kExactBudget = 2.5e8;
// Positions kept whose value may be low enough for the degenerate test.
constexpr std::size_t kVeryLowLimit = 100000;
// Bound terms worth evaluating at survivors before the plain search is cheaper.
constexpr double kLevelBudget = 3e8;
// With contenders in more of the tiles than this share, the plain search is
// cheaper than replaying their tiles (a tile's correlations cost about a third
// of what the matcher spends per tile, normalisation included, and tiles are
// replayed on all cores).
constexpr double kReplayShare = 0.67;
// Blocks of the finest cut are at least this many pixels on a side.
constexpr int kFinestBlock = 4;

// The scan's loops are built also for wider vectors, picked at start-up where
// the processor has them.
#define QUILLON_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))

std::uint64_t hashOf(const cv::Mat& templ) {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < templ.rows; ++y) {
    const std::uint8_t* row = templ.ptr<std::uint8_t>(y);
    for (std::size_t i = 0; i < templ.cols * templ.elemSize(); ++i) {
      h = (h ^ row[i]) * 1099511628211ull;
    }
  }
  return h;
}

bool before(cv::Point a, cv::Point b) {
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// What the value at a position depends on besides the correlation: the
// denominator, and the window's square sum (squared difference) or the sum
// of its mean terms (correlation coefficient).
struct Denominator {
  double t = 0;
  double offset = 0;
};

Denominator denominatorOf(const TemplateStatistics& stats, const WindowSums& sums) {
  const PositionNormaliser n = normaliserOf(stats, sums);
  if (stats.method == MatchMethod::SquaredDifference) return {n.t, n.windowSquareSum};
  return {n.t, n.meanTerm[0] + n.meanTerm[1] + n.meanTerm[2]};
}

PositionNormaliser normaliserFrom(const Denominator& d) {
  PositionNormaliser n;
  n.t = d.t;
  n.windowSquareSum = d.offset;
  n.meanTerm = {d.offset, 0, 0};
  return n;
}

// The goodness (the value, or minus it for squared difference) of the
// matcher's value, as a range and as a point estimate.
struct Goodness {
  double low = 0, high = 0, estimate = 0;
};

class Scorer {
 public:
  Scorer(const TemplateStatistics& stats) : stats_(stats) {
    squared_ = stats.method == MatchMethod::SquaredDifference;
    centred_ = stats.method == MatchMethod::CorrelationCoefficient;
    // For the whole window, the correlation is at most |window| |template|,
    // and t is |window| times the template's norm.
    wholeRatio_ = std::sqrt(stats.squareSum) / std::max(stats.norm, 1e-300) * (1 + 1e-12);
  }

  // From a bound centre +- spread of the blocks' sum (the correlation, or the
  // coefficient's numerator) and the matcher's error allowance.
  Goodness fromBound(const Denominator& d, double centre, double spread, double error) const {
    double low = centre - spread, high = centre + spread;
    if (centred_) {
      centre += d.offset;
      low += d.offset;
      high += d.offset;
    } else {
      // Products of non-negative values, at most |window| |template|.
      const double whole = d.t * wholeRatio_ + 1;
      low = std::max(low, 0.);
      high = std::min(high, whole);
      centre = std::clamp(centre, low, high);
    }
    Goodness g = fromCorrelation(d, low, high, error);
    const PositionNormaliser n = normaliserFrom(d);
    const double v = similarityOf(stats_, n, centre);
    g.estimate = squared_ ? -v : v;
    return g;
  }

  Goodness fromCorrelation(const Denominator& d, double low, double high, double error) const {
    error += kFloatUnit * std::max(std::fabs(low), std::fabs(high));
    const ValueRange r = similarityRange(stats_, normaliserFrom(d), low - error, high + error);
    Goodness g;
    g.low = squared_ ? -r.high : r.low;
    g.high = squared_ ? -r.low : r.high;
    g.estimate = (g.low + g.high) / 2;
    return g;
  }

  bool squared() const { return squared_; }

 private:
  const TemplateStatistics& stats_;
  bool squared_ = false, centred_ = false;
  double wholeRatio_ = 1;
};

struct Ranked {
  double key;
  cv::Point at;
};

// Keeps the best few by key, best first; the earlier position among equals.
void keepTop(std::vector<Ranked>& top, double key, cv::Point at) {
  if (top.size() == kTopCount && key <= top.back().key) return;
  auto place = std::upper_bound(top.begin(), top.end(), key,
                                [](double k, const Ranked& r) { return k > r.key; });
  top.insert(place, Ranked{key, at});
  if (top.size() > kTopCount) top.pop_back();
}

// A position still in the running, with its denominator and best bound.
struct Survivor {
  cv::Point at;
  Denominator d;
  double high;  // of the goodness
  double low;   // of the value, for the degenerate test
};

// The denominators of positions given in reading order, from window sums
// slid down the capture.
void fillDenominators(const cv::Mat& capture, const TemplateStatistics& stats,
                      std::vector<Survivor>& positions) {
  const int W = capture.cols, w = stats.width, h = stats.height;
  std::vector<std::int64_t> colSum(static_cast<std::size_t>(W) * 3),
      colSquares(static_cast<std::size_t>(W));
  auto addRow = [&](int y, std::int64_t sign) {
    const std::uint8_t* p = capture.ptr<std::uint8_t>(y);
    for (int x = 0; x < W; ++x) {
      std::int64_t q = 0;
      for (int c = 0; c < 3; ++c) {
        const std::int64_t v = p[x * 3 + c];
        colSum[static_cast<std::size_t>(x) * 3 + c] += sign * v;
        q += v * v;
      }
      colSquares[static_cast<std::size_t>(x)] += sign * q;
    }
  };
  int top = -1;  // the first row of the windows the column sums cover
  for (Survivor& s : positions) {
    const int y = s.at.y;
    if (top < 0 || y - top >= h) {
      std::fill(colSum.begin(), colSum.end(), 0);
      std::fill(colSquares.begin(), colSquares.end(), 0);
      for (int j = y; j < y + h; ++j) addRow(j, 1);
      top = y;
    }
    for (; top < y; ++top) {
      addRow(top, -1);
      addRow(top + h, 1);
    }
    WindowSums sums;
    for (int x = s.at.x; x < s.at.x + w; ++x) {
      for (int c = 0; c < 3; ++c) sums.sum[c] += colSum[static_cast<std::size_t>(x) * 3 + c];
      sums.squareSum += colSquares[static_cast<std::size_t>(x)];
    }
    s.d = denominatorOf(stats, sums);
  }
}

// Finer cuts over the part of the map that some positions occupy, each made
// when first asked for; their maps cost in proportion to that part.
class FinerCuts {
 public:
  FinerCuts(const cv::Mat& capture, const cv::Mat& templ, const TemplateStatistics& stats,
            cv::Size coarseBlock, const std::vector<Survivor>& positions)
      : templ_(templ), stats_(stats), coarse_(coarseBlock) {
    for (const Survivor& s : positions) area_ |= cv::Rect(s.at, cv::Size(1, 1));
    window_ = capture(
        cv::Rect(area_.x, area_.y, area_.width + templ.cols - 1, area_.height + templ.rows - 1));
  }

  // The i-th finer cut (0 is the first after the coarse one); null when no
  // finer cut is left.
  const BlockBound* level(std::size_t i) {
    while (levels_.size() <= i) {
      const cv::Size side = levels_.empty() ? coarse_ : levels_.back()->block();
      const cv::Size next(std::max(kFinestBlock, side.width / 3),
                          std::max(kFinestBlock, side.height / 3));
      if (next.area() >= side.area() || levels_.size() >= kLevels) return nullptr;
      maps_.push_back(std::make_unique<BlockMaps>());
      levels_.push_back(
          std::make_unique<BlockBound>(window_, templ_, stats_, next, maps_.back().get()));
    }
    return levels_[i].get();
  }

  // The bound of a level at a position of the whole map.
  std::pair<double, double> at(const BlockBound& level, cv::Point p) const {
    return level.at(p.x - area_.x, p.y - area_.y);
  }

 private:
  static constexpr std::size_t kLevels = 3;
  const cv::Mat& templ_;
  const TemplateStatistics& stats_;
  cv::Size coarse_;
  cv::Rect area_;
  cv::Mat window_;  // the capture under the area's positions
  std::vector<std::unique_ptr<BlockMaps>> maps_;
  std::vector<std::unique_ptr<BlockBound>> levels_;
};

// What the scan needs of the template and the method.
struct ScanConstants {
  bool centred, squared;
  double invArea;
  double mean[3];
  double norm;
  double wholeRatio;  // |window| |template| / t
  double sum2;        // of the template
  double error;       // the matcher's, the largest of any tile
};

QUILLON_VECTOR_CLONES void addBytesTo(std::int32_t* __restrict sums,
                                      std::int32_t* __restrict squares,
                                      const std::uint8_t* __restrict row, int n,
                                      std::int32_t sign) {
  for (int i = 0; i < n; ++i) {
    const std::int32_t v = row[i];
    sums[i] += sign * v;
    squares[i] += sign * v * v;
  }
}

QUILLON_VECTOR_CLONES void pixelSums(const std::int32_t* __restrict columns, int first,
                                     int channels, int width, double* __restrict out) {
  if (channels == 3) {
    for (int x = 0; x < width; ++x) {
      out[x] = static_cast<double>(columns[x * 3]) + columns[x * 3 + 1] + columns[x * 3 + 2];
    }
  } else {
    for (int x = 0; x < width; ++x) out[x] = columns[x * 3 + first];
  }
}

QUILLON_VECTOR_CLONES void addShifted(double* __restrict out, const double* a, const double* b,
                                      int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] + b[i];
}

// Sums over windows of `w` pixels along a row of `width` pixels, of
// `channels` consecutive byte columns from `first`, as doubles (exact: whole
// numbers far below 2^53). Sums of widths doubled from the highest bit of `w`
// down, so a row costs about 2 log2(w) vector passes. `a` and `b` are scratch
// of `width` values.
void windowSums(const std::int32_t* columns, int first, int channels, int width, int w,
                double* pixels, double* a, double* b, double* out) {
  pixelSums(columns, first, channels, width, pixels);
  const double* sum = pixels;
  int have = 1;
  double* spare[2] = {a, b};
  int next = 0;
  for (unsigned bit = std::bit_floor(static_cast<unsigned>(w)) >> 1; bit > 0; bit >>= 1) {
    double* into = spare[next];
    next ^= 1;
    addShifted(into, sum, sum + have, width - (2 * have - 1));
    sum = into;
    have *= 2;
    if (static_cast<unsigned>(w) & bit) {
      into = spare[next];
      next ^= 1;
      addShifted(into, sum, pixels + have, width - have);
      sum = into;
      have += 1;
    }
  }
  std::copy(sum, sum + (width - w + 1), out);
}

// The denominators along a row as the matcher computes them, and what the
// value depends on besides: the window's square sum (squared difference) or
// the sum of its mean terms (correlation coefficient).
QUILLON_VECTOR_CLONES void denominators(const ScanConstants& k, const double* __restrict squareSums,
                                        const double* __restrict sum0,
                                        const double* __restrict sum1,
                                        const double* __restrict sum2, int n, double* __restrict t,
                                        double* __restrict offset) {
  const double norm = k.norm;
  if (k.centred) {
    const double m0 = k.mean[0], m1 = k.mean[1], m2 = k.mean[2], invArea = k.invArea;
    for (int x = 0; x < n; ++x) {
      const double a = sum0[x], b = sum1[x], c = sum2[x];
      const double wndMean2 = (a * a + b * b + c * c) * invArea;
      offset[x] = a * m0 + b * m1 + c * m2;
      const double wndSum2 = squareSums[x];
      const double diff2 = std::max(wndSum2 - wndMean2, 0.);
      t[x] = diff2 <= std::min(0.5, 10 * FLT_EPSILON * wndSum2) ? 0 : std::sqrt(diff2) * norm;
    }
    return;
  }
  for (int x = 0; x < n; ++x) {
    const double wndSum2 = squareSums[x];
    offset[x] = wndSum2;
    const double diff2 = std::max(wndSum2, 0.);
    t[x] = diff2 <= std::min(0.5, 10 * FLT_EPSILON * wndSum2) ? 0 : std::sqrt(diff2) * norm;
  }
}

// 64-bit counts, so that their vector lanes are as wide as the doubles.
struct RowCounts {
  std::int64_t aboveBound = 0, aboveEstimate = 0;  // over the keys given
  std::int64_t belowOne = 0;                       // values certainly below 1
  std::int64_t veryLow = 0;                        // values possibly -0.905 or less
};

// rowBounds of the methods other than squared difference.
template <bool kCentred>
__attribute__((always_inline)) inline RowCounts valueBounds(
    const ScanConstants& k, const double* __restrict t, const double* __restrict offset,
    const float* __restrict centre, const float* __restrict spread, int n, double boundKeyWide,
    double estimateKeyWide, float* __restrict high, float* __restrict estimate,
    double* __restrict valueLow) {
  constexpr double kRounding = 1.3e-7;
  const double error = k.error, wholeRatio = k.wholeRatio;
  std::int64_t aboveBound = 0, aboveEstimate = 0, belowOne = 0, veryLow = 0;
  for (int x = 0; x < n; ++x) {
    const double tx = t[x], c = centre[x], sp = spread[x], off = offset[x];
    // The coefficient's numerator has either sign; a correlation of
    // non-negative values lies in [0, |window| |template|].
    const double lowAny = c - sp, highAny = c + sp;
    const double lowPlain = std::max(lowAny, 0.),
                 highPlain = std::min(highAny, tx * wholeRatio + 1);
    const double low = kCentred ? lowAny : lowPlain, hi = kCentred ? highAny : highPlain;
    const double magnitude =
        kCentred ? std::fabs(off) + std::max(std::fabs(lowAny), std::fabs(highAny)) : highPlain;
    const double e = error + kFloatUnit * magnitude + 1e-9 * tx;
    const double nLow = low - e, nHigh = hi + e;
    // One division: the product's error is far inside kRounding.
    const double inverse = 1 / tx;
    double vHigh = std::min(nHigh * inverse, 1.), vLow = std::max(nLow * inverse, -1.);
    // Past 1.125 t either way the value drops to 0.
    vHigh = std::max(vHigh, nLow <= -1.125 * tx ? 0. : -HUGE_VAL);
    vLow = std::min(vLow, nHigh >= 1.125 * tx ? 0. : HUGE_VAL);
    vHigh = tx == 0 ? 0. : vHigh + kRounding;
    vLow = tx == 0 ? 0. : vLow - kRounding;
    const float h = static_cast<float>(vHigh);
    const float g = static_cast<float>(tx == 0 ? 0. : std::min(std::max(c * inverse, -1.), 1.));
    high[x] = h;
    estimate[x] = g;
    valueLow[x] = vLow;
    aboveBound += static_cast<double>(h) > boundKeyWide ? 1 : 0;
    aboveEstimate += static_cast<double>(g) > estimateKeyWide ? 1 : 0;
    belowOne += vHigh < 1 ? 1 : 0;
    veryLow += vLow <= kVeryLowValue ? 1 : 0;
  }
  return {aboveBound, aboveEstimate, belowOne, veryLow};
}

// The coarse cut's bound of every position of a row, in closed form: the
// value is num / t clamped to [-1, 1] (squared difference: [0, 1]), except
// that a numerator past 1.125 t gives 0; widened by the float rounding.
// Writes the goodness's upper bound and estimate, and the value's lower
// bound.
QUILLON_VECTOR_CLONES RowCounts rowBounds(const ScanConstants& k, const double* __restrict t,
                                          const double* __restrict offset,
                                          const float* __restrict centre,
                                          const float* __restrict spread, int n, float boundKey,
                                          float estimateKey, float* __restrict high,
                                          float* __restrict estimate, double* __restrict valueLow) {
  constexpr double kRounding = 1.3e-7;
  const double error = k.error, wholeRatio = k.wholeRatio, sum2 = k.sum2;
  const bool centred = k.centred;
  // Compared and counted in lanes as wide as the doubles.
  const double boundKeyWide = boundKey, estimateKeyWide = estimateKey;
  if (k.squared) {
    std::int64_t aboveBound = 0, aboveEstimate = 0;
    for (int x = 0; x < n; ++x) {
      const double tx = t[x], off = offset[x], c = centre[x], sp = spread[x];
      const double low = std::max(c - sp, 0.), hi = std::min(c + sp, tx * wholeRatio + 1);
      const double mid = std::min(std::max(c, low), hi);
      const double e = error + kFloatUnit * hi + 1e-9 * tx;
      // num = |window|^2 - 2 C + |template|^2, at least 0; value min(num / t, 1).
      const double numLow = std::max(off - 2 * (hi + e) + sum2, 0.);
      const double inverse = 1 / tx;  // its product's error is far inside kRounding
      const double vLow = std::min(numLow * inverse, 1.) - kRounding;
      const double est = std::min(std::max(off - 2 * mid + sum2, 0.) * inverse, 1.);
      const float h = static_cast<float>(tx == 0 ? -1. : -vLow);
      const float g = static_cast<float>(tx == 0 ? -1. : -est);
      high[x] = h;
      estimate[x] = g;
      aboveBound += static_cast<double>(h) > boundKeyWide ? 1 : 0;
      aboveEstimate += static_cast<double>(g) > estimateKeyWide ? 1 : 0;
    }
    return {aboveBound, aboveEstimate, 0, 0};
  }
  return centred ? valueBounds<true>(k, t, offset, centre, spread, n, boundKeyWide, estimateKeyWide,
                                     high, estimate, valueLow)
                 : valueBounds<false>(k, t, offset, centre, spread, n, boundKeyWide,
                                      estimateKeyWide, high, estimate, valueLow);
}

QUILLON_VECTOR_CLONES std::size_t countAtLeast(const float* values, int n, float floor) {
  std::size_t count = 0;
  for (int i = 0; i < n; ++i) count += values[i] >= floor ? 1 : 0;
  return count;
}

// The largest float not above `v`.
float floatAtMost(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) <= v ? f
                                     : std::nextafter(f, -std::numeric_limits<float>::infinity());
}

}  // namespace

struct TemplateSearch::Scratch {
  LargeArray<float> bound;
};

namespace {

// The working memory of a search that has ended, for the next one made:
// fresh memory of a full-screen map costs page faults (and, with huge pages,
// compaction) worth more than a scan. Never destroyed, so that a search
// ending at exit finds it.
struct Spare {
  std::mutex lock;
  std::unique_ptr<TemplateSearch::Scratch> scratch;
};
Spare& spare() {
  static Spare* const kept = new Spare;
  return *kept;
}

}  // namespace

TemplateSearch::TemplateSearch() : spectra_(std::make_unique<TemplateSpectra>()) {
  {
    std::lock_guard lock(spare().lock);
    scratch_ = std::move(spare().scratch);
  }
  if (!scratch_) scratch_ = std::make_unique<Scratch>();
}

TemplateSearch::~TemplateSearch() {
  Spare& s = spare();
  std::lock_guard lock(s.lock);
  if (!s.scratch || s.scratch->bound.capacity() < scratch_->bound.capacity()) {
    s.scratch = std::move(scratch_);
  }
}

MatchFacts TemplateSearch::exhaustive(const cv::Mat& capture, const cv::Mat& templ,
                                      MatchMethod method) {
  report_.exhaustive = true;
  return factsOf(method, exhaustiveExtremes(capture, templ, method));
}

MatchFacts TemplateSearch::search(const cv::Mat& capture, const cv::Mat& templ,
                                  MatchMethod method) {
  report_ = {};
  const TemplateStatistics stats = templateStatistics(templ, method);
  if (stats.allOnes) return factsOf(method, MatchExtremes{1, 1, 0, 0, 0, 0});
  const cv::Size map(capture.cols - templ.cols + 1, capture.rows - templ.rows + 1);
  if (map.area() < kSmallMap) return exhaustive(capture, templ, method);

  TileReplay replay(capture, templ, stats, spectra_.get());
  report_.tileCount = replay.tileCount();
  const Scorer scorer(stats);
  const bool squared = scorer.squared();

  // The matcher's error allowance per tile, from the energy of the capture
  // area its transform reads; worked out for the tiles that need it.
  const double templateNorm = std::sqrt(stats.squareSum);
  std::vector<double> tileError(static_cast<std::size_t>(replay.tileCount()), -1);
  auto prepareErrorAt = [&](cv::Point p) {
    double& e = tileError[static_cast<std::size_t>(replay.tileOf(p.x, p.y))];
    if (e >= 0) return;
    const cv::Rect area = replay.tileArea(replay.tileOf(p.x, p.y));
    const cv::Rect read(area.x, area.y, area.width + templ.cols - 1, area.height + templ.rows - 1);
    e = kErrorFactor * FLT_EPSILON * cv::norm(capture(read), cv::NORM_L2) * templateNorm + 1;
  };
  auto errorAt = [&](cv::Point p) {
    prepareErrorAt(p);
    return tileError[static_cast<std::size_t>(replay.tileOf(p.x, p.y))];
  };
  // The scan takes the largest allowance a tile can have: its capture area
  // all white.
  const cv::Size tileRead(replay.tileSize().width + templ.cols - 1,
                          replay.tileSize().height + templ.rows - 1);
  const double scanError =
      kErrorFactor * FLT_EPSILON * 255 * std::sqrt(3.0 * tileRead.area()) * templateNorm + 1;

  // Exact correlations give the matcher's value within its error.
  Scratch& scratch = *scratch_;
  const std::size_t positions = static_cast<std::size_t>(map.area());
  // Positions correlated exactly, by index in reading order.
  std::unordered_set<std::size_t> evaluated;
  auto indexOf = [&](cv::Point p) {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(map.width) +
           static_cast<std::size_t>(p.x);
  };
  struct Known {
    cv::Point at;
    Goodness g;
  };
  std::vector<Known> known;
  double floor = -std::numeric_limits<double>::infinity();  // goodness certainly reached
  auto exactGoodness = [&](cv::Point p) {
    const ExactPosition e = exactAt(capture, templ, p.x, p.y);
    const double c = static_cast<double>(e.correlation);
    return scorer.fromCorrelation(denominatorOf(stats, e.sums), c, c, errorAt(p));
  };
  const Correlator correlator(templ);
  // Positions alone, or survivors carrying their denominators.
  auto positionOf = [](const auto& item) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(item)>, Survivor>) {
      return item.at;
    } else {
      return item;
    }
  };
  // The goodness of positions correlated exactly, spread over the cores
  // where that pays; for survivors, whose denominators are known, the
  // correlation alone.
  auto correlateAll = [&](const auto& items) {
    constexpr bool given =
        std::is_same_v<std::ranges::range_value_t<std::remove_cvref_t<decltype(items)>>, Survivor>;
    for (const auto& item : items) prepareErrorAt(positionOf(item));
    std::vector<Goodness> goodness(items.size());
    const double work = static_cast<double>(items.size()) * 3.0 * templ.cols * templ.rows;
    const int parts =
        static_cast<int>(std::clamp(work / kProductsPerPart, 1., std::max(items.size() / 4., 1.)));
    auto part = [&](int i) {
      const std::size_t n = items.size();
      for (std::size_t k = n * i / parts; k < n * (i + 1) / parts; ++k) {
        const cv::Point p = positionOf(items[k]);
        if constexpr (given) {
          const double c = static_cast<double>(correlator.at(capture, p.x, p.y));
          goodness[k] = scorer.fromCorrelation(items[k].d, c, c, errorAt(p));
        } else {
          goodness[k] = exactGoodness(p);
        }
      }
    };
    if (parts == 1) {
      part(0);
    } else {
      forEachInParallel(parts, part);
    }
    return goodness;
  };
  // Correlates positions not correlated yet.
  auto evaluateWith = [&](const auto& items) {
    std::vector<std::ranges::range_value_t<std::remove_cvref_t<decltype(items)>>> fresh;
    for (const auto& item : items) {
      if (evaluated.insert(indexOf(positionOf(item))).second) fresh.push_back(item);
    }
    const std::vector<Goodness> goodness = correlateAll(fresh);
    for (std::size_t k = 0; k < fresh.size(); ++k) {
      known.push_back({positionOf(fresh[k]), goodness[k]});
      floor = std::max(floor, goodness[k].low);
    }
  };
  auto evaluateAll = [&](const std::vector<cv::Point>& points) { evaluateWith(points); };
  auto evaluate = [&](cv::Point p) { evaluateAll({p}); };

  const std::uint64_t hash = hashOf(templ);
  if (last_ && last_->templateHash == hash && last_->templateSize == templ.size() &&
      last_->captureSize == capture.size()) {
    evaluate(last_->at);
  }

  // The coarse cut bounds every position.
  const cv::Size coarse(std::max(1, templ.cols / 5), std::max(1, templ.rows / 5));
  const BlockBound level1(capture, templ, stats, coarse, nullptr);
  if (scratch.bound.size() < positions) scratch.bound.resize(positions);
  cv::Mat bound(map, CV_32F, scratch.bound.data());
  std::mutex merge;
  std::vector<Ranked> topBound, topEstimate;
  bool someBelowOne = false;
  std::vector<Survivor> maybeVeryLow;
  bool tooManyVeryLow = false;
  const bool centred = method == MatchMethod::CorrelationCoefficient;
  const ScanConstants constants{
      centred,       squared,
      stats.invArea, {stats.mean[0], stats.mean[1], stats.mean[2]},
      stats.norm,    std::sqrt(stats.squareSum) / std::max(stats.norm, 1e-300) * (1 + 1e-12),
      stats.sum2,    scanError};
  forRowsInParallel(map.height, [&](const cv::Range& rows) {
    std::vector<Ranked> myBound, myEstimate;
    bool myBelowOne = false, myTooManyVeryLow = false;
    std::vector<Survivor> myVeryLow;
    const int W = capture.cols, w = templ.cols, h = templ.rows;
    // Sums down each byte column over the template's height, for the window sums.
    std::vector<std::int32_t> colSum(static_cast<std::size_t>(W) * 3, 0);
    std::vector<std::int32_t> colSquares(static_cast<std::size_t>(W) * 3, 0);
    auto addRow = [&](int y, std::int32_t sign) {
      addBytesTo(colSum.data(), colSquares.data(), capture.ptr<std::uint8_t>(y), W * 3, sign);
    };
    for (int y = rows.start; y < rows.start + h; ++y) addRow(y, 1);
    BlockBound::Stream level1Rows(level1, rows.start);
    const std::size_t mw = static_cast<std::size_t>(map.width);
    std::vector<float> centre(mw), spread(mw), estimate(mw);
    std::vector<double> squareSums(mw), channelSums[3], t(mw), offset(mw), valueLow(mw);
    std::vector<double> pixels(static_cast<std::size_t>(W)), a(pixels.size()), b(pixels.size());
    if (centred) {
      for (auto& c : channelSums) c.resize(mw);
    }
    for (int y = rows.start; y < rows.end; ++y) {
      if (y > rows.start) {
        addRow(y - 1, -1);
        addRow(y + h - 1, 1);
      }
      level1Rows.row(y, map.width, centre.data(), spread.data());
      // The exact window sums along the row, from running sums of the columns.
      windowSums(colSquares.data(), 0, 3, W, w, pixels.data(), a.data(), b.data(),
                 squareSums.data());
      if (centred) {
        for (int c = 0; c < 3; ++c) {
          windowSums(colSum.data(), c, 1, W, w, pixels.data(), a.data(), b.data(),
                     channelSums[c].data());
        }
      }
      denominators(constants, squareSums.data(), channelSums[0].data(), channelSums[1].data(),
                   channelSums[2].data(), map.width, t.data(), offset.data());
      float* boundRow = bound.ptr<float>(y);
      const float boundKey = myBound.size() < kTopCount ? -FLT_MAX : myBound.back().key;
      const float estimateKey = myEstimate.size() < kTopCount ? -FLT_MAX : myEstimate.back().key;
      const RowCounts counts =
          rowBounds(constants, t.data(), offset.data(), centre.data(), spread.data(), map.width,
                    boundKey, estimateKey, boundRow, estimate.data(), valueLow.data());
      if (counts.aboveBound > 0) {
        for (std::size_t x = 0; x < mw; ++x) {
          if (myBound.size() < kTopCount || boundRow[x] > myBound.back().key) {
            keepTop(myBound, boundRow[x], {static_cast<int>(x), y});
          }
        }
      }
      if (counts.aboveEstimate > 0) {
        for (std::size_t x = 0; x < mw; ++x) {
          if (myEstimate.size() < kTopCount || estimate[x] > myEstimate.back().key) {
            keepTop(myEstimate, estimate[x], {static_cast<int>(x), y});
          }
        }
      }
      if (squared) continue;
      myBelowOne = myBelowOne || counts.belowOne > 0;
      if (counts.veryLow > 0) {
        for (std::size_t x = 0; x < mw; ++x) {
          if (valueLow[x] > kVeryLowValue) continue;
          if (myVeryLow.size() < kVeryLowLimit) {
            myVeryLow.push_back(
                {{static_cast<int>(x), y}, {t[x], offset[x]}, boundRow[x], valueLow[x]});
          } else {
            myTooManyVeryLow = true;
          }
        }
      }
    }
    std::lock_guard lock(merge);
    for (const Ranked& r : myBound) keepTop(topBound, r.key, r.at);
    for (const Ranked& r : myEstimate) keepTop(topEstimate, r.key, r.at);
    someBelowOne = someBelowOne || myBelowOne;
    tooManyVeryLow = tooManyVeryLow || myTooManyVeryLow;
    maybeVeryLow.insert(maybeVeryLow.end(), myVeryLow.begin(), myVeryLow.end());
  });
  // The parts' very low positions in reading order.
  std::sort(maybeVeryLow.begin(), maybeVeryLow.end(),
            [](const Survivor& a, const Survivor& b) { return before(a.at, b.at); });
  {
    std::vector<cv::Point> top;
    for (const Ranked& r : topEstimate) top.push_back(r.at);
    for (const Ranked& r : topBound) top.push_back(r.at);
    evaluateAll(top);
  }

  const double perPosition = 3.0 * templ.cols * templ.rows;
  const double finestTerms = 6.0 * std::ceil(templ.cols / static_cast<double>(kFinestBlock)) *
                             std::ceil(templ.rows / static_cast<double>(kFinestBlock));
  const float boundFloor = floatAtMost(floor);
  // One pass in reading order: a row is read again only where some of it
  // survives (a pass of all cores would cost more in starting them).
  std::vector<Survivor> survivors;
  const double survivorCost = std::min(perPosition, finestTerms);
  for (int y = 0; y < map.height; ++y) {
    const float* b = bound.ptr<float>(y);
    if (countAtLeast(b, map.width, boundFloor) == 0) continue;
    for (int x = 0; x < map.width; ++x) {
      if (b[x] >= floor && !evaluated.contains(indexOf({x, y}))) {
        survivors.push_back({{x, y}, {}, b[x], 0});
      }
    }
    // Too many survivors for any finer cut: the plain search is cheaper.
    if (static_cast<double>(survivors.size()) * survivorCost > kLevelBudget) {
      return exhaustive(capture, templ, method);
    }
  }

  fillDenominators(capture, stats, survivors);
  // Finer cuts while correlating the survivors exactly would cost much more.
  // Their maps cover only the survivors' part of the map; past a budget the
  // plain search is cheaper.
  auto refineWith = [&](FinerCuts& cuts, const BlockBound& level, Survivor& s) {
    const auto [c, sp] = cuts.at(level, s.at);
    const Goodness g = scorer.fromBound(s.d, c, sp, errorAt(s.at));
    s.high = std::min(s.high, g.high);
    s.low = std::max(s.low, squared ? -g.high : g.low);
    return g;
  };
  FinerCuts survivorCuts(capture, templ, stats, level1.block(), survivors);
  for (std::size_t i = 0; static_cast<double>(survivors.size()) * perPosition > kDirectWork; ++i) {
    const BlockBound* next = survivorCuts.level(i);
    if (!next) break;
    if (static_cast<double>(survivors.size()) * next->blockCount() * 6 > kLevelBudget) {
      return exhaustive(capture, templ, method);
    }
    const BlockBound& level = *next;
    std::vector<Ranked> top;
    for (Survivor& s : survivors) {
      keepTop(top, refineWith(survivorCuts, level, s).estimate, s.at);
    }
    std::vector<cv::Point> best;
    for (const Ranked& r : top) best.push_back(r.at);
    evaluateAll(best);
    std::erase_if(survivors, [&](const Survivor& s) {
      return s.high < floor || evaluated.contains(indexOf(s.at));
    });
  }

  std::vector<cv::Point> contenders;
  const bool replayAll = static_cast<double>(survivors.size()) * perPosition > kExactBudget;
  if (replayAll) {
    for (const Survivor& s : survivors) contenders.push_back(s.at);
  } else {
    std::sort(survivors.begin(), survivors.end(), [](const Survivor& a, const Survivor& b) {
      return a.high != b.high ? a.high > b.high : before(a.at, b.at);
    });
    // Best bounds first, in growing batches: a high value found early drops
    // the rest.
    std::size_t batch = 8;
    for (std::size_t next = 0; next < survivors.size() && survivors[next].high >= floor;
         batch *= 2) {
      const std::size_t first = next;
      while (next < survivors.size() && next - first < batch && survivors[next].high >= floor) {
        ++next;
      }
      evaluateWith(std::span<const Survivor>(survivors).subspan(first, next - first));
    }
  }
  for (const Known& k : known) {
    if (k.g.high >= floor) contenders.push_back(k.at);
  }

  auto tooManyTiles = [&](const std::vector<cv::Point>& points) {
    std::set<int> tiles;
    for (cv::Point p : points) tiles.insert(replay.tileOf(p.x, p.y));
    return static_cast<double>(tiles.size()) > kReplayShare * replay.tileCount();
  };
  auto finish = [&](MatchFacts facts) {
    report_.tilesReplayed = replay.tilesReplayed();
    last_ = LastFound{hash, templ.size(), capture.size(), {facts.x, facts.y}};
    return facts;
  };

  // The winner: its position and its value, exact or as a range.
  cv::Point at;
  double low = 0, high = 0;
  bool exact = false;
  if (contenders.size() == 1 && !replayAll) {
    const Known& k = *std::find_if(known.begin(), known.end(),
                                   [&](const Known& c) { return c.at == contenders[0]; });
    at = k.at;
    low = squared ? -k.g.high : k.g.low;
    high = squared ? -k.g.low : k.g.high;
  } else {
    if (tooManyTiles(contenders)) return exhaustive(capture, templ, method);
    replay.replay(contenders);
    double best = -std::numeric_limits<double>::infinity();
    for (cv::Point p : contenders) {
      const double v = replay.valueAt(p.x, p.y);
      const double g = squared ? -v : v;
      if (g > best || (g == best && before(p, at))) {
        best = g;
        at = p;
      }
    }
    low = high = squared ? -best : best;
    exact = true;
  }
  auto makeExact = [&] {
    if (exact) return;
    low = high = replay.valueAt(at.x, at.y);
    exact = true;
  };
  if (rawValue(method, low) != rawValue(method, high)) makeExact();
  // The blank-comparison test needs the whole map's minimum.
  if (at == cv::Point(0, 0)) return exhaustive(capture, templ, method);

  MatchFacts facts{at.x, at.y, low, false};
  if (squared) {
    // The minimum is the winner; all values are at most 1, so a minimum of 1
    // makes a map of ones.
    if (high >= 1) {
      makeExact();
      facts.degenerate = low == 1;
    }
    facts.value = low;
    return finish(facts);
  }
  if (high < 1) return finish(facts);  // the maximum is not 1
  // A maximum of 1: the map is degenerate if all values are 1, or if the
  // minimum's raw value is -90 or less.
  for (const Known& k : known) someBelowOne = someBelowOne || k.g.high < 1;
  if (!someBelowOne) return exhaustive(capture, templ, method);
  if (tooManyVeryLow) return exhaustive(capture, templ, method);
  std::optional<FinerCuts> lowCuts;
  for (std::size_t i = 0; static_cast<double>(maybeVeryLow.size()) * perPosition > kDirectWork;
       ++i) {
    if (!lowCuts) lowCuts.emplace(capture, templ, stats, level1.block(), maybeVeryLow);
    const BlockBound* level = lowCuts->level(i);
    if (!level ||
        static_cast<double>(maybeVeryLow.size()) * level->blockCount() * 6 > kLevelBudget) {
      break;
    }
    for (Survivor& s : maybeVeryLow) refineWith(*lowCuts, *level, s);
    std::erase_if(maybeVeryLow, [&](const Survivor& s) { return s.low > kVeryLowValue; });
  }
  if (static_cast<double>(maybeVeryLow.size()) * perPosition > kExactBudget) {
    return exhaustive(capture, templ, method);
  }
  bool veryLow = false;
  std::vector<cv::Point> unsure;
  {
    // The scan's denominators bound; exact ones are needed here.
    fillDenominators(capture, stats, maybeVeryLow);
    const std::vector<Goodness> goodness = correlateAll(maybeVeryLow);
    for (std::size_t k = 0; k < maybeVeryLow.size(); ++k) {
      if (minimumIsVeryLow(goodness[k].high)) {
        veryLow = true;
      } else if (minimumIsVeryLow(goodness[k].low)) {
        unsure.push_back(maybeVeryLow[k].at);
      }
    }
  }
  if (!veryLow && !unsure.empty()) {
    if (tooManyTiles(unsure)) return exhaustive(capture, templ, method);
    replay.replay(unsure);
    for (cv::Point p : unsure) veryLow = veryLow || minimumIsVeryLow(replay.valueAt(p.x, p.y));
  }
  if (veryLow) {
    makeExact();
    facts.degenerate = high == 1;
  }
  facts.value = low;
  return finish(facts);
}

}  // namespace quillon::recognition
