#pragma once
// Dial-up style connections: those the machine dials or tunnels on request
// (mobile broadband, PPPoE, Bluetooth, VPN), not its wired or wireless
// network, which the dial-up steps never see.
#include <optional>
#include <string>
#include <vector>

namespace quillon::platform {

// One active connection. Texts are native (UTF-8).
struct DialUpConnection {
  std::string id;    // the name the user gave it, which the dial step names
  std::string uuid;  // what tells it apart from others of the same name
  std::string kind;  // "gsm", "pppoe", "vpn", ...
  enum class State { Connecting, Connected, Disconnecting, Disconnected };
  State state = State::Connecting;
  bool operator==(const DialUpConnection&) const = default;
};

// What the dial step asks for. A backend whose connections keep their own
// number and credentials may leave all but the entry unused.
struct DialRequest {
  std::string entry;  // the connection's id
  int redialAttempts = 0;
  std::string phoneNumber;
  std::string userName;
  std::string password;
};

// Failures stay inside: the steps neither show nor report them.
class DialUp {
 public:
  virtual ~DialUp() = default;
  // The active dial-up connections, first the one the system lists first.
  virtual std::vector<DialUpConnection> activeConnections() = 0;
  // Starts dialling and returns at once; false when it could not even start.
  virtual bool dial(const DialRequest& request) = 0;
  // Asks for the connection to be taken down; it may still be listed for a
  // moment afterwards.
  virtual bool hangUp(const DialUpConnection& connection) = 0;

  // Whether the first active connection is connected; nullopt without one.
  std::optional<bool> firstConnectionConnected() {
    const std::vector<DialUpConnection> active = activeConnections();
    if (active.empty()) return std::nullopt;
    return active.front().state == DialUpConnection::State::Connected;
  }
};

}  // namespace quillon::platform
