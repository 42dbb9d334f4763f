#include "platform/posix/logind_power.h"

#include <dbus/dbus.h>

#include <memory>

namespace quillon::platform {
namespace {

constexpr int kReplyTimeoutMs = 10000;

struct ConnectionCloser {
  bool privateConnection;
  void operator()(DBusConnection* c) const {
    if (privateConnection) dbus_connection_close(c);
    dbus_connection_unref(c);
  }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

Connection connect(const std::string& busAddress, DBusError* error) {
  if (busAddress.empty()) {
    return Connection(dbus_bus_get_private(DBUS_BUS_SYSTEM, error), ConnectionCloser{true});
  }
  DBusConnection* c = dbus_connection_open_private(busAddress.c_str(), error);
  if (!c) return Connection(nullptr, ConnectionCloser{true});
  Connection owned(c, ConnectionCloser{true});
  if (!dbus_bus_register(c, error)) return Connection(nullptr, ConnectionCloser{true});
  return owned;
}

}  // namespace

LogindCall logindCallFor(PowerAction action) {
  const std::string manager = "/org/freedesktop/login1";
  const std::string managerInterface = "org.freedesktop.login1.Manager";
  switch (action) {
    case PowerAction::Reboot:
      return {manager, managerInterface, "Reboot", true};
    case PowerAction::PowerOff:
      return {manager, managerInterface, "PowerOff", true};
    case PowerAction::Suspend:
      return {manager, managerInterface, "Suspend", true};
    case PowerAction::Hibernate:
      return {manager, managerInterface, "Hibernate", true};
    case PowerAction::ForcedLogOff:
      break;
  }
  // The caller's own graphical session, its programs ended without asking.
  return {"/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session", "Terminate",
          false};
}

bool requestPowerFromLogind(PowerAction action, const std::string& busAddress) {
  DBusError error;
  dbus_error_init(&error);
  Connection connection = connect(busAddress, &error);
  if (!connection) {
    dbus_error_free(&error);
    return false;
  }
  dbus_connection_set_exit_on_disconnect(connection.get(), false);
  const LogindCall call = logindCallFor(action);
  std::unique_ptr<DBusMessage, void (*)(DBusMessage*)> message(
      dbus_message_new_method_call(kLogindService, call.path.c_str(), call.interface.c_str(),
                                   call.member.c_str()),
      dbus_message_unref);
  if (!message) return false;
  if (call.interactiveArgument) {
    dbus_bool_t interactive = false;
    dbus_message_append_args(message.get(), DBUS_TYPE_BOOLEAN, &interactive, DBUS_TYPE_INVALID);
  }
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection.get(), message.get(),
                                                                 kReplyTimeoutMs, &error);
  const bool accepted = reply != nullptr;
  if (reply) dbus_message_unref(reply);
  dbus_error_free(&error);
  return accepted;
}

}  // namespace quillon::platform
