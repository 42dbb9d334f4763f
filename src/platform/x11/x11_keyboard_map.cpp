#include "platform/x11/x11_keyboard_map.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace quillon::platform::x11 {
namespace {

// Programs read a changed keyboard map some time after the key event that
// follows the change; a spare keycode keeps its keysym at least this long
// after its last key event before it is remapped or restored.
constexpr std::chrono::milliseconds kSettleTime{100};

// Each change of the keyboard map costs every program (the window manager
// above all) a reload of its map; a small pool bounds what giving the spares
// back costs, and a new character needs a change whatever the pool's size.
constexpr std::size_t kMaxSpares = 8;

}  // namespace

KeyboardMap::KeyboardMap(std::shared_ptr<X11Connection> connection) : x_(std::move(connection)) {
  Display* d = x_->display();
  int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  XkbQueryExtension(d, &opcode, &xkbEventBase_, &errorBase, &major, &minor);
  XkbSelectEvents(d, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                  XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
  refreshIfChanged();
  if (!desc_) return;
  // From the top: high keycodes are the least likely to sit under a real key.
  for (int kc = desc_->max_key_code; kc >= desc_->min_key_code && spares_.size() < kMaxSpares;
       --kc) {
    if (XkbKeyNumSyms(desc_, kc) == 0) spares_.push_back({static_cast<KeyCode>(kc)});
  }
}

KeyboardMap::~KeyboardMap() {
  restoreSpares();
  if (desc_) XkbFreeKeyboard(desc_, 0, True);
}

void KeyboardMap::refreshIfChanged() {
  Display* d = x_->display();
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      stale_ = true;
    } else if (event.type == xkbEventBase_) {
      stale_ = true;
    }
  }
  if (!stale_) return;
  if (desc_) XkbFreeKeyboard(desc_, 0, True);
  desc_ = XkbGetMap(d, XkbAllClientInfoMask, XkbUseCoreKbd);
  stale_ = desc_ == nullptr;
}

bool KeyboardMap::isSpare(KeyCode keycode) const {
  return std::any_of(spares_.begin(), spares_.end(),
                     [keycode](const Spare& s) { return s.keycode == keycode; });
}

unsigned KeyboardMap::currentCoreState() {
  XkbStateRec state{};
  if (XkbGetState(x_->display(), XkbUseCoreKbd, &state) != Success) return 0;
  return XkbBuildCoreState(state.mods, state.group);
}

KeyCode KeyboardMap::keycodeTyping(KeySym keysym, unsigned coreState) {
  refreshIfChanged();
  if (!desc_ || keysym == NoSymbol) return 0;
  for (int kc = desc_->min_key_code; kc <= desc_->max_key_code; ++kc) {
    const auto code = static_cast<KeyCode>(kc);
    if (isSpare(code)) continue;
    KeySym typed = NoSymbol;
    unsigned consumed = 0;
    if (XkbTranslateKeyCode(desc_, code, coreState, &consumed, &typed) && typed == keysym) {
      return code;
    }
  }
  return 0;
}

std::vector<KeyCode> KeyboardMap::shiftKeysDown() {
  std::vector<KeyCode> down;
  XModifierKeymap* modifiers = XGetModifierMapping(x_->display());
  if (!modifiers) return down;
  char keys[32] = {};
  XQueryKeymap(x_->display(), keys);
  for (int i = 0; i < modifiers->max_keypermod; ++i) {
    const KeyCode code = modifiers->modifiermap[ShiftMapIndex * modifiers->max_keypermod + i];
    if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) down.push_back(code);
  }
  XFreeModifiermap(modifiers);
  return down;
}

KeyCode KeyboardMap::keycodeWith(KeySym keysym) {
  refreshIfChanged();
  if (!desc_ || keysym == NoSymbol) return 0;
  KeyCode anyLevel = 0;
  for (int kc = desc_->min_key_code; kc <= desc_->max_key_code; ++kc) {
    const auto code = static_cast<KeyCode>(kc);
    if (isSpare(code)) continue;
    const int groups = XkbKeyNumGroups(desc_, kc);
    for (int group = 0; group < groups; ++group) {
      const int levels = XkbKeyGroupWidth(desc_, kc, group);
      for (int level = 0; level < levels; ++level) {
        if (XkbKeySymEntry(desc_, kc, level, group) != keysym) continue;
        if (group == 0 && level == 0) return code;
        if (!anyLevel) anyLevel = code;
      }
    }
  }
  return anyLevel;
}

KeyCode KeyboardMap::spareFor(KeySym keysym, const std::vector<KeyCode>& held) {
  for (const Spare& s : spares_) {
    if (s.keysym == keysym) return s.keycode;
  }
  Spare* oldest = nullptr;
  for (Spare& s : spares_) {
    if (std::find(held.begin(), held.end(), s.keycode) != held.end()) continue;
    if (!oldest || s.lastUse < oldest->lastUse) oldest = &s;
  }
  if (!oldest) return 0;
  const auto since = std::chrono::steady_clock::now() - oldest->lastUse;
  if (oldest->keysym != NoSymbol && since < kSettleTime) {
    std::this_thread::sleep_for(kSettleTime - since);
  }
  KeySym syms[2] = {keysym, keysym};
  XChangeKeyboardMapping(x_->display(), oldest->keycode, 2, syms, 1);
  XSync(x_->display(), False);
  oldest->keysym = keysym;
  stale_ = true;
  return oldest->keycode;
}

void KeyboardMap::used(KeyCode keycode) {
  for (Spare& s : spares_) {
    if (s.keycode == keycode) s.lastUse = std::chrono::steady_clock::now();
  }
}

void KeyboardMap::restoreSpares() {
  auto lastUse = std::chrono::steady_clock::time_point{};
  bool anyMapped = false;
  for (const Spare& s : spares_) {
    if (s.keysym == NoSymbol) continue;
    anyMapped = true;
    lastUse = std::max(lastUse, s.lastUse);
  }
  if (!anyMapped) return;
  const auto since = std::chrono::steady_clock::now() - lastUse;
  if (since < kSettleTime) std::this_thread::sleep_for(kSettleTime - since);

  // Every change makes each program (the window manager too) reload its
  // keyboard map, so each run of neighbouring spares is restored in one.
  std::vector<Spare> sorted = spares_;
  std::sort(sorted.begin(), sorted.end(),
            [](const Spare& a, const Spare& b) { return a.keycode < b.keycode; });
  std::size_t first = 0;
  while (first < sorted.size()) {
    std::size_t last = first;
    bool mapped = sorted[first].keysym != NoSymbol;
    while (last + 1 < sorted.size() && sorted[last + 1].keycode == sorted[last].keycode + 1) {
      ++last;
      mapped = mapped || sorted[last].keysym != NoSymbol;
    }
    if (mapped) {
      const int count = sorted[last].keycode - sorted[first].keycode + 1;
      std::vector<KeySym> none(static_cast<std::size_t>(count) * 2, NoSymbol);
      XChangeKeyboardMapping(x_->display(), sorted[first].keycode, 2, none.data(), count);
    }
    first = last + 1;
  }
  for (Spare& s : spares_) s.keysym = NoSymbol;
  XSync(x_->display(), False);
  stale_ = true;
}

}  // namespace quillon::platform::x11
