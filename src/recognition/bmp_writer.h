#pragma once
// Capture files are stored as Windows bitmaps (BMP) at the depth the step asks.
#include <optional>
#include <string>

#include "platform/screen.h"

namespace quillon::recognition {

// The BMP file bytes of a BGRA image (rows bottom-up, each padded to four
// bytes, a 40-byte information header, no compression) at `bitsPerPixel`:
//   1  black and white, by brightness;
//   4  the 16 colours of the standard VGA palette, nearest colour;
//   8  a 6x6x6 colour cube (216 palette entries), nearest colour;
//   15 16-bit pixels, 5 bits per channel;
//   16 16-bit pixels, 5-6-5 bits with the masks written out;
//   24, 32 the colours as they are (the fourth byte of 32 is 0).
// nullopt for another depth, an empty image, a pixel buffer that does not
// match the size, or a file that would not fit the format's 4 GiB.
std::optional<std::string> encodeBmp(const platform::Image& image, int bitsPerPixel);

// Whether encodeBmp() accepts the depth.
bool isBmpDepth(int bitsPerPixel);

}  // namespace quillon::recognition
