#include "platform/posix/alsa_mixer.h"

#include <cstdio>

#include "platform/modules.h"

namespace quillon::platform {

AlsaMixer::AlsaMixer(std::string card) : card_(std::move(card)) {}

AlsaMixer::~AlsaMixer() = default;

Mixer* AlsaMixer::module() {
  if (!tried_) {
    tried_ = true;
    std::string error;
    const auto entry = moduleFunction<MixerModuleEntry>(
        kMixerModuleFile, QUILLON_STRINGIFY(QUILLON_MIXER_MODULE_ENTRY), error);
    if (entry) {
      mixer_.reset(entry(card_.c_str()));
    } else {
      std::fprintf(stderr, "Stavo: the volume cannot be set: %s\n", error.c_str());
    }
  }
  return mixer_.get();
}

bool AlsaMixer::setMasterVolume(int level) {
  Mixer* mixer = module();
  return mixer && mixer->setMasterVolume(level);
}

std::optional<int> AlsaMixer::masterVolume() {
  Mixer* mixer = module();
  return mixer ? mixer->masterVolume() : std::nullopt;
}

}  // namespace quillon::platform
