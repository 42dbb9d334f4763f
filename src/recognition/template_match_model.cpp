#include "recognition/template_match_model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace quillon::recognition {
namespace {

// The float rounding of the final value, with room to spare (values lie in
// [-1, 1], where a float's half step is at most 2^-25).
constexpr double kFloatRounding = 1.2e-7;

bool isCoefficient(const TemplateStatistics& s) {
  return s.method == MatchMethod::CorrelationCoefficient;
}

double numeratorOf(const TemplateStatistics& s, const PositionNormaliser& n, double correlation) {
  double num = correlation;
  if (isCoefficient(s)) {
    for (double term : n.meanTerm) num -= term;
  }
  if (s.method == MatchMethod::SquaredDifference) {
    num = n.windowSquareSum - 2 * num + s.sum2;
    num = std::max(num, 0.);
  }
  return num;
}

double valueOfNumerator(const TemplateStatistics& s, double t, double num) {
  if (std::fabs(num) < t) return num / t;
  if (std::fabs(num) < t * 1.125) return num > 0 ? 1 : -1;
  return s.method != MatchMethod::SquaredDifference ? 0 : 1;
}

}  // namespace

TemplateStatistics templateStatistics(const cv::Mat& templ, MatchMethod method) {
  TemplateStatistics s;
  s.method = method;
  s.width = templ.cols;
  s.height = templ.rows;
  s.invArea = 1. / (static_cast<double>(templ.rows) * templ.cols);

  cv::Scalar templMean, templSdv;
  cv::meanStdDev(templ, templMean, templSdv);
  double templNorm = templSdv[0] * templSdv[0] + templSdv[1] * templSdv[1] +
                     templSdv[2] * templSdv[2] + templSdv[3] * templSdv[3];
  s.allOnes = templNorm < DBL_EPSILON && isCoefficient(s);
  double templSum2 = templNorm + templMean[0] * templMean[0] + templMean[1] * templMean[1] +
                     templMean[2] * templMean[2] + templMean[3] * templMean[3];
  if (!isCoefficient(s)) {
    templMean = cv::Scalar::all(0);
    templNorm = templSum2;
  }
  templSum2 /= s.invArea;
  templNorm = std::sqrt(templNorm);
  templNorm /= std::sqrt(s.invArea);
  s.norm = templNorm;
  s.sum2 = templSum2;
  for (int k = 0; k < 3; ++k) s.mean[k] = templMean[k];

  std::int64_t squares = 0;
  for (int y = 0; y < templ.rows; ++y) {
    const std::uint8_t* row = templ.ptr<std::uint8_t>(y);
    for (int i = 0; i < templ.cols * 3; ++i) squares += row[i] * row[i];
  }
  s.squareSum = static_cast<double>(squares);
  return s;
}

PositionNormaliser normaliserOf(const TemplateStatistics& s, const WindowSums& sums) {
  PositionNormaliser n;
  double wndMean2 = 0, wndSum2 = 0;
  if (isCoefficient(s)) {
    for (int k = 0; k < 3; ++k) {
      const double t = static_cast<double>(sums.sum[k]);
      wndMean2 += t * t;
      n.meanTerm[k] = t * s.mean[k];
    }
    wndMean2 *= s.invArea;
  }
  // Exact: a sum of integers well below 2^53, as the matcher's per-channel sum.
  wndSum2 = static_cast<double>(sums.squareSum);
  n.windowSquareSum = wndSum2;
  const double diff2 = std::max(wndSum2 - wndMean2, 0.);
  if (diff2 <= std::min(0.5, 10 * FLT_EPSILON * wndSum2)) {
    n.t = 0;
  } else {
    n.t = std::sqrt(diff2) * s.norm;
  }
  return n;
}

float similarityOf(const TemplateStatistics& s, const PositionNormaliser& n, double correlation) {
  return static_cast<float>(valueOfNumerator(s, n.t, numeratorOf(s, n, correlation)));
}

ValueRange similarityRange(const TemplateStatistics& s, const PositionNormaliser& n,
                           double correlationLow, double correlationHigh) {
  if (n.t == 0) {
    // No denominator: the value does not depend on the correlation.
    const double fixed = s.method == MatchMethod::SquaredDifference ? 1 : 0;
    return {fixed, fixed};
  }
  const double a = numeratorOf(s, n, correlationLow);
  const double b = numeratorOf(s, n, correlationHigh);
  const double low = std::min(a, b), high = std::max(a, b);
  const double t = n.t;
  double vLow = valueOfNumerator(s, t, low);
  double vHigh = valueOfNumerator(s, t, high);
  if (s.method != MatchMethod::SquaredDifference) {
    // Past t the value is clamped to 1, past 1.125 t it drops to 0.
    if (high >= t) vHigh = 1;
    if (high >= t * 1.125) vLow = std::min(vLow, 0.);
    if (low <= -t) vLow = -1;
    if (low <= -t * 1.125) vHigh = std::max(vHigh, 0.);
  }
  return {vLow - kFloatRounding, vHigh + kFloatRounding};
}

}  // namespace quillon::recognition
