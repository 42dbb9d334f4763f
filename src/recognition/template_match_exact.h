#pragma once
// The exact correlation and window sums at single positions, in integers.
#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "recognition/template_match_model.h"

namespace quillon::recognition {

struct ExactPosition {
  WindowSums sums;
  std::int64_t correlation = 0;  // sum of capture value times template value
};

// `capture` and `templ` are 8-bit, three channels; the template must fit at
// (x, y).
ExactPosition exactAt(const cv::Mat& capture, const cv::Mat& templ, int x, int y);
// The window sums alone, for a window of `size` at (x, y).
WindowSums windowSumsAt(const cv::Mat& capture, cv::Size size, int x, int y);

// The correlation alone, for positions whose window sums are known: the
// template is kept in 16-bit values, which multiply and add in pairs in one
// vector instruction.
class Correlator {
 public:
  explicit Correlator(const cv::Mat& templ);
  std::int64_t at(const cv::Mat& capture, int x, int y) const;

 private:
  int width_ = 0, rows_ = 0;  // bytes in a row, rows
  std::vector<std::int16_t> values_;
};

}  // namespace quillon::recognition
