#include "platform/posix/proc_stat_sampler.h"

#include <fstream>
#include <sstream>

namespace quillon::platform {

std::optional<std::vector<CpuTimes>> parseProcStat(const std::string& text) {
  std::vector<CpuTimes> cpus;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // "cpu" alone is the sum of all; "cpu0", "cpu1", ... the processors.
    if (line.size() < 4 || line.compare(0, 3, "cpu") != 0 || line[3] < '0' || line[3] > '9') {
      continue;
    }
    std::istringstream fields(line);
    std::string name;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0,
                       softirq = 0, steal = 0;
    if (!(fields >> name >> user >> nice >> system >> idle)) return std::nullopt;
    fields >> iowait >> irq >> softirq >> steal;  // absent on old kernels
    CpuTimes t;
    t.idle = idle + iowait;
    t.total = user + nice + system + idle + iowait + irq + softirq + steal;
    cpus.push_back(t);
  }
  if (cpus.empty()) return std::nullopt;
  return cpus;
}

std::optional<std::string> ProcStatSampler::collect() {
  std::ifstream in(path_);
  std::ostringstream text;
  text << in.rdbuf();
  auto sample = in ? parseProcStat(text.str()) : std::nullopt;
  if (!sample) return std::string(kCpuReadFailed);
  if (latest_.empty()) latest_.assign(sample->size(), CpuTimes{});
  previous_ = std::move(latest_);
  latest_ = std::move(*sample);
  return std::nullopt;
}

std::optional<double> ProcStatSampler::usage(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= latest_.size() ||
      static_cast<size_t>(index) >= previous_.size()) {
    return std::nullopt;
  }
  const CpuTimes& a = previous_[index];
  const CpuTimes& b = latest_[index];
  // Counters of a processor that went offline and back may run backwards.
  if (b.total <= a.total) return 0.0;
  const double idle = b.idle >= a.idle ? static_cast<double>(b.idle - a.idle) : 0.0;
  const double usage = 1.0 - idle / static_cast<double>(b.total - a.total);
  return usage < 0.0 ? 0.0 : (usage > 1.0 ? 1.0 : usage);
}

}  // namespace quillon::platform
