#pragma once
#include <optional>

#include "platform/network.h"

namespace quillon::platform::sim {

// The dial-up state of the simulated machine: no active connection, or the
// first one connected or still dialling.
class SimDialUp : public DialUp {
 public:
  std::optional<bool> firstConnectionConnected() override {
    ++refreshes;
    return firstConnected;
  }

  std::optional<bool> firstConnected;
  int refreshes = 0;
};

}  // namespace quillon::platform::sim
