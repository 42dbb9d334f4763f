#pragma once
// Processor usage from two samples of the per-processor idle and total time.
#include <optional>
#include <string>

namespace quillon::platform {

class CpuSampler {
 public:
  virtual ~CpuSampler() = default;
  // Takes a sample and keeps the one before it. An error text when the
  // counters cannot be read (the samples are then unchanged).
  virtual std::optional<std::string> collect() = 0;
  // Processor `index` between the two latest samples, 0 to 1: 1 minus the
  // idle-time growth over the time growth; 0 when no time passed. nullopt
  // for an index the machine does not have.
  virtual std::optional<double> usage(int index) const = 0;
};

inline constexpr char kCpuIndexOutOfBounds[] = "CPU index out of bounds";
inline constexpr char kCpuReadFailed[] = "Unable to read performance data";

}  // namespace quillon::platform
