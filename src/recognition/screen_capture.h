#pragma once
// The pictures the capture step takes: the primary screen, the active window
// or a rectangle, with the pointer drawn in when asked.
#include <optional>

#include "platform/screen.h"
#include "platform/windows.h"

namespace quillon::recognition {

// A rectangle of the screen by its edges, as the capture step writes it.
struct CaptureEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The whole primary screen.
std::optional<platform::Image> captureWholeScreen(platform::Screen& screen, bool withCursor);

// The active window's outer frame, cut to the primary screen. When the active
// window is hidden or minimised (or none is active) the first window behind
// it (from the front) that is visible and not minimised stands in. nullopt
// when there is no such window or it lies off the screen.
std::optional<platform::Image> captureActiveWindow(platform::Screen& screen,
                                                   platform::Windows& windows, bool withCursor);

// The screen from (left, top), right - left by bottom - top pixels; parts off
// the screen are black. nullopt for an empty rectangle and for one of more
// than 2^26 pixels.
std::optional<platform::Image> captureEdges(platform::Screen& screen, const CaptureEdges& edges,
                                            bool withCursor);

}  // namespace quillon::recognition
