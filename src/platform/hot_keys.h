#pragma once
// System-wide hot keys: a key with modifiers that reaches this program
// whichever window has the focus, each registered under a slot number.
#include <functional>

namespace quillon::platform {

struct HotKey {
  int virtualKey = 0;  // Win32 virtual-key code
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class HotKeyResult {
  Registered,
  Taken,       // another program holds the key
  NoSuchKey,   // the keyboard has no key for the code
  Unavailable  // no desktop to register with
};

class HotKeys {
 public:
  virtual ~HotKeys() = default;
  // Registers `key` under `slot`, replacing what the slot held before. On
  // any failure the slot is left empty.
  virtual HotKeyResult registerKey(int slot, HotKey key) = 0;
  virtual void unregisterKey(int slot) = 0;
  // Called with the slot number when a registered key is pressed.
  virtual void setHandler(std::function<void(int slot)> handler) = 0;
};

}  // namespace quillon::platform
