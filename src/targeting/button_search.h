#pragma once
// The button test of the button conditions over the controls of the desktop's
// windows.
#include <optional>
#include <string_view>

#include "platform/controls.h"
#include "platform/windows.h"
#include "targeting/button_test.h"

namespace quillon::targeting {

// The caption alone (in double quotes or not) searches every visible window
// that answers within 1000 ms; "ﾀｲﾄﾙ,title,caption", "ｸﾗｽ,class,caption" or
// "ﾀｲﾄﾙ&ｸﾗｽ,title;class,caption" search the one visible window found by
// exact title, class or both (quotes around them dropped). A button counts
// when it is visible and enabled, its class name contains "button" in any
// case, and its text is not blank and equals the caption, accelerator "&"
// included. The program's own main window (class "TfrmStav") is never
// searched. The condition's parameter arrives expanded, so it is split as it
// is.
class ButtonSearch : public ButtonTest {
 public:
  ButtonSearch(platform::Windows& windows, platform::Controls& controls)
      : windows_(windows), controls_(controls) {}

  void setMainWindow(std::optional<platform::WindowId> id) { mainWindow_ = id; }

  bool buttonShown(std::string_view buttonTarget) override;

 private:
  bool isMainWindow(const platform::WindowInfo& window) const;
  bool hasButton(platform::WindowId window, std::string_view caption);

  platform::Windows& windows_;
  platform::Controls& controls_;
  std::optional<platform::WindowId> mainWindow_;
};

}  // namespace quillon::targeting
