#include "platform/posix/gsettings_keybindings.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/command_output.h"

namespace quillon::platform {
namespace {

constexpr const char* kPlugin = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kEntry = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* kBase = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

// gsettings with `arguments`: its standard output when it exits with 0.
// Bounded, since the shortcut dialog waits for it on the GUI thread.
std::optional<std::string> gsettings(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"gsettings"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  CommandOutput ran = runAndRead(words, std::chrono::seconds(5));
  if (!ran.exited0) return std::nullopt;
  return std::move(ran.output);
}

bool listed(const std::string& lines, const std::string& name) {
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    if (line == name) return true;
  }
  return false;
}

// A string for gsettings' GVariant text: single quotes, \ and ' escaped.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out + "'";
}

}  // namespace

std::vector<std::string> gvariantStrings(const std::string& printed) {
  std::vector<std::string> strings;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const char quote = printed[i];
    if (quote != '\'' && quote != '"') continue;
    std::string s;
    for (++i; i < printed.size() && printed[i] != quote; ++i) {
      if (printed[i] == '\\' && i + 1 < printed.size()) ++i;
      s.push_back(printed[i]);
    }
    strings.push_back(s);
  }
  return strings;
}

bool GsettingsKeybindings::available() {
  const auto schemas = gsettings({"list-schemas"});
  const auto relocatable = gsettings({"list-relocatable-schemas"});
  return schemas && relocatable && listed(*schemas, kPlugin) && listed(*relocatable, kEntry);
}

bool GsettingsKeybindings::bind(const Keybinding& binding) {
  const std::string path = kBase + binding.id + "/";
  const std::string entry = std::string(kEntry) + ":" + path;
  for (const auto& [key, value] :
       {std::pair{"name", binding.name}, std::pair{"command", binding.command},
        std::pair{"binding", binding.accelerator}}) {
    if (!gsettings({"set", entry, key, quoted(value)})) return false;
  }
  const auto printed = gsettings({"get", kPlugin, "custom-keybindings"});
  if (!printed) return false;
  std::vector<std::string> paths = gvariantStrings(*printed);
  if (std::find(paths.begin(), paths.end(), path) != paths.end()) return true;
  paths.push_back(path);
  std::string list = "[";
  for (std::size_t i = 0; i < paths.size(); ++i) list += (i ? ", " : "") + quoted(paths[i]);
  list += "]";
  return gsettings({"set", kPlugin, "custom-keybindings", list}).has_value();
}

}  // namespace quillon::platform
