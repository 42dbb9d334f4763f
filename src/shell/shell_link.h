#pragma once
// Shell shortcuts of a macro file as freedesktop desktop entries: the
// launcher entry that opens the file with the program, named and placed as
// the shortcut dialog chose.
#include <optional>
#include <string>
#include <string_view>

#include "model/shortcut_text.h"
#include "platform/desktop_keybindings.h"

namespace quillon::shell {

struct ShellLink {
  enum class Show { Normal, Minimised, Maximised };
  std::string target;         // the macro file (native path)
  std::string program;        // what opens it: the program's own executable
  std::string name;           // the entry's Name, UTF-8
  std::string description;    // Comment
  std::string workingFolder;  // Path
  std::string arguments;      // before the target, already in Exec form
  model::Shortcut hotKey;     // kept as the entry's hot key text
  Show show = Show::Normal;
  std::string icon;

  // Fills the description (file name without folder and extension) and the
  // working folder (the target's folder), each only while empty.
  void setTarget(std::string path);
};

// One argument quoted for an Exec line, before the value escaping of the
// file: inside double quotes, with ", `, $ and \ escaped; "%" doubled.
std::string execArgument(std::string_view argument);

// The desktop entry's text.
std::string desktopEntry(const ShellLink& link);

// Writes the entry to `file` (mode 0755, as launchers on a desktop want);
// an error text on failure.
std::optional<std::string> writeShellLink(const ShellLink& link, const std::string& file);

}  // namespace quillon::shell

namespace quillon::shell {

// Where the shortcut dialog puts a shortcut, in the order of its list.
enum class LinkPlace { ProgramGroup, Desktop, StartMenu, Startup };

// The folder of a place, given the user's desktop folder, data home
// ($XDG_DATA_HOME) and configuration home ($XDG_CONFIG_HOME). The program
// group is a folder of the menu's applications; nothing here creates it.
std::string linkFolder(LinkPlace place, const std::string& desktop, const std::string& dataHome,
                       const std::string& configHome);

}  // namespace quillon::shell

namespace quillon::shell {

// The desktop's accelerator notation ("<Shift><Control><Alt>F9"); none for
// a key without a name there that holds on every keyboard layout.
std::optional<std::string> desktopAccelerator(const model::Shortcut& key);

// The entry's hot key as a desktop keybinding: the program on the target,
// under an id made from the entry file, so creating the entry again
// replaces its binding. Needs a key with an accelerator.
std::optional<platform::Keybinding> linkKeybinding(const ShellLink& link,
                                                   const std::string& entryFile);

enum class HotKeyRegistration { NoKey, Registered, NotRegistered };

// Binds the link's hot key where the desktop keeps custom shortcuts; the key
// stays recorded in the entry either way.
HotKeyRegistration registerLinkHotKey(const ShellLink& link, const std::string& entryFile,
                                      platform::DesktopKeybindings* keybindings);

}  // namespace quillon::shell
