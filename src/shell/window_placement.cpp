#include "shell/window_placement.h"

#include <algorithm>

namespace quillon::shell {

platform::Point keepInsideWorkArea(const platform::Rect& window, const platform::Rect& workArea) {
  auto limit = [](int start, int length, int areaStart, int areaLength) {
    return std::max(std::min(start, areaStart + areaLength - length), areaStart);
  };
  return {limit(window.left, window.width, workArea.left, workArea.width),
          limit(window.top, window.height, workArea.top, workArea.height)};
}

platform::Point centredOn(const platform::Size& size, const platform::Rect& screen) {
  return {screen.left + (screen.width - size.width) / 2,
          screen.top + (screen.height - size.height) / 2};
}

}  // namespace quillon::shell
