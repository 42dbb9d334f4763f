#pragma once
// The ALSA simple mixer control "Master" of the default card (on a desktop
// with PulseAudio or PipeWire, their ALSA plug-in: the default sink).
#include <optional>
#include <string>

#include "platform/system_devices.h"

namespace quillon::platform {

class AlsaMixer : public Mixer {
 public:
  explicit AlsaMixer(std::string card = "default") : card_(std::move(card)) {}
  bool setMasterVolume(int level) override;
  std::optional<int> masterVolume() override;

 private:
  std::string card_;
};

}  // namespace quillon::platform
