#include "recognition/image_step_target.h"

#include <algorithm>
#include <string>

#include "platform/name_compare.h"
#include "recognition/template_match_images.h"
#include "targeting/window_match.h"

namespace quillon::recognition {
namespace {

// Blanks and control characters at both ends removed.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

TargetCapture captureTarget(std::string_view kind, std::string_view text, platform::Screen& screen,
                            platform::Windows& windows, cv::Mat* reuse) {
  cv::Mat own;
  cv::Mat& into = reuse ? *reuse : own;
  // Straight into BGR where the screen can, else through a BGRA picture.
  const auto capture = [&](const std::optional<platform::Rect>& area, auto&& fallback) {
    if (area && captureBgr(screen, *area, into)) return into;
    if (auto image = fallback()) return captureToMat(*image);
    return cv::Mat();
  };
  const bool byTitle = platform::sameName(kind, "T"), byClass = platform::sameName(kind, "C"),
             byBoth = platform::sameName(kind, "TC");
  TargetCapture target;
  if (!byTitle && !byClass && !byBoth) {
    target.captured = true;
    std::optional<platform::Rect> area;
    if (const auto size = screen.screenSize())
      area = platform::Rect{0, 0, size->width, size->height};
    target.pixels = capture(area, [&] { return screen.captureScreen(); });
    return target;
  }
  std::optional<std::string> title, className;
  if (byTitle) {
    title = std::string(text);
  } else if (byClass) {
    className = std::string(text);
  } else {
    const std::string_view whole = trimmed(text);
    const std::size_t first = whole.find(';');
    if (first == std::string_view::npos) {
      title = className = std::string(whole);
    } else {
      title = std::string(whole.substr(0, first));
      const std::string_view rest = whole.substr(first + 1);
      className = std::string(rest.substr(0, rest.find(';')));
    }
  }
  const auto window = targeting::findWindow(windows.topLevelWindows(), title, className);
  if (!window || window->minimized) return target;
  target.pixels = capture(screen.windowArea(window->id),
                          [&] { return screen.captureWindow(window->id, false); });
  if (target.pixels.empty()) return target;
  target.captured = true;
  // The capture is cut to the screen, so it starts where the frame enters it.
  target.left = std::max(window->left, 0);
  target.top = std::max(window->top, 0);
  target.window = window->id;
  return target;
}

}  // namespace quillon::recognition
