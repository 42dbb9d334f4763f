#pragma once
#include "platform/screen.h"

namespace quillon::recognition {

// Draws the pointer's image into a picture whose top-left pixel lies at
// `origin` on the screen, with the image's hot spot on the pointer position,
// blending by the image's premultiplied alpha. Parts outside the picture are
// cut off.
void drawCursor(platform::Image& picture, platform::Point origin,
                const platform::CursorImage& cursor);

}  // namespace quillon::recognition
