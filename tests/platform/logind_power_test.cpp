// Power requests reach logind as the method calls it knows, checked on a
// private bus where the test itself owns logind's name: nothing on the
// machine is asked to power off.
#include "platform/posix/logind_power.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace quillon::platform {
namespace {

struct Received {
  std::string path, interface, member, signature;
  bool interactive = true;
  bool operator==(const Received&) const = default;
};

// A dbus-daemon of the test's own, ended with the test.
class PrivateBus {
 public:
  PrivateBus() {
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!out) return;
    char line[512];
    if (fgets(line, sizeof line, out)) address_ = trimmed(line);
    if (fgets(line, sizeof line, out)) pid_ = std::stoi(line);
    pclose(out);
  }
  ~PrivateBus() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  const std::string& address() const { return address_; }

 private:
  static std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  std::string address_;
  int pid_ = 0;
};

// Owns logind's name on the bus and answers every call; Hibernate is refused.
class FakeLogind {
 public:
  explicit FakeLogind(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    c_ = dbus_connection_open_private(address.c_str(), &error);
    if (c_ && dbus_bus_register(c_, &error) &&
        dbus_bus_request_name(c_, kLogindService, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      ready_ = true;
      thread_ = std::thread([this] { serve(); });
    }
    dbus_error_free(&error);
  }
  ~FakeLogind() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (c_) {
      dbus_connection_close(c_);
      dbus_connection_unref(c_);
    }
  }
  bool ready() const { return ready_; }
  std::vector<Received> received;  // read after the calls have returned

 private:
  void serve() {
    while (!done_ && dbus_connection_read_write(c_, 50)) {
      while (DBusMessage* m = dbus_connection_pop_message(c_)) {
        if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL) answer(m);
        dbus_message_unref(m);
      }
    }
  }
  void answer(DBusMessage* m) {
    Received r{dbus_message_get_path(m), dbus_message_get_interface(m), dbus_message_get_member(m),
               dbus_message_get_signature(m)};
    dbus_bool_t interactive = true;
    if (r.signature == "b") {
      dbus_message_get_args(m, nullptr, DBUS_TYPE_BOOLEAN, &interactive, DBUS_TYPE_INVALID);
      r.interactive = interactive;
    }
    received.push_back(r);
    DBusMessage* reply =
        r.member == "Hibernate"
            ? dbus_message_new_error(m, "org.freedesktop.login1.SleepVerbNotSupported", "no")
            : dbus_message_new_method_return(m);
    dbus_connection_send(c_, reply, nullptr);
    dbus_connection_flush(c_);
    dbus_message_unref(reply);
  }

  DBusConnection* c_ = nullptr;
  bool ready_ = false;
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

TEST(LogindPower, EachActionIsTheCallLogindKnows) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
  std::vector<Received> received;
  std::vector<bool> accepted;
  {
    FakeLogind logind(bus.address());
    ASSERT_TRUE(logind.ready());
    for (PowerAction action : {PowerAction::Reboot, PowerAction::PowerOff, PowerAction::Suspend,
                               PowerAction::Hibernate, PowerAction::ForcedLogOff}) {
      accepted.push_back(requestPowerFromLogind(action, bus.address()));
    }
    received = logind.received;
  }
  const std::string manager = "/org/freedesktop/login1";
  const std::string managerInterface = "org.freedesktop.login1.Manager";
  EXPECT_EQ(received, (std::vector<Received>{
                          {manager, managerInterface, "Reboot", "b", false},
                          {manager, managerInterface, "PowerOff", "b", false},
                          {manager, managerInterface, "Suspend", "b", false},
                          {manager, managerInterface, "Hibernate", "b", false},
                          {"/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session",
                           "Terminate", "", true},
                      }));
  // A refusal is reported, not taken for success.
  EXPECT_EQ(accepted, (std::vector<bool>{true, true, true, false, true}));
}

TEST(LogindPower, NoBusIsAFailure) {
  EXPECT_FALSE(requestPowerFromLogind(PowerAction::Reboot, "unix:path=/nonexistent/bus"));
}

}  // namespace
}  // namespace quillon::platform
