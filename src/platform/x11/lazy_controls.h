#pragma once
// Other programs' controls through the controls module (AT-SPI, with GObject
// and the accessibility bus's libraries), loaded by the first call: most
// macros touch no control.
#include <memory>

#include "platform/controls.h"
#include "platform/windows.h"

#define QUILLON_CONTROLS_MODULE_ENTRY quillon_create_controls

namespace quillon::platform {

inline constexpr const char* kControlsModuleFile = "libquillon_controls.so";

using ControlsModuleEntry = Controls* (*)(Windows& windows);

class LazyControls final : public Controls {
 public:
  explicit LazyControls(Windows& windows);
  ~LazyControls() override;

  std::vector<ControlInfo> controlsOf(WindowId window) override;
  std::vector<ControlInfo> controlNames(WindowId window) override;
  ControlInfo control(ControlId id) override;
  ControlResult click(ControlId id, int holdMs) override;
  ControlText readText(ControlId id) override;
  ControlResult writeText(ControlId id, std::string_view text) override;
  ControlCheck readCheck(ControlId id) override;
  ControlResult setCheck(ControlId id, bool checked) override;
  ControlResult selectEntry(ControlId id, std::string_view text, bool exact) override;
  std::vector<std::string> tabCaptions(ControlId id) override;
  ControlResult selectTab(ControlId id, int index) override;
  ControlResult scrollTo(ControlId id, bool vertical, int position) override;
  ControlResult wheel(ControlId id, int delta) override;
  ControlResult setEnabled(ControlId id, bool enabled) override;
  ControlResult focus(ControlId id) override;
  ControlResult setDateTime(ControlId id, std::string_view dateTime) override;
  std::vector<MenuEntry> menuOf(WindowId window) override;
  ControlResult invokeMenuCommand(WindowId window, int commandId) override;

 private:
  // The module's controls; without the module, controls that find nothing.
  Controls& real();

  Windows& windows_;
  bool tried_ = false;
  std::unique_ptr<Controls> real_;
};

}  // namespace quillon::platform
