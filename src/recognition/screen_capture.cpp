#include "recognition/screen_capture.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "recognition/cursor_overlay.h"

namespace quillon::recognition {
namespace {

// A rectangle comes from a step's text; a mistyped one must not ask for
// gigabytes of picture (8192 x 8192 pixels at most).
constexpr long long kMaxPixels = 1LL << 26;

std::optional<platform::Image> withPointer(std::optional<platform::Image> picture,
                                           platform::Screen& screen, platform::Point origin,
                                           bool withCursor) {
  if (picture && withCursor) {
    if (const auto cursor = screen.cursorImage()) drawCursor(*picture, origin, *cursor);
  }
  return picture;
}

bool showsOnScreen(const platform::WindowInfo& w) {
  return w.visible && !w.minimized;
}

std::optional<platform::WindowInfo> windowToCapture(platform::Windows& windows) {
  const std::vector<platform::WindowInfo> all = windows.topLevelWindows();
  auto from = all.begin();
  if (const auto active = windows.activeWindow()) {
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const platform::WindowInfo& w) { return w.id == *active; });
    if (it != all.end()) from = it;
  }
  const auto found = std::find_if(from, all.end(), showsOnScreen);
  if (found == all.end()) return std::nullopt;
  return *found;
}

}  // namespace

std::optional<platform::Image> captureWholeScreen(platform::Screen& screen, bool withCursor) {
  return withPointer(screen.captureScreen(), screen, {0, 0}, withCursor);
}

std::optional<platform::Image> captureActiveWindow(platform::Screen& screen,
                                                   platform::Windows& windows, bool withCursor) {
  const auto window = windowToCapture(windows);
  if (!window) return std::nullopt;
  long long right = static_cast<long long>(window->left) + window->width;
  long long bottom = static_cast<long long>(window->top) + window->height;
  if (const auto size = screen.screenSize()) {
    right = std::min<long long>(right, size->width);
    bottom = std::min<long long>(bottom, size->height);
  }
  const CaptureEdges edges{std::max(0, window->left), std::max(0, window->top),
                           static_cast<int>(std::min<long long>(right, INT_MAX)),
                           static_cast<int>(std::min<long long>(bottom, INT_MAX))};
  return captureEdges(screen, edges, withCursor);
}

std::optional<platform::Image> captureEdges(platform::Screen& screen, const CaptureEdges& edges,
                                            bool withCursor) {
  const long long width = static_cast<long long>(edges.right) - edges.left;
  const long long height = static_cast<long long>(edges.bottom) - edges.top;
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) return std::nullopt;
  const platform::Rect area{edges.left, edges.top, static_cast<int>(width),
                            static_cast<int>(height)};
  return withPointer(screen.captureRect(area, false), screen, {area.left, area.top}, withCursor);
}

}  // namespace quillon::recognition
