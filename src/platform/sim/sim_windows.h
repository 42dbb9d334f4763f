#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/windows.h"

namespace quillon::platform::sim {

// A settable list of top-level windows, front to back. Texts are CP932.
class SimWindows : public Windows {
 public:
  std::vector<WindowInfo> topLevelWindows() override {
    ++enumerations;
    return windows;
  }

  // Adds a window behind the others and returns its id.
  WindowId add(std::string title, std::string className, bool visible = true) {
    WindowInfo info;
    info.id = ++lastId_;
    info.title = std::move(title);
    info.className = std::move(className);
    info.visible = visible;
    windows.push_back(std::move(info));
    return lastId_;
  }

  std::vector<WindowInfo> windows;
  int enumerations = 0;

 private:
  WindowId lastId_ = 0;
};

}  // namespace quillon::platform::sim
