#include "platform/x11/x11_keyboard_map.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace quillon::platform::x11 {
namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

}  // namespace

KeyboardMap::KeyboardMap(std::shared_ptr<X11Connection> connection,
                         std::function<void()> waitForReceiver)
    : x_(std::move(connection)), waitForReceiver_(std::move(waitForReceiver)) {
  Display* d = x_->display();
  int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  XkbQueryExtension(d, &opcode, &xkbEventBase_, &errorBase, &major, &minor);
  XkbSelectEvents(d, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                  XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
  refreshIfChanged();
  if (!desc_) return;
  // Only keycodes without any keysym: one that has one may sit under a real
  // key (a media key, say), which would stop working while typing runs.
  for (int kc = desc_->min_key_code; kc <= desc_->max_key_code; ++kc) {
    if (XkbKeyNumSyms(desc_, kc) == 0) spares_.push_back({static_cast<KeyCode>(kc)});
  }
}

KeyboardMap::~KeyboardMap() {
  restoreSpares();
  if (desc_) XkbFreeKeyboard(desc_, 0, True);
}

void KeyboardMap::refreshIfChanged() {
  Display* d = x_->display();
  // Reads what has come without flushing: the key events queued while a
  // text is typed go out together.
  while (XEventsQueued(d, QueuedAfterReading) > 0) {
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
  typing_.clear();
  stateKnown_ = false;
  changesState_.assign(256, false);
  level3Type_ = -1;
  if (!desc_) return;
  // Spares get four levels where the layout has a key for the third one and
  // the type that picks levels by Shift and it.
  level3Mask_ = XkbKeysymToModifiers(d, XK_ISO_Level3_Shift) & ~ShiftMask;
  for (int t = 0; level3Mask_ != 0 && t < desc_->map->num_types && level3Type_ < 0; ++t) {
    const XkbKeyTypeRec& type = desc_->map->types[t];
    if (type.num_levels != 4 || type.mods.mask != (ShiftMask | level3Mask_)) continue;
    int found = 0;
    for (int e = 0; e < type.map_count; ++e) {
      const XkbKTMapEntryRec& entry = type.map[e];
      if (!entry.active) continue;
      const int level =
          (entry.mods.mask & ShiftMask ? 1 : 0) | (entry.mods.mask & level3Mask_ ? 2 : 0);
      if (entry.level == level &&
          entry.mods.mask == ((level & 1 ? ShiftMask : 0) | (level & 2 ? level3Mask_ : 0)))
        ++found;
    }
    if (found == 3) level3Type_ = t;
  }
  for (int kc = desc_->min_key_code; kc <= desc_->max_key_code; ++kc) {
    bool changes = desc_->map->modmap && desc_->map->modmap[kc] != 0;
    const int count = XkbKeyNumSyms(desc_, kc);
    const KeySym* syms = XkbKeySymsPtr(desc_, kc);
    for (int i = 0; i < count && !changes; ++i) changes = IsModifierKey(syms[i]);
    changesState_[static_cast<std::size_t>(kc)] = changes;
  }
}

bool KeyboardMap::isSpare(KeyCode keycode) const {
  return std::any_of(spares_.begin(), spares_.end(),
                     [keycode](const Spare& s) { return s.keycode == keycode; });
}

unsigned KeyboardMap::currentCoreState() {
  refreshIfChanged();
  if (stateKnown_) return state_;
  XkbStateRec state{};
  if (XkbGetState(x_->display(), XkbUseCoreKbd, &state) != Success) return 0;
  state_ = XkbBuildCoreState(state.mods, state.group);
  stateKnown_ = true;
  return state_;
}

KeyCode KeyboardMap::keycodeTyping(KeySym keysym, unsigned coreState) {
  refreshIfChanged();
  if (!desc_ || keysym == NoSymbol) return 0;
  const unsigned long long key = (static_cast<unsigned long long>(keysym) << 16) | coreState;
  if (const auto it = typing_.find(key); it != typing_.end()) return it->second;
  KeyCode found = 0;
  for (int kc = desc_->min_key_code; kc <= desc_->max_key_code && !found; ++kc) {
    const auto code = static_cast<KeyCode>(kc);
    if (isSpare(code)) continue;
    KeySym typed = NoSymbol;
    unsigned consumed = 0;
    if (XkbTranslateKeyCode(desc_, code, coreState, &consumed, &typed) && typed == keysym) {
      found = code;
    }
  }
  typing_.emplace(key, found);
  return found;
}

std::vector<KeyCode> KeyboardMap::modifierKeysDown(unsigned mask) {
  std::vector<KeyCode> down;
  XModifierKeymap* modifiers = XGetModifierMapping(x_->display());
  if (!modifiers) return down;
  char keys[32] = {};
  XQueryKeymap(x_->display(), keys);
  for (int index = 0; index < 8; ++index) {
    if ((mask & (1u << index)) == 0) continue;
    for (int i = 0; i < modifiers->max_keypermod; ++i) {
      const KeyCode code = modifiers->modifiermap[index * modifiers->max_keypermod + i];
      if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) down.push_back(code);
    }
  }
  XFreeModifiermap(modifiers);
  return down;
}

KeyCode KeyboardMap::level3Key() {
  return keycodeWith(XK_ISO_Level3_Shift);
}

KeyboardMap::SpareKey KeyboardMap::spareKey(std::size_t spare, int level) const {
  const Spare& s = spares_[spare];
  return {s.keycode, (level & 1) != 0, (level & 2) != 0, s.fourLevels()};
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

KeyboardMap::SpareKey KeyboardMap::spareHolding(KeySym keysym) const {
  const auto it = placed_.find(keysym);
  if (it == placed_.end()) return {};
  return spareKey(it->second.first, it->second.second);
}

KeyboardMap::SpareKey KeyboardMap::spareFor(KeySym keysym, const std::vector<KeySym>& upcoming,
                                            const std::vector<KeyCode>& held, bool bothLevels) {
  if (keysym == NoSymbol) return {};
  if (const auto it = placed_.find(keysym); it != placed_.end()) {
    const Spare& s = spares_[it->second.first];
    if (!bothLevels || (s.levels[0] == keysym && s.levels[1] == keysym && !s.fourLevels())) {
      return spareKey(it->second.first, it->second.second);
    }
  }
  // Where each keysym is typed next; the keysym asked for comes first.
  std::map<KeySym, std::size_t> nextUse;
  for (std::size_t i = 0; i < upcoming.size(); ++i) nextUse.emplace(upcoming[i], i + 1);
  nextUse[keysym] = 0;
  const auto useOf = [&](KeySym s) {
    if (s == NoSymbol) return kNever;
    const auto it = nextUse.find(s);
    return it == nextUse.end() ? kNever - 1 : it->second;
  };
  const auto isHeld = [&](const Spare& s) {
    return std::find(held.begin(), held.end(), s.keycode) != held.end();
  };
  // A key (not a character) on a spare types the same whatever is held: it
  // keeps two levels.
  const auto holdsKey = [](const Spare& s) {
    return s.levels[0] != NoSymbol && s.levels[0] == s.levels[1];
  };

  // The places a keysym may go: spares the receiver has caught up with, the
  // empty ones first, then those whose keysym is needed last; of equals, the
  // first two levels (typed with fewer keys).
  struct Place {
    std::size_t spare;
    int level;
    std::size_t use;
  };
  const auto places = [&] {
    std::vector<Place> free;
    for (const int first : {0, 2}) {
      for (std::size_t i = 0; i < spares_.size(); ++i) {
        const Spare& s = spares_[i];
        if (s.dirty || isHeld(s)) continue;
        if (bothLevels) {
          if (first == 0) {
            std::size_t use = kNever;
            for (const KeySym sym : s.levels) use = std::min(use, useOf(sym));
            free.push_back({i, 0, use});
          }
        } else if (first < levels() && (first == 0 || !holdsKey(s))) {
          for (int level = first; level < first + 2; ++level) {
            free.push_back({i, level, useOf(s.levels[level])});
          }
        }
      }
    }
    std::stable_sort(free.begin(), free.end(),
                     [](const Place& a, const Place& b) { return a.use > b.use; });
    return free;
  };
  // The keysym asked for, then the upcoming ones no spare holds, each to
  // take the place whose keysym is needed later than it is.
  std::vector<KeySym> wanted{keysym};
  if (!bothLevels) {
    for (const KeySym s : upcoming) {
      if (wanted.size() >= spareCapacity()) break;
      if (s != NoSymbol && !placed_.contains(s) &&
          std::find(wanted.begin(), wanted.end(), s) == wanted.end()) {
        wanted.push_back(s);
      }
    }
  }
  const auto fitting = [&](const std::vector<Place>& free) {
    std::size_t n = 0;
    while (n < wanted.size() && n < free.size() && (n == 0 || free[n].use > useOf(wanted[n]))) {
      ++n;
    }
    return n;
  };
  std::vector<Place> free = places();
  const bool anyDirty =
      std::any_of(spares_.begin(), spares_.end(), [](const Spare& s) { return s.dirty; });
  // Spares typed with since the receiver last caught up are remapped only
  // once it has: it may still have to read those key events with the map
  // they were typed with. Waiting for it is worth it when few keysyms would
  // fit otherwise, as each change of the map costs every program a reload.
  if (anyDirty && fitting(free) * 2 < wanted.size()) {
    XSync(x_->display(), False);
    if (waitForReceiver_) waitForReceiver_();
    for (Spare& s : spares_) s.dirty = false;
    free = places();
  }
  if (free.empty()) return {};
  wanted.resize(fitting(free));

  std::vector<std::size_t> changed;
  SpareKey result;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const Place& place = free[i];
    Spare& s = spares_[place.spare];
    for (int level = 0; level < 4; ++level) {
      if (!bothLevels && level != place.level) continue;
      const auto old = placed_.find(s.levels[level]);
      if (old != placed_.end() && old->second.first == place.spare) placed_.erase(old);
      // A key keeps the keysym on its first two levels only: it types the
      // same with Shift and with whatever else is held.
      s.levels[level] = bothLevels && level >= 2 ? NoSymbol : wanted[i];
    }
    placed_[wanted[i]] = {place.spare, place.level};
    if (std::find(changed.begin(), changed.end(), place.spare) == changed.end()) {
      changed.push_back(place.spare);
    }
  }
  // A keysym evicted from one level may still sit on another.
  for (std::size_t i = 0; i < spares_.size(); ++i) {
    for (int level = 0; level < 4; ++level) {
      const KeySym s = spares_[i].levels[level];
      if (s != NoSymbol && !placed_.contains(s)) placed_[s] = {i, level};
    }
  }
  if (!wanted.empty()) result = spareKey(free[0].spare, free[0].level);
  writeSpares(changed);
  return result;
}

void KeyboardMap::writeSpares(const std::vector<std::size_t>& changed) {
  if (changed.empty()) return;
  refreshIfChanged();
  if (!desc_) return;
  int first = desc_->max_key_code, last = desc_->min_key_code;
  for (const std::size_t index : changed) {
    const Spare& s = spares_[index];
    const int kc = s.keycode;
    first = std::min(first, kc);
    last = std::max(last, kc);
    if (s.empty()) {
      XkbChangeTypesOfKey(desc_, kc, 0, XkbGroup1Mask, nullptr, nullptr);
      continue;
    }
    // The canonical two-level type: Shift picks the second level, Lock and
    // every other modifier leave it alone; the four-level one adds the third
    // level's modifier.
    const bool four = s.fourLevels();
    int type = four ? level3Type_ : XkbTwoLevelIndex;
    XkbChangeTypesOfKey(desc_, kc, 1, XkbGroup1Mask, &type, nullptr);
    KeySym* syms = XkbKeySymsPtr(desc_, kc);
    for (int level = 0; level < (four ? 4 : 2); ++level) syms[level] = s.levels[level];
  }
  // One request for all of them: each change makes every program on the
  // desktop reload its keyboard map. The keys between the spares are sent
  // as the server has them.
  XkbMapChangesRec changes{};
  changes.changed = XkbKeySymsMask;
  changes.first_key_sym = static_cast<KeyCode>(first);
  changes.num_key_syms = static_cast<unsigned char>(last - first + 1);
  XkbChangeMap(x_->display(), desc_, &changes);
  XFlush(x_->display());
  stale_ = true;
}

void KeyboardMap::used(KeyCode keycode, bool keepsState) {
  if (!keepsState && keycode < changesState_.size() && changesState_[keycode]) stateKnown_ = false;
  for (Spare& s : spares_) {
    if (s.keycode == keycode) s.dirty = true;
  }
}

void KeyboardMap::restoreSpares(const std::vector<KeyCode>& held) {
  std::vector<std::size_t> mapped;
  bool anyDirty = false;
  for (std::size_t i = 0; i < spares_.size(); ++i) {
    const Spare& s = spares_[i];
    if (s.empty()) continue;
    if (std::find(held.begin(), held.end(), s.keycode) != held.end()) continue;
    mapped.push_back(i);
    anyDirty = anyDirty || s.dirty;
  }
  if (mapped.empty()) return;
  if (anyDirty) {
    XSync(x_->display(), False);
    if (waitForReceiver_) waitForReceiver_();
    for (Spare& s : spares_) s.dirty = false;
  }
  for (const std::size_t i : mapped) {
    for (KeySym& s : spares_[i].levels) {
      placed_.erase(s);
      s = NoSymbol;
    }
  }
  writeSpares(mapped);
  XSync(x_->display(), False);
}

}  // namespace quillon::platform::x11
