#pragma once
#include "platform/screen.h"

namespace quillon::shell {

// Where the main window goes when shown or when the display changes: back
// inside the work area, its left edge at most the area's right edge minus
// the window's width and never left of the area (the top likewise). A window
// larger than the area sits at its top-left corner.
platform::Point keepInsideWorkArea(const platform::Rect& window, const platform::Rect& workArea);

// The top-left corner that centres a window of `size` on `screen` (no saved
// position).
platform::Point centredOn(const platform::Size& size, const platform::Rect& screen);

}  // namespace quillon::shell
