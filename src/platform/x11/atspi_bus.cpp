#include "platform/x11/atspi_bus.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <cstring>

namespace quillon::platform::atspi {

std::unique_ptr<Bus> Bus::connect(int timeoutMs) {
  // atspi_init answers 1 when already started; the bus is shared either way.
  if (atspi_init() > 1) return nullptr;
  // No longer start-up grace for programs that have just come: the same bound for all.
  atspi_set_timeout(timeoutMs, 0);
  DBusConnection* connection = atspi_get_a11y_bus();
  if (!connection || !dbus_connection_get_is_connected(connection)) return nullptr;
  dbus_connection_ref(connection);
  return std::unique_ptr<Bus>(new Bus(connection, timeoutMs));
}

Bus::~Bus() { dbus_connection_unref(connection_); }

namespace {

void append(DBusMessageIter* iter, const Arg& arg) {
  switch (arg.kind) {
    case Arg::Kind::int32: {
      dbus_int32_t v = static_cast<dbus_int32_t>(arg.number);
      dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &v);
      break;
    }
    case Arg::Kind::uint32: {
      dbus_uint32_t v = static_cast<dbus_uint32_t>(arg.number);
      dbus_message_iter_append_basic(iter, DBUS_TYPE_UINT32, &v);
      break;
    }
    case Arg::Kind::string: {
      const char* v = arg.text.c_str();
      dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &v);
      break;
    }
    case Arg::Kind::variantDouble: {
      DBusMessageIter variant;
      dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, "d", &variant);
      double v = arg.real;
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_DOUBLE, &v);
      dbus_message_iter_close_container(iter, &variant);
      break;
    }
  }
}

CallStatus statusOf(DBusMessage* message) {
  if (!message) return CallStatus::timedOut;
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_ERROR) return CallStatus::ok;
  const char* name = dbus_message_get_error_name(message);
  if (!name) return CallStatus::failed;
  for (const char* timedOut : {DBUS_ERROR_NO_REPLY, DBUS_ERROR_TIMEOUT, DBUS_ERROR_TIMED_OUT}) {
    if (std::strcmp(name, timedOut) == 0) return CallStatus::timedOut;
  }
  for (const char* gone : {DBUS_ERROR_SERVICE_UNKNOWN, DBUS_ERROR_NAME_HAS_NO_OWNER,
                           DBUS_ERROR_UNKNOWN_OBJECT, DBUS_ERROR_DISCONNECTED}) {
    if (std::strcmp(name, gone) == 0) return CallStatus::gone;
  }
  return CallStatus::failed;
}

}  // namespace

Batch::~Batch() {
  for (DBusPendingCall* p : pending_) {
    if (!p) continue;
    dbus_pending_call_cancel(p);
    dbus_pending_call_unref(p);
  }
}

std::size_t Batch::call(const ObjectRef& target, const char* interface, const char* method,
                        const std::vector<Arg>& args) {
  DBusMessage* message = dbus_message_new_method_call(target.bus.c_str(), target.path.c_str(),
                                                      interface, method);
  DBusPendingCall* pending = nullptr;
  if (message) {
    DBusMessageIter iter;
    dbus_message_iter_init_append(message, &iter);
    for (const Arg& arg : args) append(&iter, arg);
    if (!dbus_connection_send_with_reply(bus_.connection(), message, &pending, bus_.timeoutMs())) {
      pending = nullptr;
    }
    dbus_message_unref(message);
  }
  pending_.push_back(pending);
  replies_.push_back(nullptr);
  return pending_.size() - 1;
}

std::size_t Batch::property(const ObjectRef& target, const char* interface, const char* name) {
  return call(target, DBUS_INTERFACE_PROPERTIES, "Get", {Arg::s(interface), Arg::s(name)});
}

Reply& Batch::reply(std::size_t index) {
  if (!replies_[index]) {
    DBusMessage* message = nullptr;
    if (DBusPendingCall* p = pending_[index]) {
      // Ends with the answer or, at the time-out, with a NoReply error.
      dbus_pending_call_block(p);
      message = dbus_pending_call_steal_reply(p);
      dbus_pending_call_unref(p);
      pending_[index] = nullptr;
    }
    replies_[index] = std::make_unique<Reply>(message);
  }
  return *replies_[index];
}

Reply::Reply(DBusMessage* message) : message_(message), status_(statusOf(message)) {}

Reply::~Reply() {
  if (message_) dbus_message_unref(message_);
}

bool Reply::first(DBusMessageIter* iter) const {
  return status_ == CallStatus::ok && dbus_message_iter_init(message_, iter);
}

