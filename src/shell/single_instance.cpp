#include "shell/single_instance.h"

#include "platform/name_compare.h"

namespace quillon::shell {

InstanceClaim claimInstance(bool single, const std::string& lockFile, platform::Windows& windows) {
  InstanceClaim claim;
  if (!single) return claim;
  InstanceLock::Outcome outcome;
  claim.lock = InstanceLock::tryAcquire(lockFile, &outcome);
  if (outcome == InstanceLock::Outcome::HeldElsewhere) {
    bringRunningInstanceToFront(windows);
    claim.runThisInstance = false;
  }
  return claim;
}

bool bringRunningInstanceToFront(platform::Windows& windows) {
  for (const platform::WindowInfo& window : windows.topLevelWindows()) {
    if (platform::sameName(window.className, "TfrmStav")) {
      windows.forceForeground(window.id, window.minimized);
      return true;
    }
  }
  return false;
}

}  // namespace quillon::shell
