#pragma once
// Which keycode types a keysym: the server's current keyboard map, and the
// spare keycodes (those no key of the layout uses: they carry no keysym),
// two keysyms each, or four where the layout has a third-level key, for
// keysyms no key produces.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace quillon::platform::x11 {

class KeyboardMap {
 public:
  // `waitForReceiver` returns once the program that receives the keys has
  // handled every key event sent so far (it has read the keyboard map they
  // were typed with); a spare keycode used since is remapped only after it.
  KeyboardMap(std::shared_ptr<X11Connection> connection, std::function<void()> waitForReceiver);
  ~KeyboardMap();  // restores the spare keycodes
  KeyboardMap(const KeyboardMap&) = delete;
  KeyboardMap& operator=(const KeyboardMap&) = delete;

  // A keycode of the layout whose key types `keysym` with the modifiers and
  // group of `coreState` (as XkbBuildCoreState makes it); 0 for none.
  KeyCode keycodeTyping(KeySym keysym, unsigned coreState);

  // The keycodes that hold one of the real modifiers of `mask` down now.
  std::vector<KeyCode> modifierKeysDown(unsigned mask);

  // The real modifier that picks the third level, and a key of the layout
  // that sets it; 0 when spares have two levels only.
  unsigned level3Mask() const { return level3Type_ >= 0 ? level3Mask_ : 0; }
  KeyCode level3Key();

  // A keycode of the layout that has `keysym` on it, preferably on its first
  // level; 0 for none.
  KeyCode keycodeWith(KeySym keysym);

  // Where a spare keycode holds a keysym: its second (and fourth) level is
  // typed with Shift down, its first with Shift up; its third and fourth
  // with the third-level modifier, which matters only on a key that has
  // four (`fourLevels`).
  struct SpareKey {
    KeyCode keycode = 0;
    bool shifted = false;
    bool level3 = false;
    bool fourLevels = false;
  };

  // The spare key holding `keysym` now; keycode 0 when none does.
  SpareKey spareHolding(KeySym keysym) const;

  // A spare key typing `keysym`, mapping it when no spare holds it. The
  // keysyms of `upcoming` (those to be typed next, in order) are mapped with
  // it, as many as fit, in one change of the map. `held` are keycodes down
  // now, which keep their keysyms. `bothLevels` puts the keysym on both
  // levels (a key, not a character: it must type the same with Shift).
  // Keycode 0 when no spare can take it.
  SpareKey spareFor(KeySym keysym, const std::vector<KeySym>& upcoming,
                    const std::vector<KeyCode>& held, bool bothLevels = false);

  // Tells the map that a key event used `keycode` now; `keepsState` when the
  // event is one of a pair that leaves the modifiers as they stood (Shift
  // pressed and let go around a key).
  void used(KeyCode keycode, bool keepsState = false);

  // Gives every spare keycode but the `held` ones its empty mapping back,
  // once the receiver has caught up with the keys typed on them.
  void restoreSpares(const std::vector<KeyCode>& held = {});

  // How many keysyms the spare keycodes hold at most.
  std::size_t spareCapacity() const { return spares_.size() * static_cast<std::size_t>(levels()); }

  // The server's modifiers and group now, for keycodeTyping(). Kept between
  // calls until a key that may change them is pressed or released.
  unsigned currentCoreState();

  // Forgets what was kept of the server's state (other programs and the
  // person's keyboard change it too).
  void forgetState() { stateKnown_ = false; }

 private:
  void refreshIfChanged();
  bool isSpare(KeyCode keycode) const;
  int levels() const { return level3Type_ >= 0 ? 4 : 2; }
  SpareKey spareKey(std::size_t spare, int level) const;
  // Writes the keysyms of the spares in `changed` into the server's map with
  // one request.
  void writeSpares(const std::vector<std::size_t>& changed);

  std::shared_ptr<X11Connection> x_;
  std::function<void()> waitForReceiver_;
  int xkbEventBase_ = 0;
  XkbDescPtr desc_ = nullptr;
  bool stale_ = true;
  // Keycodes whose events may change the modifiers or the group.
  std::vector<bool> changesState_;
  unsigned state_ = 0;
  bool stateKnown_ = false;
  // keycodeTyping() by keysym and state, for the map as it stands.
  std::unordered_map<unsigned long long, KeyCode> typing_;
  // The layout's four-level type (Shift and a third-level modifier), its
  // index in the map, or -1 for none.
  int level3Type_ = -1;
  unsigned level3Mask_ = 0;

  struct Spare {
    KeyCode keycode = 0;
    KeySym levels[4] = {NoSymbol, NoSymbol, NoSymbol, NoSymbol};
    // Used by a key event the receiver may not have handled yet.
    bool dirty = false;
    bool empty() const {
      return std::all_of(std::begin(levels), std::end(levels),
                         [](KeySym sym) { return sym == NoSymbol; });
    }
    // Whether it uses the third and fourth levels.
    bool fourLevels() const { return levels[2] != NoSymbol || levels[3] != NoSymbol; }
  };
  std::vector<Spare> spares_;
  // Where each keysym on a spare is: the spare's index, and its level.
  std::map<KeySym, std::pair<std::size_t, int>> placed_;
};

}  // namespace quillon::platform::x11
