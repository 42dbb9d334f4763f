#pragma once
#include <optional>

namespace quillon::platform {

// Dial-up style connections: the first active connection and whether it is
// connected. nullopt when there is no active connection.
class DialUp {
 public:
  virtual ~DialUp() = default;
  virtual std::optional<bool> firstConnectionConnected() = 0;
};

}  // namespace quillon::platform
