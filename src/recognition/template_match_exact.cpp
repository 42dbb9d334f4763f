#include "recognition/template_match_exact.h"

#include <algorithm>
#include <vector>

namespace quillon::recognition {
namespace {

// Bytes of a row summed in 32 bits at a time: 32768 products of 255 x 255
// stay below 2^31.
constexpr int kChunk = 32768;

struct RowSums {
  std::int32_t products = 0, squares = 0;
};

// One stretch of a row: products with the template, squares, and the
// capture values added to the column sums. Built also for wider vectors,
// picked at start-up where the processor has them.
__attribute__((target_clones("avx2", "default"))) RowSums rowSums(const std::uint8_t* __restrict a,
                                                                  const std::uint8_t* __restrict b,
                                                                  std::int32_t* __restrict columns,
                                                                  int n) {
  std::int32_t products = 0, squares = 0;
  for (int i = 0; i < n; ++i) {
    const std::int32_t v = a[i];
    products += v * b[i];
    squares += v * v;
    columns[i] += v;
  }
  return {products, squares};
}

// Products of one stretch of a row with the template's values.
__attribute__((target_clones("avx2", "default"))) std::int32_t rowProducts(
    const std::uint8_t* __restrict a, const std::int16_t* __restrict b, int n) {
  std::int32_t products = 0;
  for (int i = 0; i < n; ++i) products += static_cast<std::int16_t>(a[i]) * b[i];
  return products;
}

}  // namespace

ExactPosition exactAt(const cv::Mat& capture, const cv::Mat& templ, int x, int y) {
  const int n = templ.cols * 3;
  // Per byte column: the sum down the window, split into channels at the end.
  std::vector<std::int32_t> columns(static_cast<std::size_t>(n), 0);
  ExactPosition exact;
  for (int j = 0; j < templ.rows; ++j) {
    const std::uint8_t* a = capture.ptr<std::uint8_t>(y + j) + static_cast<std::ptrdiff_t>(x) * 3;
    const std::uint8_t* b = templ.ptr<std::uint8_t>(j);
    for (int i = 0; i < n; i += kChunk) {
      const RowSums s = rowSums(a + i, b + i, columns.data() + i, std::min(kChunk, n - i));
      exact.correlation += s.products;
      exact.sums.squareSum += s.squares;
    }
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

Correlator::Correlator(const cv::Mat& templ) : width_(templ.cols * 3), rows_(templ.rows) {
  values_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows_));
  for (int j = 0; j < rows_; ++j) {
    const std::uint8_t* row = templ.ptr<std::uint8_t>(j);
    values_.insert(values_.end(), row, row + width_);
  }
}

std::int64_t Correlator::at(const cv::Mat& capture, int x, int y) const {
  std::int64_t correlation = 0;
  const std::int16_t* b = values_.data();
  for (int j = 0; j < rows_; ++j, b += width_) {
    const std::uint8_t* a = capture.ptr<std::uint8_t>(y + j) + static_cast<std::ptrdiff_t>(x) * 3;
    for (int i = 0; i < width_; i += kChunk) {
      correlation += rowProducts(a + i, b + i, std::min(kChunk, width_ - i));
    }
  }
  return correlation;
}

}  // namespace quillon::recognition
