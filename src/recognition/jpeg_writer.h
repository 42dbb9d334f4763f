#pragma once
// Screenshots and capture files are stored as JPEG.
#include <optional>
#include <string>

#include "platform/screen.h"

namespace quillon::recognition {

// The JPEG file bytes of a BGRA image at `quality` (clamped to 1-100);
// nullopt for an empty image, a pixel buffer that does not match the size,
// a size JPEG cannot hold, or an encoder failure.
std::optional<std::string> encodeJpeg(const platform::Image& image, int quality);

}  // namespace quillon::recognition
