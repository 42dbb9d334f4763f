#pragma once
// A hollow red rectangle over everything on the screen, to show a person
// where something was found; taken away, the windows under it show again.
#include "platform/screen.h"

namespace quillon::platform {

class ScreenMarker {
 public:
  virtual ~ScreenMarker() = default;
  // Outlines `area` with a line 2 pixels wide in pure red, drawn inside it;
  // replaces a rectangle already shown.
  virtual void show(const Rect& area) = 0;
  // Takes the rectangle away; nothing when none is shown.
  virtual void hide() = 0;
};

}  // namespace quillon::platform