namespace {

// Steps into a variant, so that properties read like plain answers.
void unwrapVariant(DBusMessageIter* iter) {
  if (dbus_message_iter_get_arg_type(iter) == DBUS_TYPE_VARIANT) {
    DBusMessageIter inner;
    dbus_message_iter_recurse(iter, &inner);
    *iter = inner;
  }
}

std::string stringAt(DBusMessageIter* iter) {
  const int type = dbus_message_iter_get_arg_type(iter);
  if (type != DBUS_TYPE_STRING && type != DBUS_TYPE_OBJECT_PATH) return {};
  const char* text = nullptr;
  dbus_message_iter_get_basic(iter, &text);
  return text ? text : "";
}

ObjectRef objectAt(DBusMessageIter* iter) {
  if (dbus_message_iter_get_arg_type(iter) != DBUS_TYPE_STRUCT) return {};
  DBusMessageIter fields;
  dbus_message_iter_recurse(iter, &fields);
  ObjectRef ref;
  ref.bus = stringAt(&fields);
  dbus_message_iter_next(&fields);
  ref.path = stringAt(&fields);
  return ref;
}

}  // namespace

std::vector<ObjectRef> Reply::objects() const {
  std::vector<ObjectRef> result;
  DBusMessageIter iter;
  if (!first(&iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY) return result;
  DBusMessageIter items;
  dbus_message_iter_recurse(&iter, &items);
  while (dbus_message_iter_get_arg_type(&items) == DBUS_TYPE_STRUCT) {
    result.push_back(objectAt(&items));
    dbus_message_iter_next(&items);
  }
  return result;
}

ObjectRef Reply::object() const {
  DBusMessageIter iter;
  if (!first(&iter)) return {};
  unwrapVariant(&iter);
  return objectAt(&iter);
}

std::uint32_t Reply::uint32() const {
  DBusMessageIter iter;
  if (!first(&iter)) return 0;
  unwrapVariant(&iter);
  if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_UINT32) return 0;
  dbus_uint32_t v = 0;
  dbus_message_iter_get_basic(&iter, &v);
  return v;
}

std::int32_t Reply::int32() const {
  DBusMessageIter iter;
  if (!first(&iter)) return 0;
  unwrapVariant(&iter);
  if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_INT32) return 0;
  dbus_int32_t v = 0;
  dbus_message_iter_get_basic(&iter, &v);
  return v;
}

bool Reply::boolean() const {
  DBusMessageIter iter;
  if (!first(&iter)) return false;
  unwrapVariant(&iter);
  if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_BOOLEAN) return false;
  dbus_bool_t v = FALSE;
  dbus_message_iter_get_basic(&iter, &v);
  return v;
}

std::string Reply::string() const {
  DBusMessageIter iter;
  if (!first(&iter)) return {};
  unwrapVariant(&iter);
  return stringAt(&iter);
}

double Reply::real() const {
  DBusMessageIter iter;
  if (!first(&iter)) return 0;
  unwrapVariant(&iter);
  if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_DOUBLE) return 0;
  double v = 0;
  dbus_message_iter_get_basic(&iter, &v);
  return v;
}

std::uint64_t Reply::states() const {
  DBusMessageIter iter;
  if (!first(&iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY) return 0;
  DBusMessageIter words;
  dbus_message_iter_recurse(&iter, &words);
  std::uint64_t bits = 0;
  for (int shift = 0; shift < 64 && dbus_message_iter_get_arg_type(&words) == DBUS_TYPE_UINT32;
       shift += 32) {
    dbus_uint32_t word = 0;
    dbus_message_iter_get_basic(&words, &word);
    bits |= static_cast<std::uint64_t>(word) << shift;
    dbus_message_iter_next(&words);
  }
  return bits;
}

std::vector<std::string> Reply::strings() const {
  std::vector<std::string> result;
  DBusMessageIter iter;
  if (!first(&iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY) return result;
  DBusMessageIter items;
  dbus_message_iter_recurse(&iter, &items);
  while (dbus_message_iter_get_arg_type(&items) == DBUS_TYPE_STRING) {
    result.push_back(stringAt(&items));
    dbus_message_iter_next(&items);
  }
  return result;
}

std::vector<std::int32_t> Reply::ints() const {
  std::vector<std::int32_t> result;
  DBusMessageIter iter;
  if (!first(&iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRUCT) return result;
  DBusMessageIter fields;
  dbus_message_iter_recurse(&iter, &fields);
  while (dbus_message_iter_get_arg_type(&fields) == DBUS_TYPE_INT32) {
    dbus_int32_t v = 0;
    dbus_message_iter_get_basic(&fields, &v);
    result.push_back(v);
    dbus_message_iter_next(&fields);
  }
  return result;
}

std::vector<std::string> Reply::actionNames() const {
  std::vector<std::string> result;
  DBusMessageIter iter;
  if (!first(&iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY) return result;
  DBusMessageIter items;
  dbus_message_iter_recurse(&iter, &items);
  while (dbus_message_iter_get_arg_type(&items) == DBUS_TYPE_STRUCT) {
    DBusMessageIter fields;
    dbus_message_iter_recurse(&items, &fields);
    result.push_back(stringAt(&fields));
    dbus_message_iter_next(&items);
  }
  return result;
}

}  // namespace quillon::platform::atspi
