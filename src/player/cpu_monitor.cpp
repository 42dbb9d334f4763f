#include "player/cpu_monitor.h"

#include <cmath>

namespace quillon::player {

CpuMonitor::CpuMonitor(platform::CpuSampler& sampler, platform::Timers& timers)
    : sampler_(sampler), timer_(timers.createTimer([this] { tick(); })) {}

void CpuMonitor::samplingOn() {
  if (sampling_) return;
  sampling_ = true;
  // A sample now, so that the first tick reads the second that follows
  // rather than whatever time passed since sampling was last on.
  sampler_.collect();
  timer_->start(std::chrono::milliseconds(1000));
  notify();
}

void CpuMonitor::samplingOff() {
  if (!sampling_) return;
  sampling_ = false;
  timer_->stop();
  load_ = 100;
  notify();
}

void CpuMonitor::tick() {
  if (const auto error = sampler_.collect()) {
    if (error_) error_(*error);
    return;
  }
  const auto usage = sampler_.usage(0);
  if (!usage) {
    if (error_) error_(platform::kCpuIndexOutOfBounds);
    return;
  }
  load_ = static_cast<int>(std::lround(*usage * 100.0));
  notify();
}

}  // namespace quillon::player
