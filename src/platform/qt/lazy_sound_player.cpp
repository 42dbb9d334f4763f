#include "platform/qt/lazy_sound_player.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "platform/qt/sound_module_entry.h"

#define QUILLON_STRINGIFY2(x) #x
#define QUILLON_STRINGIFY(x) QUILLON_STRINGIFY2(x)

namespace quillon::platform {

LazySoundPlayer::LazySoundPlayer(std::string moduleDir) : moduleDir_(std::move(moduleDir)) {}

LazySoundPlayer::~LazySoundPlayer() {
  // The players' objects live in the module's code: end them first. The
  // module itself stays loaded, as Qt's plug-ins it loaded may still be.
  player_.reset();
}

bool LazySoundPlayer::play(const std::string& path) {
  if (!tried_) {
    tried_ = true;
    std::error_code error;
    std::filesystem::path dir = moduleDir_;
    if (dir.empty()) dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::string file = (dir / kSoundModuleFile).string();
    module_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
      std::fprintf(stderr, "Stavo: sounds cannot be played: %s\n", dlerror());
      return false;
    }
    const auto entry = reinterpret_cast<SoundModuleEntry>(
        dlsym(module_, QUILLON_STRINGIFY(QUILLON_SOUND_MODULE_ENTRY)));
    if (entry) player_.reset(entry());
  }
  return player_ && player_->play(path);
}

}  // namespace quillon::platform
