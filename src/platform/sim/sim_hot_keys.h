#pragma once
#include <functional>
#include <map>
#include <vector>
#include <utility>

#include "platform/hot_keys.h"

namespace quillon::platform::sim {

// Registrations kept in a map; `taken` keys are refused as another
// program's; press() plays a key the way the desktop delivers it.
class SimHotKeys : public HotKeys {
 public:
  HotKeyResult registerKey(int slot, HotKey key) override {
    slots.erase(slot);
    ++registrations;
    for (const HotKey& t : taken) {
      if (same(t, key)) return HotKeyResult::Taken;
    }
    slots[slot] = key;
    return HotKeyResult::Registered;
  }
  void unregisterKey(int slot) override { slots.erase(slot); }
  void setHandler(std::function<void(int)> h) override { handler = std::move(h); }

  // True when some slot held the key.
  bool press(HotKey key) {
    for (const auto& [slot, k] : slots) {
      if (same(k, key)) {
        if (handler) handler(slot);
        return true;
      }
    }
    return false;
  }

  static bool same(const HotKey& a, const HotKey& b) {
    return a.virtualKey == b.virtualKey && a.shift == b.shift && a.ctrl == b.ctrl &&
           a.alt == b.alt;
  }

  std::map<int, HotKey> slots;
  std::vector<HotKey> taken;
  int registrations = 0;
  std::function<void(int)> handler;
};

}  // namespace quillon::platform::sim
