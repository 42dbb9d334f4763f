#pragma once
// Splits work over the machine's cores, one part per core.
#include <algorithm>
#include <atomic>
#include <opencv2/core.hpp>
#include <thread>
#include <vector>

namespace quillon::recognition {

inline int coreCount() {
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

template <typename Work>
void forRowsInParallel(int rows, const Work& work) {
  const int parts = std::clamp(coreCount(), 1, std::max(rows / 64, 1));
  std::vector<std::thread> threads;
  for (int i = 1; i < parts; ++i) {
    threads.emplace_back([&, i] { work(cv::Range(rows * i / parts, rows * (i + 1) / parts)); });
  }
  work(cv::Range(0, rows / parts));
  for (std::thread& t : threads) t.join();
}

// work(i) for i in [0, count), items handed out one at a time to one thread
// per core, for items of uneven cost.
template <typename Work>
void forEachInParallel(int count, const Work& work) {
  std::atomic<int> next{0};
  auto run = [&] {
    for (int i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < std::min(coreCount(), count); ++i) threads.emplace_back(run);
  run();
  for (std::thread& t : threads) t.join();
}

}  // namespace quillon::recognition
