#include "player/volume_level.h"

namespace quillon::player {

bool isVolumeLevel(std::string_view parameter) {
  if (parameter.empty()) return false;
  int level = 0;
  for (char c : parameter) {
    if (c < '0' || c > '9') return false;
    level = level * 10 + (c - '0');
    if (level > 20) return false;
  }
  return true;
}

}  // namespace quillon::player
