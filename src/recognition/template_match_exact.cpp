#include "recognition/template_match_exact.h"

#include <vector>

namespace quillon::recognition {

ExactPosition exactAt(const cv::Mat& capture, const cv::Mat& templ, int x, int y) {
  const int n = templ.cols * 3;
  // Per byte column: the sum down the window, split into channels at the end.
  std::vector<std::int32_t> columns(static_cast<std::size_t>(n), 0);
  ExactPosition exact;
  for (int j = 0; j < templ.rows; ++j) {
    const std::uint8_t* a = capture.ptr<std::uint8_t>(y + j) + static_cast<std::ptrdiff_t>(x) * 3;
    const std::uint8_t* b = templ.ptr<std::uint8_t>(j);
    // A row of at most 3 x 65535 columns of 255 x 255 stays within 32 bits
    // only for narrow templates; the sums go to 64 bits per row.
    std::int64_t products = 0, squares = 0;
    std::int32_t* column = columns.data();
    for (int i = 0; i < n; ++i) {
      const std::int32_t v = a[i];
      products += v * b[i];
      squares += v * v;
      column[i] += v;
    }
    exact.correlation += products;
    exact.sums.squareSum += squares;
  }
  for (int i = 0; i < n; ++i) exact.sums.sum[i % 3] += columns[static_cast<std::size_t>(i)];
  return exact;
}

WindowSums windowSumsAt(const cv::Mat& capture, cv::Size size, int x, int y) {
  const int n = size.width * 3;
  std::vector<std::int32_t> columns(static_cast<std::size_t>(n), 0);
  WindowSums sums;
  for (int j = 0; j < size.height; ++j) {
    const std::uint8_t* a = capture.ptr<std::uint8_t>(y + j) + static_cast<std::ptrdiff_t>(x) * 3;
    std::int64_t squares = 0;
    for (int i = 0; i < n; ++i) {
      const std::int32_t v = a[i];
      squares += v * v;
      columns[static_cast<std::size_t>(i)] += v;
    }
    sums.squareSum += squares;
  }
  for (int i = 0; i < n; ++i) sums.sum[i % 3] += columns[static_cast<std::size_t>(i)];
  return sums;
}

}  // namespace quillon::recognition
