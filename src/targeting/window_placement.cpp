#include "targeting/window_placement.h"

namespace quillon::targeting {
namespace {

// The size a window list entry gives a maximised window.
constexpr int kMaximisedSize = 9999;

}  // namespace

bool placeWindow(platform::Windows& windows, platform::WindowId id,
                 const WindowPlacement& placement) {
  if (placement.width == kMaximisedSize && placement.height == kMaximisedSize) {
    return windows.setShowState(id, platform::ShowCommand::Maximize);
  }
  if (placement.width == 0 && placement.height == 0) {
    return windows.setShowState(id, platform::ShowCommand::Minimize);
  }
  // Neither minimised nor maximised, whatever it was before: a maximised
  // window would keep the whole screen.
  const bool restored = windows.setShowState(id, platform::ShowCommand::Normal);
  const bool placed =
      windows.moveResize(id, placement.left, placement.top, placement.width, placement.height);
  return restored && placed;
}

}  // namespace quillon::targeting
