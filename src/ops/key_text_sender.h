#pragma once
#include <string_view>

namespace quillon::ops {

// Sends key text (the key string notation) to the focused window. The player
// sends a step's key text through it after mouse and key-only steps.
class KeyTextSender {
 public:
  virtual ~KeyTextSender() = default;
  // `keyIntervalMs` is the pause between key operations.
  virtual void send(std::string_view keyText, int keyIntervalMs) = 0;
};

}  // namespace quillon::ops
