#pragma once
// Placing a top-level window by left, top, width and height, as the adjust
// step and the activate step with a position do.
#include "platform/windows.h"

namespace quillon::targeting {

struct WindowPlacement {
  int left = 0, top = 0, width = 0, height = 0;
};

// Width and height 9999 maximise the window; both 0 minimise it; anything
// else shows it in its normal state (neither minimised nor maximised) and
// moves and sizes its outer frame. False when the
// window could not be asked.
bool placeWindow(platform::Windows& windows, platform::WindowId id,
                 const WindowPlacement& placement);

}  // namespace quillon::targeting
