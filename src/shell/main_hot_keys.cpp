#include "shell/main_hot_keys.h"

#include <utility>

namespace quillon::shell {

MainHotKeys::MainHotKeys(platform::HotKeys& keys, HotKeyActions actions)
    : keys_(keys), actions_(std::move(actions)) {
  keys_.setHandler([this](int slot) { handle(slot); });
}

MainHotKeys::~MainHotKeys() {
  keys_.setHandler({});
  for (int slot : {kPauseSlot, kPlayStopSlot, kLauncherSlot}) keys_.unregisterKey(slot);
}

void MainHotKeys::take(int slot, model::Shortcut key) {
  keys_.unregisterKey(slot);
  if (key.none()) return;
  const platform::HotKey hotKey{key.key, key.shift, key.ctrl, key.alt};
  const platform::HotKeyResult result = keys_.registerKey(slot, hotKey);
  if (result != platform::HotKeyResult::Registered && actions_.refused) {
    actions_.refused(slot, model::shortcutToText(key));
  }
}

void MainHotKeys::registerPlayKeys(model::Shortcut playStop, model::Shortcut pause) {
  keys_.unregisterKey(kPauseSlot);
  keys_.unregisterKey(kPlayStopSlot);
  playStop_ = playStop;
  take(kPauseSlot, pause);
  if (playStopEnabled_) take(kPlayStopSlot, playStop);
}

void MainHotKeys::setPlayStopEnabled(bool enabled) {
  if (enabled == playStopEnabled_) return;
  playStopEnabled_ = enabled;
  if (enabled) {
    take(kPlayStopSlot, playStop_);
  } else {
    keys_.unregisterKey(kPlayStopSlot);
  }
}

void MainHotKeys::registerLauncherKey(bool enabled, const std::string& shortcutText) {
  if (!enabled) {
    keys_.unregisterKey(kLauncherSlot);
    return;
  }
  const auto key = model::textToShortcut(shortcutText);
  take(kLauncherSlot, key.value_or(model::Shortcut{}));
}

void MainHotKeys::handle(int slot) {
  const std::function<void()>* action = nullptr;
  switch (slot) {
    case kPauseSlot:
      action = &actions_.pauseToggle;
      break;
    case kPlayStopSlot:
      action = &actions_.playStop;
      break;
    case kLauncherSlot:
      action = &actions_.launcherMenu;
      break;
    default:
      return;
  }
  if (*action) (*action)();
}

}  // namespace quillon::shell
