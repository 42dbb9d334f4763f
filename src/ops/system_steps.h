#pragma once
// The steps that act on the machine rather than on a window: display mode,
// master volume, sound files, speech, wallpaper, standby and hibernation
// through the companion program Powrel, restart, power-off and log-off, and
// the uninstall step. Bad input ends a step quietly.
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/system_devices.h"

namespace quillon::ops {

struct SystemStepServices {
  platform::System& system;
  platform::Files& files;
  platform::SystemDevices devices;
  model::FieldExpander* expander = nullptr;
};

// The voice a speech step gets without one, and for the speech engines of
// the other platform's names ("... Japanese (L&H)"): espeak-ng's Japanese.
inline constexpr const char* kDefaultVoice = "ja";

class SystemSteps {
 public:
  explicit SystemSteps(SystemStepServices services) : s_(services) {}

  // "解像度": the mode text ("1024x768x24x60", case ignored) among the
  // screen's modes; any other text does nothing.
  void displayMode(std::string_view parameter);
  // "音　量": 0-20 scaled to 0-65535.
  void volume(std::string_view parameter);
  // "音　声": starts the sound file and does not wait for its end.
  void sound(std::string_view parameter);
  // "壁　紙": image file and style; an empty or missing file clears it.
  void wallpaper(std::string_view parameter);
  // "ｽﾋﾟｰﾁ ": text or "file:" and a path, ";" and a voice. The running list
  // is held until speaking ends.
  void speech(std::string_view parameter, PlayerServices& player);
  // "ｽﾀﾝﾊﾞｲ", "休　止": Powrel with the kind's word and the wake-up time.
  void standby(std::string_view kindWord, std::string_view parameter);
  // "再起動", "終　了", "強　制".
  void power(platform::PowerAction action);
  // Ends a speech in progress (Stop, Finish).
  void stopSpeaking();

  // The mode as the step writes it.
  static std::string modeText(const platform::DisplayMode& mode);
  static platform::WallpaperStyle wallpaperStyle(std::string_view cp932Style);
  static std::string voiceFor(std::string_view cp932Voice);

 private:
  SystemStepServices s_;
};

// Gives the registry the kinds above, "ｸｲｯｸＲ" (nothing to do here) and
// "Uninst" (never removes software: see docs/platform-mapping.md).
void registerSystemSteps(ExecutorRegistry& registry, SystemSteps& steps);

}  // namespace quillon::ops
