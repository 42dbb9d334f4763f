#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cpu_sampler.h"

namespace quillon::platform {

// Folders the system knows by role.
enum class SpecialFolder {
  Desktop,          // the XDG desktop folder
  Documents,        // the XDG documents folder ("my documents")
  CommonDocuments,  // the shared data root's parent: $XDG_DATA_HOME
  AppData,          // $XDG_CONFIG_HOME
};

// What the power and session steps ask of the machine.
enum class PowerAction {
  Reboot,
  PowerOff,
  ForcedLogOff,  // ends the user's session without asking its programs
  Suspend,
  Hibernate,
};

// Facts about the machine, the user and this process. Texts are native
// (UTF-8); folders come without a trailing separator; a fact that cannot be
// had is empty.
class System {
 public:
  virtual ~System() = default;
  virtual std::string userName() = 0;
  virtual std::string computerName() = 0;
  virtual std::string domainName() = 0;
  virtual std::string tempFolder() = 0;
  virtual std::string programFolder() = 0;
  virtual std::string specialFolder(SpecialFolder folder) = 0;
  // The process environment, in the order the process holds it.
  virtual std::vector<std::pair<std::string, std::string>> environment() = 0;
  // The processor usage counters.
  virtual CpuSampler& cpuSampler() = 0;
  // Asks the session manager to restart, power off, log off, suspend or
  // hibernate; true when the request was accepted. The one way the program
  // acts on the machine's power, so tests can stand in for it.
  virtual bool requestPower(PowerAction /*action*/) { return false; }
};

}  // namespace quillon::platform
