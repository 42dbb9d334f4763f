#pragma once
#include <string_view>

namespace quillon::player {

// True for an integer 0-20 written in decimal digits: the only parameter a
// volume step is played with.
bool isVolumeLevel(std::string_view parameter);

}  // namespace quillon::player
