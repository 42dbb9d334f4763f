#pragma once
// Splits a range of rows over the machine's cores, one part per core.
#include <algorithm>
#include <opencv2/core.hpp>
#include <thread>
#include <vector>

namespace quillon::recognition {

template <typename Work>
void forRowsInParallel(int rows, const Work& work) {
  const int parts =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(rows / 64, 1));
  std::vector<std::thread> threads;
  for (int i = 1; i < parts; ++i) {
    threads.emplace_back([&, i] { work(cv::Range(rows * i / parts, rows * (i + 1) / parts)); });
  }
  work(cv::Range(0, rows / parts));
  for (std::thread& t : threads) t.join();
}

}  // namespace quillon::recognition
