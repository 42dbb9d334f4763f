#pragma once
// Power and session requests to systemd-logind over D-Bus.
#include <string>

#include "platform/system.h"

namespace quillon::platform {

// The logind method that carries out an action.
struct LogindCall {
  std::string path;
  std::string interface;
  std::string member;
  // The methods of the manager take "interactive": false, so that an
  // unattended macro is never left waiting for an authorisation dialog.
  bool interactiveArgument = false;
};

inline constexpr const char* kLogindService = "org.freedesktop.login1";

LogindCall logindCallFor(PowerAction action);

// Sends the call to logind on the bus at `busAddress` (empty: the system bus)
// and waits for its answer; true when logind accepted the request.
bool requestPowerFromLogind(PowerAction action, const std::string& busAddress = {});

}  // namespace quillon::platform
