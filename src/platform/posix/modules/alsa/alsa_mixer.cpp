// The ALSA master control as the mixer module: libasound is loaded by the
// first volume step.
#include "platform/posix/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <functional>
#include <string>

namespace quillon::platform {
namespace {

// Opens the card's mixer for the length of one call: a mixer kept open would
// miss a sound server started or restarted since.
template <typename Action>
auto withMaster(const std::string& card, Action action) -> decltype(action(nullptr, 0L, 0L)) {
  using Result = decltype(action(nullptr, 0L, 0L));
  snd_mixer_t* mixer = nullptr;
  if (snd_mixer_open(&mixer, 0) < 0) return Result{};
  Result result{};
  if (snd_mixer_attach(mixer, card.c_str()) >= 0 &&
      snd_mixer_selem_register(mixer, nullptr, nullptr) >= 0 && snd_mixer_load(mixer) >= 0) {
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, "Master");
    snd_mixer_elem_t* master = snd_mixer_find_selem(mixer, id);
    long low = 0, high = 0;
    if (master && snd_mixer_selem_has_playback_volume(master) &&
        snd_mixer_selem_get_playback_volume_range(master, &low, &high) >= 0 && high > low) {
      result = action(master, low, high);
    }
  }
  snd_mixer_close(mixer);
  return result;
}

class AlsaMasterMixer final : public Mixer {
 public:
  explicit AlsaMasterMixer(std::string card) : card_(std::move(card)) {}
  bool setMasterVolume(int level) override;
  std::optional<int> masterVolume() override;

 private:
  std::string card_;
};

bool AlsaMasterMixer::setMasterVolume(int level) {
  if (level < 0 || level > 65535) return false;
  return withMaster(card_, [level](snd_mixer_elem_t* master, long low, long high) {
    const long value = low + (high - low) * level / 65535;
    return snd_mixer_selem_set_playback_volume_all(master, value) >= 0;
  });
}

std::optional<int> AlsaMasterMixer::masterVolume() {
  return withMaster(card_, [](snd_mixer_elem_t* master, long low, long high) -> std::optional<int> {
    long value = 0;
    if (snd_mixer_selem_get_playback_volume(master, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0) {
      return std::nullopt;
    }
    return static_cast<int>((value - low) * 65535 / (high - low));
  });
}

}  // namespace
}  // namespace quillon::platform

extern "C" __attribute__((visibility("default"))) quillon::platform::Mixer*
QUILLON_MIXER_MODULE_ENTRY(const char* card) {
  return new quillon::platform::AlsaMasterMixer(card);
}
