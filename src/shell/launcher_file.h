#pragma once
// The tray launcher's menu file "Launch.txt": one line per entry, CP932,
// CR LF, depth-first, each line as many TABs as the entry's depth followed
// by its text. The text is the display name, optionally ";" and the path of
// a macro file.
#include <string>
#include <string_view>
#include <vector>

namespace quillon::shell {

struct LauncherEntry {
  std::string text;  // as stored: name, or name;path
  std::vector<LauncherEntry> children;  // not empty: a submenu
};

// The entry text cut at every ";" (empty fields count; the empty text is one
// empty field).
std::vector<std::string> splitLauncherText(std::string_view text);
// Field 1 and, when present, field 2.
std::string launcherCaption(std::string_view text);
std::string launcherPath(std::string_view text);

// Reads the file's lines (CR LF or LF). A line more than one level deeper
// than the one before it nests under the entry before it; an indented first
// line, with nothing to nest under, is a top-level entry.
std::vector<LauncherEntry> parseLauncherFile(std::string_view bytes);
// The shape the editor writes; an empty tree gives an empty file.
std::string writeLauncherFile(const std::vector<LauncherEntry>& entries);

}  // namespace quillon::shell
