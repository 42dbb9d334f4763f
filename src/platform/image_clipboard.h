#pragma once
#include "platform/screen.h"

namespace quillon::platform {

// The clipboard as a carrier of pictures (the capture step puts screenshots
// on it). Optional: a backend that cannot carry images keeps the default,
// and callers treat "not supported" like a failed write.
class ImageClipboard {
 public:
  virtual ~ImageClipboard() = default;
  // Replaces the clipboard's whole content with the picture; false when that
  // failed or is not supported.
  virtual bool setImage(const Image& /*image*/) { return false; }
};

}  // namespace quillon::platform
