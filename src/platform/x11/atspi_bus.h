#pragma once
// Method calls on the accessibility bus. Calls are sent at once and answered
// later, so a batch of them costs one round trip however many it holds; each
// answer comes within the bus's time-out or counts as not given.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DBusConnection;
struct DBusMessage;
struct DBusMessageIter;
struct DBusPendingCall;

namespace quillon::platform::atspi {

// An accessible object: the bus name of its program and its object path.
struct ObjectRef {
  std::string bus;
  std::string path;
  auto operator<=>(const ObjectRef&) const = default;
  bool empty() const { return bus.empty(); }
};

// What became of one call.
enum class CallStatus {
  ok,
  gone,      // the program or the object no longer exists
  timedOut,  // no answer within the time-out
  failed,    // answered with another error (e.g. an interface the object lacks)
};

class Reply;

class Bus {
 public:
  // Starts libatspi and takes its connection to the accessibility bus;
  // nullptr when there is none. `timeoutMs` bounds every call.
  static std::unique_ptr<Bus> connect(int timeoutMs);
  ~Bus();
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  int timeoutMs() const { return timeoutMs_; }
  DBusConnection* connection() const { return connection_; }

 private:
  Bus(DBusConnection* connection, int timeoutMs)
      : connection_(connection), timeoutMs_(timeoutMs) {}
  DBusConnection* connection_;
  int timeoutMs_;
};

// One argument of a call.
struct Arg {
  enum class Kind { int32, uint32, string, variantDouble } kind;
  std::int64_t number = 0;
  std::string text;
  double real = 0;
  static Arg i(std::int32_t v) { return {Kind::int32, v, {}, 0}; }
  static Arg u(std::uint32_t v) { return {Kind::uint32, v, {}, 0}; }
  static Arg s(std::string v) { return {Kind::string, 0, std::move(v), 0}; }
  static Arg vd(double v) { return {Kind::variantDouble, 0, {}, v}; }
};

// Calls sent together; their answers are read in any order.
class Batch {
 public:
  explicit Batch(Bus& bus) : bus_(bus) {}
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // Sends the call now; the index names its answer.
  std::size_t call(const ObjectRef& target, const char* interface, const char* method,
                   const std::vector<Arg>& args = {});
  // A property of the object (org.freedesktop.DBus.Properties.Get).
  std::size_t property(const ObjectRef& target, const char* interface, const char* name);
  // Waits for the answer (bounded by the time-out).
  Reply& reply(std::size_t index);
  std::size_t size() const { return pending_.size(); }

 private:
  Bus& bus_;
  std::vector<DBusPendingCall*> pending_;
  std::vector<std::unique_ptr<Reply>> replies_;
};

// The answer to one call and readers for the shapes the AT-SPI methods give.
// A reader returns the empty value when the answer has another shape.
class Reply {
 public:
  explicit Reply(DBusMessage* message);
  ~Reply();
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;

  CallStatus status() const { return status_; }
  bool ok() const { return status_ == CallStatus::ok; }

  std::vector<ObjectRef> objects() const;                  // a(so)
  ObjectRef object() const;                                // (so)
  std::uint32_t uint32() const;                            // u
  std::int32_t int32() const;                              // i
  bool boolean() const;                                    // b
  std::string string() const;                              // s, or v holding s
  double real() const;                                     // v holding d
  std::uint64_t states() const;                            // au: two words of state bits
  std::vector<std::string> strings() const;                // as
  std::vector<std::int32_t> ints() const;                  // (iiii)
  std::vector<std::string> actionNames() const;            // a(sss): the first of each

 private:
  bool first(DBusMessageIter* iter) const;
  DBusMessage* message_;
  CallStatus status_;
};

}  // namespace quillon::platform::atspi
