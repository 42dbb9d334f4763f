// Other programs' controls through AT-SPI, as the controls module.
#include "platform/x11/atspi_controls.h"
#include "platform/x11/lazy_controls.h"

extern "C" __attribute__((visibility("default"))) quillon::platform::Controls*
QUILLON_CONTROLS_MODULE_ENTRY(quillon::platform::Windows& windows) {
  return new quillon::platform::AtspiControls(windows);
}
