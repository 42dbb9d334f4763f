#include "platform/posix/gsettings_keybindings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace quillon::platform {
namespace {

constexpr const char* kPlugin = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kEntry = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* kBase = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

// gsettings with `arguments`: its standard output when it exits with 0.
std::optional<std::string> gsettings(const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words{"gsettings"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "gsettings", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
      if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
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
