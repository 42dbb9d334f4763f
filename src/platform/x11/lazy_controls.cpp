#include "platform/x11/lazy_controls.h"

#include <cstdio>
#include <string>

#include "platform/modules.h"

namespace quillon::platform {
namespace {

// What a desktop without the module offers: no controls at all.
class NoControls final : public Controls {
 public:
  std::vector<ControlInfo> controlsOf(WindowId) override { return {}; }
};

}  // namespace

LazyControls::LazyControls(Windows& windows) : windows_(windows) {}

// The module's objects end before the program; the module stays loaded.
LazyControls::~LazyControls() = default;

Controls& LazyControls::real() {
  if (!tried_) {
    tried_ = true;
    std::string error;
    const auto entry = moduleFunction<ControlsModuleEntry>(
        kControlsModuleFile, QUILLON_STRINGIFY(QUILLON_CONTROLS_MODULE_ENTRY), error);
    if (entry) real_.reset(entry(windows_));
    if (!real_) {
      std::fprintf(stderr, "Stavo: other programs' controls cannot be reached: %s\n",
                   error.c_str());
      real_ = std::make_unique<NoControls>();
    }
  }
  return *real_;
}

std::vector<ControlInfo> LazyControls::controlsOf(WindowId window) {
  return real().controlsOf(window);
}
std::vector<ControlInfo> LazyControls::controlNames(WindowId window) {
  return real().controlNames(window);
}
ControlInfo LazyControls::control(ControlId id) {
  return real().control(id);
}
ControlResult LazyControls::click(ControlId id, int holdMs) {
  return real().click(id, holdMs);
}
ControlText LazyControls::readText(ControlId id) {
  return real().readText(id);
}
ControlResult LazyControls::writeText(ControlId id, std::string_view text) {
  return real().writeText(id, text);
}
ControlCheck LazyControls::readCheck(ControlId id) {
  return real().readCheck(id);
}
ControlResult LazyControls::setCheck(ControlId id, bool checked) {
  return real().setCheck(id, checked);
}
ControlResult LazyControls::selectEntry(ControlId id, std::string_view text, bool exact) {
  return real().selectEntry(id, text, exact);
}
std::vector<std::string> LazyControls::tabCaptions(ControlId id) {
  return real().tabCaptions(id);
}
ControlResult LazyControls::selectTab(ControlId id, int index) {
  return real().selectTab(id, index);
}
ControlResult LazyControls::scrollTo(ControlId id, bool vertical, int position) {
  return real().scrollTo(id, vertical, position);
}
ControlResult LazyControls::wheel(ControlId id, int delta) {
  return real().wheel(id, delta);
}
ControlResult LazyControls::setEnabled(ControlId id, bool enabled) {
  return real().setEnabled(id, enabled);
}
ControlResult LazyControls::focus(ControlId id) {
  return real().focus(id);
}
ControlResult LazyControls::setDateTime(ControlId id, std::string_view dateTime) {
  return real().setDateTime(id, dateTime);
}
std::vector<MenuEntry> LazyControls::menuOf(WindowId window) {
  return real().menuOf(window);
}
ControlResult LazyControls::invokeMenuCommand(WindowId window, int commandId) {
  return real().invokeMenuCommand(window, commandId);
}

}  // namespace quillon::platform
