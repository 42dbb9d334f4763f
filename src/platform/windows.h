#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::platform {

using WindowId = std::uint64_t;

// A top-level window as the window list shows it. Texts are CP932 (the
// backend converts the UTF-8 titles).
struct WindowInfo {
  WindowId id = 0;
  std::string title;
  std::string className;
  bool visible = false;
  int left = 0, top = 0, width = 0, height = 0;
  int pid = 0;
};

// Top-level windows of the desktop. Later steps add activation, closing and
// placement here.
class Windows {
 public:
  virtual ~Windows() = default;
  // Every top-level window, front to back; hidden (unmapped) client windows
  // included, with visible = false.
  virtual std::vector<WindowInfo> topLevelWindows() = 0;
};

}  // namespace quillon::platform
