#pragma once
// The one function the sound module exports, and where it is looked for.
#include "platform/system_devices.h"

#define QUILLON_SOUND_MODULE_ENTRY quillon_create_sound_player

namespace quillon::platform {

// The module's file name, beside the program's executable.
inline constexpr const char* kSoundModuleFile = "libquillon_sound.so";

using SoundModuleEntry = SoundPlayer* (*)();

}  // namespace quillon::platform
