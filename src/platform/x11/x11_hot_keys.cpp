#include "platform/x11/x11_hot_keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/x11/virtual_keys.h"

namespace quillon::platform::x11 {
namespace {

constexpr unsigned kShortcutModifiers = ShiftMask | ControlMask | Mod1Mask;

// The modifier mask that holds a keysym's key (Num Lock, Scroll Lock); 0
// when no modifier has it.
unsigned maskOf(Display* display, KeySym keysym) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (!map) return 0;
  unsigned mask = 0;
  for (int m = 0; m < 8 && mask == 0; ++m) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (map->modifiermap[m * map->max_keypermod + k] == code) {
        mask = 1u << m;
        break;
      }
    }
  }
  XFreeModifiermap(map);
  return mask;
}

}  // namespace

std::unique_ptr<X11HotKeys> X11HotKeys::open(const char* displayName) {
  auto connection = X11Connection::open(displayName);
  if (!connection) return nullptr;
  return std::unique_ptr<X11HotKeys>(new X11HotKeys(std::move(connection)));
}

X11HotKeys::X11HotKeys(std::shared_ptr<X11Connection> connection) : x_(std::move(connection)) {
  // Key repeat would otherwise turn one held key into a stream of presses
  // and releases; with it detectable only presses repeat.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(x_->display(), True, &supported);
}

X11HotKeys::~X11HotKeys() {
  const auto locks = lockCombinations();
  for (const auto& [slot, grab] : slots_) ungrab(grab, locks);
  XSync(x_->display(), False);
}

std::vector<unsigned> X11HotKeys::lockCombinations() const {
  const unsigned masks[] = {LockMask, maskOf(x_->display(), XK_Num_Lock),
                            maskOf(x_->display(), XK_Scroll_Lock)};
  std::vector<unsigned> combinations{0};
  for (unsigned mask : masks) {
    // Lock keys mapped onto a shortcut modifier cannot be told apart.
    if (mask == 0 || (mask & kShortcutModifiers)) continue;
    const size_t n = combinations.size();
    bool known = false;
    for (size_t i = 0; i < n; ++i) known = known || combinations[i] == mask;
    if (known) continue;
    for (size_t i = 0; i < n; ++i) combinations.push_back(combinations[i] | mask);
  }
  return combinations;
}

void X11HotKeys::ungrab(const Grab& grab, const std::vector<unsigned>& locks) {
  for (unsigned lock : locks) {
    XUngrabKey(x_->display(), grab.keycode, grab.modifiers | lock, x_->root());
  }
}

HotKeyResult X11HotKeys::registerKey(int slot, HotKey key) {
  unregisterKey(slot);
  const auto syms = keysymsForVirtualKey(key.virtualKey, false);
  if (!syms) return HotKeyResult::NoSuchKey;
  KeyCode code = XKeysymToKeycode(x_->display(), syms->plain);
  if (code == 0 && syms->fallback != NoSymbol) code = XKeysymToKeycode(x_->display(), syms->fallback);
  if (code == 0) return HotKeyResult::NoSuchKey;
  Grab grab{code, (key.shift ? ShiftMask : 0u) | (key.ctrl ? ControlMask : 0u) |
                      (key.alt ? Mod1Mask : 0u)};
  const auto locks = lockCombinations();
  ErrorTrap trap(*x_);
  for (unsigned lock : locks) {
    XGrabKey(x_->display(), code, grab.modifiers | lock, x_->root(), False, GrabModeAsync,
             GrabModeAsync);
  }
  if (trap.failed()) {
    // Another client holds at least one of the combinations: take none, so
    // that the key does not work only with some locks on.
    ungrab(grab, locks);
    XSync(x_->display(), False);
    return HotKeyResult::Taken;
  }
  slots_[slot] = grab;
  return HotKeyResult::Registered;
}

void X11HotKeys::unregisterKey(int slot) {
  const auto it = slots_.find(slot);
  if (it == slots_.end()) return;
  ungrab(it->second, lockCombinations());
  XSync(x_->display(), False);
  slots_.erase(it);
}

int X11HotKeys::fd() const { return ConnectionNumber(x_->display()); }

void X11HotKeys::dispatch() {
  Display* display = x_->display();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != KeyPress) continue;
    const unsigned modifiers = event.xkey.state & kShortcutModifiers;
    for (const auto& [slot, grab] : slots_) {
      if (grab.keycode == event.xkey.keycode && grab.modifiers == modifiers) {
        if (handler_) handler_(slot);
        break;
      }
    }
  }
}

}  // namespace quillon::platform::x11
