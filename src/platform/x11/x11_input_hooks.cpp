#include "platform/x11/x11_input_hooks.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/x11/virtual_keys.h"

namespace quillon::platform {

struct X11InputHooks::Session {
  Display* control = nullptr;
  Display* data = nullptr;
  XRecordContext context = 0;
  std::thread reader;
  // Virtual key by keycode, read when the watch starts.
  std::array<int, 256> virtualKeys{};
  X11InputHooks* owner = nullptr;
  std::atomic<bool> running{false};
  // The server's start of data: from then on nothing is missed.
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool ended = false;
};

struct SessionAccess {
  static void deliver(X11InputHooks* hooks, const HookEvent& e) { hooks->deliver(e); }
};

namespace {

std::array<int, 256> readVirtualKeys(Display* display) {
  std::array<int, 256> table{};
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  int perCode = 0;
  KeySym* syms =
      XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  if (!syms) return table;
  for (int code = minCode; code <= maxCode && code < 256; ++code) {
    const KeySym* row = syms + static_cast<std::ptrdiff_t>(code - minCode) * perCode;
    KeySym sym = perCode > 0 ? row[0] : NoSymbol;
    // The keypad as with Num Lock on: its digits, not its arrows.
    if (perCode > 1 && sym >= XK_KP_Home && sym <= XK_KP_Delete && row[1] != NoSymbol) {
      sym = row[1];
    }
    if (sym == NoSymbol && perCode > 1) sym = row[1];
    if (const auto vk = x11::virtualKeyForKeysym(sym)) table[static_cast<std::size_t>(code)] = *vk;
  }
  XFree(syms);
  return table;
}

void onRecorded(XPointer closure, XRecordInterceptData* data) {
  auto* session = reinterpret_cast<X11InputHooks::Session*>(closure);
  if (data->category == XRecordStartOfData) {
    std::lock_guard lock(session->mutex);
    session->started = true;
    session->changed.notify_all();
  }
  if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
    const auto* event = reinterpret_cast<const xEvent*>(data->data);
    const int type = event->u.u.type & 0x7F;
    const int detail = event->u.u.detail;
    HookEvent e;
    e.x = event->u.keyButtonPointer.rootX;
    e.y = event->u.keyButtonPointer.rootY;
    e.timeMs = steadyMilliseconds();
    bool wanted = true;
    if (type == KeyPress || type == KeyRelease) {
      e.type = type == KeyPress ? HookEvent::Type::KeyDown : HookEvent::Type::KeyUp;
      e.virtualKey = session->virtualKeys[static_cast<std::size_t>(detail & 0xFF)];
      wanted = e.virtualKey != 0;
    } else if (type == ButtonPress || type == ButtonRelease) {
      const bool down = type == ButtonPress;
      e.type = down ? HookEvent::Type::ButtonDown : HookEvent::Type::ButtonUp;
      switch (detail) {
        case 1:
          e.button = MouseButton::Left;
          break;
        case 2:
          e.button = MouseButton::Middle;
          break;
        case 3:
          e.button = MouseButton::Right;
          break;
        case 8:
          e.button = MouseButton::Back;
          break;
        case 9:
          e.button = MouseButton::Forward;
          break;
        case 4:
        case 5:
          // One press and release per notch; the press is the turn.
          e.type = HookEvent::Type::Wheel;
          e.wheelDelta = detail == 4 ? 120 : -120;
          wanted = down;
          break;
        default:
          wanted = false;  // horizontal wheel and unknown buttons
          break;
      }
    } else {
      wanted = false;
    }
    if (wanted) SessionAccess::deliver(session->owner, e);
  }
  XRecordFreeData(data);
}

}  // namespace

X11InputHooks::X11InputHooks(const char* displayName)
    : displayName_(displayName ? displayName : "") {}

X11InputHooks::~X11InputHooks() {
  stop();
}

bool X11InputHooks::available(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return false;
  int major = 0, minor = 0;
  const bool ok = XRecordQueryVersion(display, &major, &minor) != 0;
  XCloseDisplay(display);
  return ok;
}

bool X11InputHooks::start(std::function<void()> wake) {
  stop();
  const char* name = displayName_.empty() ? nullptr : displayName_.c_str();
  auto session = std::make_unique<Session>();
  session->owner = this;
  session->control = XOpenDisplay(name);
  session->data = XOpenDisplay(name);
  auto fail = [&session] {
    if (session->context) XRecordFreeContext(session->control, session->context);
    if (session->data) XCloseDisplay(session->data);
    if (session->control) XCloseDisplay(session->control);
    return false;
  };
  int major = 0, minor = 0;
  // Asked on both: the extension's record of each connection is made here,
  // not in the thread.
  if (!session->control || !session->data ||
      !XRecordQueryVersion(session->control, &major, &minor) ||
      !XRecordQueryVersion(session->data, &major, &minor)) {
    return fail();
  }
  session->virtualKeys = readVirtualKeys(session->control);
  XRecordRange* range = XRecordAllocRange();
  if (!range) return fail();
  range->device_events.first = KeyPress;
  range->device_events.last = ButtonRelease;  // no motion: the recorder needs none
  XRecordClientSpec clients = XRecordAllClients;
  session->context = XRecordCreateContext(session->control, 0, &clients, 1, &range, 1);
  XFree(range);
  if (!session->context) return fail();
  // The context must exist on the server before the other connection uses it.
  XSync(session->control, False);
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    wake_ = std::move(wake);
  }
  Session* s = session.get();
  // Enabling on the data connection blocks until the context is disabled;
  // a failure to enable ends the thread at once.
  s->running = true;
  s->reader = std::thread([s] {
    XRecordEnableContext(s->data, s->context, onRecorded, reinterpret_cast<XPointer>(s));
    s->running = false;
    std::lock_guard lock(s->mutex);
    s->ended = true;
    s->changed.notify_all();
  });
  bool started = false;
  {
    // Events sent before the server enabled the context would be missed.
    std::unique_lock lock(s->mutex);
    started = s->changed.wait_for(lock, std::chrono::seconds(5), [s] {
      return s->started || s->ended;
    }) && s->started;
  }
  session_ = std::move(session);
  if (!started) {
    stop();
    return false;
  }
  return true;
}

void X11InputHooks::stop() {
  if (!session_) return;
  Session& s = *session_;
  // The server sends what it intercepted so far and then the end of the
  // data, which makes the blocked enable return.
  if (s.running) {
    XRecordDisableContext(s.control, s.context);
    XSync(s.control, False);
  }
  if (s.reader.joinable()) s.reader.join();
  XRecordFreeContext(s.control, s.context);
  XSync(s.control, False);
  XCloseDisplay(s.data);
  XCloseDisplay(s.control);
  session_.reset();
  std::lock_guard lock(mutex_);
  wake_ = nullptr;
}

bool X11InputHooks::running() const {
  return session_ && session_->running;
}

std::vector<HookEvent> X11InputHooks::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(queue_, {});
}

void X11InputHooks::deliver(const HookEvent& event) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    const bool wasEmpty = queue_.empty();
    queue_.push_back(event);
    // One wake per batch: the owner takes everything waiting at once.
    if (wasEmpty) wake = wake_;
  }
  if (wake) wake();
}

}  // namespace quillon::platform
