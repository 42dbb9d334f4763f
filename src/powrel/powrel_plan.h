#pragma once
// What Powrel does for a command line such as "ｽﾀﾝﾊﾞｲ,毎日,07:00" or
// "休止,2026/12/24,23:30": suspend or hibernate, with the real-time clock
// armed to wake the machine at the time given.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace quillon::powrel {

struct Plan {
  platform::PowerAction action = platform::PowerAction::Suspend;
  // When to wake up, seconds since the epoch; none when no time was given
  // or it has passed.
  std::optional<std::time_t> wake;
};

// The plan for the command text (UTF-8) at local time `now`; nullopt when
// the text names no action or its time is not one. "毎日" wakes at the next
// time of day after `now` (today or tomorrow); a date and a time once.
std::optional<Plan> planFor(std::string_view text, std::time_t now);

// The rtcwake command line that arms the wake-up without suspending.
std::string rtcwakeCommand(std::time_t wake);

}  // namespace quillon::powrel
