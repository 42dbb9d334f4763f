#pragma once
// CPU samples from /proc/stat: one "cpuN" line per processor, times in clock
// ticks; idle time is idle plus I/O wait.
#include <optional>
#include <string>
#include <vector>

#include "platform/cpu_sampler.h"

namespace quillon::platform {

struct CpuTimes {
  unsigned long long idle = 0;
  unsigned long long total = 0;
};

// The per-processor lines of a /proc/stat text, in processor order; nullopt
// when it has none.
std::optional<std::vector<CpuTimes>> parseProcStat(const std::string& text);

class ProcStatSampler : public CpuSampler {
 public:
  explicit ProcStatSampler(std::string path = "/proc/stat") : path_(std::move(path)) {}
  std::optional<std::string> collect() override;
  std::optional<double> usage(int index) const override;

 private:
  std::string path_;
  // The first sample is compared with the time since boot.
  std::vector<CpuTimes> previous_, latest_;
};

}  // namespace quillon::platform
