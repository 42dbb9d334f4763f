#pragma once
// "調　整": placing and sizing one window, and "吸出し": the text under the
// pointer.
#include <optional>
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/value_destination.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "targeting/window_finder.h"

namespace quillon::targeting {

struct WindowAdjustServices {
  platform::Windows& windows;
  platform::Screen& screen;  // the pointer position
  // Other programs' controls; null: the window's title is all there is.
  platform::Controls* controls;
  ops::ValueSinks& sinks;
  model::FieldExpander* expander = nullptr;
  OwnWindows own;  // never adjusted
};

class WindowAdjustStep {
 public:
  explicit WindowAdjustStep(WindowAdjustServices services) : s_(std::move(services)) {}

  // "left,top,width,height[,exact title]": the window with that title (hidden
  // ones included), else the active window, placed as placeWindow() says.
  // Fewer than four fields, no such window or one of ours: nothing. A field
  // that is not a number counts as 0.
  void adjust(std::string_view parameter);

  // The text of the innermost control under the pointer that has one, else
  // the title of the window there, at most 511 bytes. A destination that
  // begins and ends with "$" is a variable; anything else the clipboard.
  void textUnderPointer(std::string_view destination);
  std::string textAt(platform::Point point);

 private:
  WindowAdjustServices s_;
};

// "調　整" and "吸出し".
void registerWindowAdjustSteps(ops::ExecutorRegistry& registry, WindowAdjustStep& step);

}  // namespace quillon::targeting
