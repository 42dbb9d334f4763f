#pragma once
// Sound files through Qt Multimedia. Each file plays on a player of its own
// that is deleted when it ends or fails.
#include <QObject>

#include "platform/system_devices.h"

namespace quillon::platform {

class QtSoundPlayer : public SoundPlayer {
 public:
  ~QtSoundPlayer() override;
  bool play(const std::string& path) override;
  // Players still playing.
  int playing() const;

 private:
  QObject owner_;  // parent of the players, so they go with this object
};

}  // namespace quillon::platform
