#pragma once
// Dial-up connections as NetworkManager keeps them, through its command-line
// client nmcli (run without a shell; every name is one argument of its own).
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/network.h"
#include "platform/processes.h"

namespace quillon::platform {

struct NmcliOptions {
  std::string nmcli = "nmcli";  // looked up in PATH without a "/"
  // NetworkManager's connection types that count as dial-up: those dialled
  // or tunnelled on request. The machine's own network is never touched.
  std::set<std::string> kinds = {"gsm", "cdma", "pppoe", "adsl", "bluetooth", "vpn", "wireguard"};
  // How long a listing or a hang-up may take before nmcli is ended.
  std::chrono::milliseconds listLimit{5000};
  std::chrono::milliseconds hangUpLimit{20000};
  // Lets the GUI's events through while a hang-up waits for nmcli (the player
  // is held then); may be empty. Listings do not pump: the conditions list
  // inside a timer tick, where other timers must not fire.
  std::function<void()> pump;
  // A listing answers again for this long: the dial-up conditions ask on
  // every tick of the player, and each listing starts nmcli. Dialling and
  // hanging up drop the kept listing.
  std::chrono::milliseconds listReuse{0};
};

// One active connection from a line of `nmcli -t -f NAME,UUID,TYPE,STATE
// connection show --active`; false when the line is not one.
bool parseNmcliActiveLine(const std::string& line, DialUpConnection& connection);

class NmcliDialUp : public DialUp {
 public:
  // `processes` starts the dialling, which is not waited for.
  NmcliDialUp(Processes& processes, NmcliOptions options = {});

  std::vector<DialUpConnection> activeConnections() override;
  // The connection keeps its own number and credentials: only the entry is
  // used.
  bool dial(const DialRequest& request) override;
  bool hangUp(const DialUpConnection& connection) override;

 private:
  Processes& processes_;
  NmcliOptions o_;
  std::vector<std::string> environment_;  // nmcli's, made once
  std::vector<DialUpConnection> listed_;
  std::chrono::steady_clock::time_point listedAt_{};
  bool haveListing_ = false;
};

}  // namespace quillon::platform
