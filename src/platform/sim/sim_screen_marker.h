#pragma once
#include <optional>
#include <vector>

#include "platform/screen_marker.h"

namespace quillon::platform::sim {

// Remembers every rectangle shown and whether one is shown now.
class SimScreenMarker : public ScreenMarker {
 public:
  void show(const Rect& area) override {
    shown.push_back(area);
    current = area;
  }
  void hide() override { current.reset(); }

  std::vector<Rect> shown;
  std::optional<Rect> current;
};

}  // namespace quillon::platform::sim
