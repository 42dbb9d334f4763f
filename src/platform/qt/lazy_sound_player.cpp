#include "platform/qt/lazy_sound_player.h"

#include <cstdio>

#include "platform/modules.h"
#include "platform/qt/sound_module_entry.h"

namespace quillon::platform {

LazySoundPlayer::~LazySoundPlayer() {
  // The players' objects live in the module's code: end them first. The
  // module itself stays loaded, as Qt's plug-ins it loaded may still be.
  player_.reset();
}

bool LazySoundPlayer::play(const std::string& path) {
  if (!tried_) {
    tried_ = true;
    std::string error;
    const auto entry = moduleFunction<SoundModuleEntry>(
        kSoundModuleFile, QUILLON_STRINGIFY(QUILLON_SOUND_MODULE_ENTRY), error);
    if (!entry) {
      std::fprintf(stderr, "Stavo: sounds cannot be played: %s\n", error.c_str());
      return false;
    }
    player_.reset(entry());
  }
  return player_ && player_->play(path);
}

}  // namespace quillon::platform
