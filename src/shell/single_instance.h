#pragma once
#include <memory>
#include <string>

#include "platform/windows.h"
#include "shell/instance_lock.h"

namespace quillon::shell {

// The entry point's decision with the "Single" setting.
struct InstanceClaim {
  bool runThisInstance = true;
  // Held until the program ends; empty when the setting is off or no guard
  // was possible.
  std::unique_ptr<InstanceLock> lock;
};

// With `single` off every start runs. With it on, the first start takes the
// lock and runs; a later one brings the running main window to the front
// and does not run (its arguments are dropped). When the lock cannot be set
// up at all the start runs unguarded rather than not at all.
InstanceClaim claimInstance(bool single, const std::string& lockFile, platform::Windows& windows);

// Brings the first top-level window of class "TfrmStav" to the front,
// restoring it when minimised; false when there is none.
bool bringRunningInstanceToFront(platform::Windows& windows);

}  // namespace quillon::shell
