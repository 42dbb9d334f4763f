#pragma once
// Win32 virtual-key codes as X keysyms, for a Japanese keyboard.
#include <X11/X.h>

#include <optional>

namespace quillon::platform::x11 {

// What a virtual key stands for.
//
// A key with a character of its own (digits, punctuation, keypad) has
// `character` set: on a Japanese keyboard it types `plain`, or `shifted` with
// Shift held, whatever the server's layout says. Other keys (letters,
// navigation, function keys, modifiers) are simply that key of the server's
// layout; the server applies Shift and Caps Lock to them.
struct VirtualKeySyms {
  KeySym plain = NoSymbol;
  KeySym shifted = NoSymbol;
  bool character = false;
  // Used when the layout has no key for `plain` (a right-hand modifier falls
  // back to the left one); NoSymbol for none.
  KeySym fallback = NoSymbol;
};

// nullopt for codes that are no key (mouse buttons, 0xFF, unassigned codes).
// `extended` picks the right-hand modifier and the keypad Enter.
std::optional<VirtualKeySyms> keysymsForVirtualKey(int virtualKey, bool extended);

// The other way, for keys the user pressed: the virtual key of a key whose
// unshifted keysym is `keysym`, as a Windows hook reports it (left and
// right modifiers apart); nullopt for keysyms no virtual key stands for.
std::optional<int> virtualKeyForKeysym(KeySym keysym);

// The keysym of a Unicode character: Latin-1 keysyms for printable Latin-1,
// 0x01000000 + code point otherwise; NoSymbol for control characters,
// surrogates and values beyond Unicode.
KeySym keysymForCharacter(char32_t character);

}  // namespace quillon::platform::x11
