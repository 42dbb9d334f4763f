#pragma once
// Plays sound files through the sound module, loaded on the first sound: most
// macros play none, and Qt Multimedia with the libraries it brings costs
// about 2.5 MB of memory from the start.
#include <memory>
#include <string>

#include "platform/system_devices.h"

namespace quillon::platform {

class LazySoundPlayer final : public SoundPlayer {
 public:
  // `moduleDir` empty: the folder of the running executable.
  explicit LazySoundPlayer(std::string moduleDir = {});
  ~LazySoundPlayer() override;
  bool play(const std::string& path) override;

 private:
  std::string moduleDir_;
  bool tried_ = false;
  void* module_ = nullptr;
  std::unique_ptr<SoundPlayer> player_;
};

}  // namespace quillon::platform
