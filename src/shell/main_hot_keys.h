#pragma once
// The main window's three system-wide hot keys: slot 0 pauses and resumes
// play, slot 1 plays and stops, slot 2 opens the launcher menu.
#include <functional>
#include <string>

#include "model/shortcut_text.h"
#include "platform/hot_keys.h"

namespace quillon::shell {

enum HotKeySlot : int { kPauseSlot = 0, kPlayStopSlot = 1, kLauncherSlot = 2 };

struct HotKeyActions {
  std::function<void()> pauseToggle;
  std::function<void()> playStop;
  std::function<void()> launcherMenu;
  // A key the desktop refused (another program holds it): the slot and the
  // key's text. The key then does nothing.
  std::function<void(int slot, const std::string& key)> refused;
};

class MainHotKeys {
 public:
  MainHotKeys(platform::HotKeys& keys, HotKeyActions actions);
  ~MainHotKeys();
  MainHotKeys(const MainHotKeys&) = delete;
  MainHotKeys& operator=(const MainHotKeys&) = delete;

  // Releases slots 0 and 1, then registers the pause key in slot 0 and the
  // play/stop key in slot 1 (an empty key leaves its slot free).
  void registerPlayKeys(model::Shortcut playStop, model::Shortcut pause);
  // The player's dialogs take the play/stop key away while they are open.
  void setPlayStopEnabled(bool enabled);
  // Slot 2 from the stored shortcut text, only while `enabled`; a text that
  // names no key releases the slot.
  void registerLauncherKey(bool enabled, const std::string& shortcutText);

  void handle(int slot);

 private:
  void take(int slot, model::Shortcut key);

  platform::HotKeys& keys_;
  HotKeyActions actions_;
  model::Shortcut playStop_;
  bool playStopEnabled_ = true;
};

}  // namespace quillon::shell
