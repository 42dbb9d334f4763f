// The sound player as a module of its own: Qt Multimedia and the sound
// server's and codecs' libraries it brings are loaded only when a macro
// first plays a sound.
#include "platform/qt/modules/sound/qt_sound_player.h"
#include "platform/qt/sound_module_entry.h"

extern "C" __attribute__((visibility("default"))) quillon::platform::SoundPlayer*
QUILLON_SOUND_MODULE_ENTRY() {
  return new quillon::platform::QtSoundPlayer;
}
