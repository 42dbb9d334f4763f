#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quillon::model {

// A keyboard shortcut: modifiers plus a Win32 virtual-key code.
struct Shortcut {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  int key = 0;  // Win32 virtual-key code, 0 = none

  bool none() const { return key == 0; }
  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// The stored text form: "Shift+", "Ctrl+", "Alt+" in that order, then the key
// name ("Ctrl+Alt+F5", "Num +"). A shortcut without a named key gives "".
std::string shortcutToText(Shortcut shortcut);

// Reads the text form back. Modifier and key names are compared without regard
// to case, modifiers in any order. nullopt when the text names no key
// (including the empty text, which stands for "no shortcut").
std::optional<Shortcut> textToShortcut(std::string_view text);

}  // namespace quillon::model
