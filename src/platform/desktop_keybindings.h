#pragma once
// The desktop's own custom keyboard shortcuts: a key that starts a command
// whether or not this program runs (the shell shortcut's hot key).
#include <string>

namespace quillon::platform {

struct Keybinding {
  std::string id;           // stable per shortcut: binding it again replaces it
  std::string name;         // shown in the desktop's keyboard settings, UTF-8
  std::string command;      // a command line, words quoted for a POSIX shell
  std::string accelerator;  // "<Control><Alt>F9"
};

class DesktopKeybindings {
 public:
  virtual ~DesktopKeybindings() = default;
  // Whether this desktop keeps custom shortcuts that can be added to.
  virtual bool available() = 0;
  // Adds the binding, or replaces the one with its id; false on failure.
  virtual bool bind(const Keybinding& binding) = 0;
};

}  // namespace quillon::platform
