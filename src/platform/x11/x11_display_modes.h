#pragma once
// Display modes through XRandR: the modes of the primary output (else the
// first one lit), and switching its CRTC to one of them.
#include <vector>

#include "platform/system_devices.h"

namespace quillon::platform {

// Opens the display for each call, so a mode change made meanwhile by
// another program is always seen.
class X11DisplayModes final : public DisplayModes {
 public:
  std::vector<DisplayMode> modes() override;
  bool change(const DisplayMode& mode) override;
};

}  // namespace quillon::platform
