#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/proc_stat_sampler.h"
#include "platform/system.h"

namespace quillon::platform {

// Machine, user and process facts from the C library, the environment and the
// freedesktop conventions. Nothing is cached: every call asks again.
class PosixSystem : public System {
 public:
  // The effective user's login name; $USER when the user database has none.
  std::string userName() override;
  // The host name up to its first dot.
  std::string computerName() override;
  // The rest of the host name after its first dot; empty for a plain host
  // name. Local accounts have no domain of their own.
  std::string domainName() override;
  // $TMPDIR when it names an existing folder, else /tmp; canonical.
  std::string tempFolder() override;
  // The folder of the running executable.
  std::string programFolder() override;
  // Desktop and Documents from $XDG_CONFIG_HOME/user-dirs.dirs (falling back
  // to ~/Desktop and ~/Documents); CommonDocuments $XDG_DATA_HOME (default
  // ~/.local/share); AppData $XDG_CONFIG_HOME (default ~/.config).
  std::string specialFolder(SpecialFolder folder) override;
  // `environ` in order, each entry split at its first '='.
  std::vector<std::pair<std::string, std::string>> environment() override;
  CpuSampler& cpuSampler() override { return cpu_; }
  // Through systemd-logind on the system bus.
  bool requestPower(PowerAction action) override;

 private:
  ProcStatSampler cpu_;
};

}  // namespace quillon::platform
