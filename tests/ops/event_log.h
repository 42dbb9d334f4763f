#pragma once
// One log of the input a step sends and the pauses it takes, as short tokens,
// so a test compares the whole sequence in one line.
#include <functional>
#include <string>
#include <vector>

#include "platform/sim/virtual_clock.h"

namespace quillon::ops::testing {

using Log = std::vector<std::string>;

inline std::string joined(const Log& log) {
  std::string out;
  for (const auto& token : log) out += (out.empty() ? "" : " ") + token;
  return out;
}

// Logs each pause as "W" and its milliseconds; `duringSleep` may act like the
// user in the meantime.
class RecordingClock : public platform::sim::VirtualClock {
 public:
  explicit RecordingClock(Log& log) : log_(log) {}
  void sleepFor(platform::Milliseconds duration) override {
    log_.push_back("W" + std::to_string(duration.count()));
    VirtualClock::sleepFor(duration);
    if (duringSleep) duringSleep();
  }
  std::function<void()> duringSleep;

 private:
  Log& log_;
};

}  // namespace quillon::ops::testing
