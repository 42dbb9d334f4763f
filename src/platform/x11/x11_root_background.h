#pragma once
// The root window's background, as desktop-less X sessions show a wallpaper.
#include "platform/screen.h"

namespace quillon::platform::x11 {

// Makes the image (the screen's size) the root window's background and
// announces it through _XROOTPMAP_ID and ESETROOT_PMAP_ID, so compositors
// and terminals that draw the wallpaper find it. The pixmap outlives this
// program; the one set before by this or another setter is freed. An empty
// image sets the plain black background. True when done.
bool setRootBackground(const Image& image);

}  // namespace quillon::platform::x11
