#include "player/interval_rule.h"

#include <cstdint>

namespace quillon::player {

IntervalSettings intervalSettingsOf(const model::MacroSettings& settings) {
  return {settings.intervalInTenths, settings.randomInterval, settings.randomIntervalLow,
          settings.randomIntervalHigh, settings.speedRate};
}

int scaledIntervalMs(int delay, bool tenths, int speedRate) {
  std::int64_t ms = static_cast<std::int64_t>(delay < 0 ? 0 : delay) * (tenths ? 100 : 1000);
  if (speedRate > 0 && speedRate != 100) {
    const std::int64_t numerator = ms * 100;
    std::int64_t quotient = numerator / speedRate;
    const std::int64_t twiceRest = 2 * (numerator % speedRate);
    if (twiceRest > speedRate || (twiceRest == speedRate && quotient % 2 != 0)) ++quotient;
    ms = quotient;
  }
  if (ms <= 0) return 10;
  return ms > INT32_MAX ? INT32_MAX : static_cast<int>(ms);
}

int randomDelay(int low, int high, const std::function<int(int)>& randomUpTo) {
  if (high <= low) return low;
  return low + randomUpTo(high - low);
}

}  // namespace quillon::player
