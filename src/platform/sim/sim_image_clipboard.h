#pragma once
#include <optional>

#include "platform/image_clipboard.h"

namespace quillon::platform::sim {

// A clipboard that keeps the last picture put on it; `failWrites` makes
// every write fail.
class SimImageClipboard : public ImageClipboard {
 public:
  bool setImage(const Image& picture) override {
    if (failWrites) return false;
    image = picture;
    return true;
  }

  std::optional<Image> image;
  bool failWrites = false;
};

}  // namespace quillon::platform::sim
