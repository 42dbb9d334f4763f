#pragma once
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_controls.h"
#include "platform/sim/sim_input.h"
#include "platform/sim/sim_network.h"
#include "platform/sim/sim_prompter.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/sim_windows.h"
#include "platform/sim/virtual_clock.h"

namespace quillon::platform::sim {

// The simulated desktop that core tests run against: every capability as a
// public member, to be driven and inspected by the test.
class SimDesktop {
 public:
  VirtualClock clock;
  SimClipboard clipboard;
  SimSystem system;
  SimWindows windows;
  SimControls controls{&windows};
  SimScreen screen;
  SimDialUp dialUp;
  SimPrompter prompter;
  SimInput input;
};

}  // namespace quillon::platform::sim
