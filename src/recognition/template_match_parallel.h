#pragma once
// Splits work over the machine's cores, one part per core.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <opencv2/core.hpp>
#include <thread>
#include <vector>

namespace quillon::recognition {

// The cores this process may run on: under an affinity mask (taskset, a
// container's cpuset) the machine's count would start threads that only
// take turns on the few cores allowed.
inline int coreCount() {
  static const int count = [] {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
    return static_cast<int>(std::thread::hardware_concurrency());
  }();
  return std::max(count, 1);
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
