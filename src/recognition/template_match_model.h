#pragma once
// The normalisation the matcher applies to one position of the similarity
// map, repeated here with the same double operations, so that a correlation
// computed another way gives the matcher's own value, and an error bound on
// the correlation gives a bound on the value.
#include <array>
#include <cstdint>
#include <opencv2/core.hpp>

#include "recognition/template_match.h"

namespace quillon::recognition {

// What the matcher derives from the template before it scans (8-bit, three
// channels).
struct TemplateStatistics {
  MatchMethod method = MatchMethod::Correlation;
  int width = 0, height = 0;
  double invArea = 0;
  std::array<double, 3> mean{};  // per channel; zero unless correlation coefficient
  double norm = 0;
  double sum2 = 0;
  // The correlation coefficient of a flat template: the matcher answers a map
  // of ones without scanning.
  bool allOnes = false;
  // Sum of the squares of all template values, exactly.
  double squareSum = 0;
};

TemplateStatistics templateStatistics(const cv::Mat& templ, MatchMethod method);

// Exact sums of the capture under the template at one position.
struct WindowSums {
  std::array<std::int64_t, 3> sum{};  // per channel
  std::int64_t squareSum = 0;         // all channels
};

// What the value at one position depends on besides the correlation.
struct PositionNormaliser {
  double t = 0;                      // the denominator; 0 gives a fixed value
  double windowSquareSum = 0;        // squared difference only
  std::array<double, 3> meanTerm{};  // correlation coefficient only
};

PositionNormaliser normaliserOf(const TemplateStatistics& stats, const WindowSums& sums);

// The matcher's value for a correlation (the float the matcher keeps, or the
// exact correlation for the value it would have without rounding).
float similarityOf(const TemplateStatistics& stats, const PositionNormaliser& normaliser,
                   double correlation);

// Bounds of the matcher's value when its correlation lies in [low, high],
// the final rounding to float included.
struct ValueRange {
  double low = 0, high = 0;
};
ValueRange similarityRange(const TemplateStatistics& stats, const PositionNormaliser& normaliser,
                           double correlationLow, double correlationHigh);

}  // namespace quillon::recognition
