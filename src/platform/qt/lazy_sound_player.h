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
  LazySoundPlayer() = default;
  ~LazySoundPlayer() override;
  bool play(const std::string& path) override;

 private:
  bool tried_ = false;
  std::unique_ptr<SoundPlayer> player_;
};

}  // namespace quillon::platform
