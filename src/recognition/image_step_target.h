#pragma once
// What an image recognition looks at: the whole primary screen, or one
// top-level window found by title, class or both.
#include <opencv2/core.hpp>
#include <optional>
#include <string_view>

#include "platform/screen.h"
#include "platform/windows.h"

namespace quillon::recognition {

struct TargetCapture {
  // False for a window that was not found or is minimised: nothing to match.
  bool captured = false;
  cv::Mat pixels;  // 8-bit BGR; empty when the screen could not be read
  // Where the picture's top-left pixel is on the screen.
  int left = 0, top = 0;
  std::optional<platform::WindowId> window;  // for a window target
};

// `kind` (CP932, any case): "T" the window whose title is `text`, "C" the one
// whose class is `text`, "TC" the one with both, written "title;class"
// (trimmed; without ";" the whole text is both); anything else the screen.
// `reuse`, when given, is the memory the picture is captured into (the
// target's pixels then share it, until the next capture).
TargetCapture captureTarget(std::string_view kind, std::string_view text, platform::Screen& screen,
                            platform::Windows& windows, cv::Mat* reuse = nullptr);

}  // namespace quillon::recognition
