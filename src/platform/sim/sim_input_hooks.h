#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/input_hooks.h"

namespace quillon::platform::sim {

// Hooks fed by the test: push() queues an event and wakes the owner at once,
// as the real backend does from its thread.
class SimInputHooks : public InputHooks {
 public:
  bool start(std::function<void()> wake) override {
    if (refuseStart) return false;
    wake_ = std::move(wake);
    running_ = true;
    ++starts;
    return true;
  }
  void stop() override {
    running_ = false;
    wake_ = nullptr;
  }
  std::vector<HookEvent> take() override { return std::exchange(queue_, {}); }
  bool running() const override { return running_; }

  // Events pushed while stopped are dropped, as nothing watches then.
  void push(const HookEvent& event) {
    if (!running_) return;
    queue_.push_back(event);
    if (wake_) wake_();
  }

  bool refuseStart = false;
  int starts = 0;

 private:
  std::function<void()> wake_;
  std::vector<HookEvent> queue_;
  bool running_ = false;
};

}  // namespace quillon::platform::sim
