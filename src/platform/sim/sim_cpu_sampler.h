#pragma once
#include <optional>
#include <string>

#include "platform/cpu_sampler.h"

namespace quillon::platform::sim {

// Usage of processor 0 set by the test; `error` makes collect() fail.
class SimCpuSampler : public CpuSampler {
 public:
  std::optional<std::string> collect() override {
    ++collects;
    if (error) return error;
    latest = next;
    return std::nullopt;
  }
  std::optional<double> usage(int index) const override {
    if (index != 0) return std::nullopt;
    return latest;
  }
  double next = 0.0;    // what the next sample reads
  double latest = 0.0;  // what usage() gives
  std::optional<std::string> error;
  int collects = 0;
};

}  // namespace quillon::platform::sim
