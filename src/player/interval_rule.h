#pragma once
// How long a list timer waits before the line it is about to run.
#include <functional>

#include "model/macro_settings.h"

namespace quillon::player {

// The macro settings that shape a line's delay.
struct IntervalSettings {
  bool tenths = false;  // delays count tenths of a second instead of seconds
  bool random = false;  // every delay is replaced by a random one
  int randomLow = 0;
  int randomHigh = 0;
  int speedRate = 100;  // percent; 200 halves every wait, 50 doubles it
};

IntervalSettings intervalSettingsOf(const model::MacroSettings& settings);

// Milliseconds for a delay: seconds or tenths, scaled by 100 / speed rate
// (exact, rounded half to even), and never 0 since a 0 interval would leave
// the timer idle: 0 (and anything below, or a rate that is not positive,
// treated as no scaling) gives 10.
int scaledIntervalMs(int delay, bool tenths, int speedRate);

// A delay drawn from [low, high]; `randomUpTo(n)` answers a uniform integer in
// [0, n]. A range given upside down yields `low`.
int randomDelay(int low, int high, const std::function<int(int)>& randomUpTo);

// A few milliseconds added to every armed interval, alternating 0 and 7, so
// that consecutive list timers do not fall on the same tick.
class Jitter {
 public:
  int value() const { return value_; }
  void advance() { value_ = value_ + 7 <= 9 ? value_ + 7 : 0; }
  void reset() { value_ = 0; }

 private:
  int value_ = 0;
};

}  // namespace quillon::player
