#pragma once
// Which keycode types a keysym: the server's current keyboard map, and a pool
// of spare keycodes (no key of the layout uses them) that are mapped to
// keysyms no key produces.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace quillon::platform::x11 {

class KeyboardMap {
 public:
  explicit KeyboardMap(std::shared_ptr<X11Connection> connection);
  ~KeyboardMap();  // restores the spare keycodes
  KeyboardMap(const KeyboardMap&) = delete;
  KeyboardMap& operator=(const KeyboardMap&) = delete;

  // A keycode whose key types `keysym` with the modifiers and group of
  // `coreState` (as XkbBuildCoreState makes it); 0 for none.
  KeyCode keycodeTyping(KeySym keysym, unsigned coreState);

  // The keycodes that hold a Shift modifier down now.
  std::vector<KeyCode> shiftKeysDown();

  // A keycode that has `keysym` on it, preferably on its first level; 0 for
  // none.
  KeyCode keycodeWith(KeySym keysym);

  // A spare keycode mapped to `keysym` on every level; 0 when the layout has
  // no spare keycode left. `held` are keycodes that must not be remapped.
  KeyCode spareFor(KeySym keysym, const std::vector<KeyCode>& held);

  // Tells the pool that a key event used `keycode` now.
  void used(KeyCode keycode);

  // Gives every spare keycode in use its empty mapping back.
  void restoreSpares();

  // The server's modifiers and group now, for keycodeTyping().
  unsigned currentCoreState();

 private:
  void refreshIfChanged();
  bool isSpare(KeyCode keycode) const;

  std::shared_ptr<X11Connection> x_;
  int xkbEventBase_ = 0;
  XkbDescPtr desc_ = nullptr;
  bool stale_ = true;

  struct Spare {
    KeyCode keycode = 0;
    KeySym keysym = NoSymbol;
    std::chrono::steady_clock::time_point lastUse{};
  };
  std::vector<Spare> spares_;
};

}  // namespace quillon::platform::x11
