#pragma once
// The CPU monitor's sampling: once a second while on, the load of processor 0
// in whole percent. The monitor window shows it; condition "4" compares
// against it, turning sampling on while the window is hidden.
#include <functional>
#include <memory>
#include <string>

#include "platform/cpu_sampler.h"
#include "platform/timers.h"

namespace quillon::player {

class CpuMonitor {
 public:
  CpuMonitor(platform::CpuSampler& sampler, platform::Timers& timers);

  // "開始(&S)" and "終了(&X)": exactly one of them is enabled.
  void samplingOn();
  void samplingOff();  // the value goes back to 100
  bool sampling() const { return sampling_; }

  // The load shown (the value label and the bar): 100 until the first tick
  // and while sampling is off.
  int load() const { return load_; }

  // The monitor window is shown: then the player leaves its sampling on.
  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }

  // Called after every change of the load or of the sampling switch.
  void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // A sampling tick that failed; the next tick tries again.
  void setError(std::function<void(const std::string&)> error) { error_ = std::move(error); }

  void tick();

 private:
  void notify() {
    if (changed_) changed_();
  }

  platform::CpuSampler& sampler_;
  std::unique_ptr<platform::Timer> timer_;
  bool sampling_ = false;
  bool shown_ = false;
  int load_ = 100;
  std::function<void()> changed_;
  std::function<void(const std::string&)> error_;
};

}  // namespace quillon::player
