#pragma once
// The ALSA simple mixer control "Master" of the default card (on a desktop
// with PulseAudio or PipeWire, their ALSA plug-in: the default sink). ALSA
// itself is in the mixer module, loaded by the first call.
#include <memory>
#include <optional>
#include <string>

#include "platform/system_devices.h"

#define QUILLON_MIXER_MODULE_ENTRY quillon_create_alsa_mixer

namespace quillon::platform {

inline constexpr const char* kMixerModuleFile = "libquillon_mixer.so";

using MixerModuleEntry = Mixer* (*)(const char* card);

class AlsaMixer : public Mixer {
 public:
  explicit AlsaMixer(std::string card = "default");
  ~AlsaMixer() override;
  bool setMasterVolume(int level) override;
  std::optional<int> masterVolume() override;

 private:
  Mixer* module();
  std::string card_;
  bool tried_ = false;
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace quillon::platform
