#include "platform/input_hooks.h"

#include <chrono>

namespace quillon::platform {

std::int64_t steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quillon::platform
