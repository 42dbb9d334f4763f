#include "platform/posix/posix_system.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "platform/posix/logind_power.h"

extern char** environ;

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<passwd> userEntry(std::string& buffer) {
  passwd entry{};
  passwd* found = nullptr;
  buffer.resize(16384);
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return std::nullopt;
  }
  return entry;
}

std::string homeFolder() {
  std::string home = env("HOME");
  if (home.empty()) {
    std::string buffer;
    if (auto entry = userEntry(buffer); entry && entry->pw_dir) home = entry->pw_dir;
  }
  return withoutTrailingSlash(home);
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid by the convention), else the default under the home folder.
std::string baseFolder(const char* variable, const char* underHome) {
  const std::string value = env(variable);
  if (!value.empty() && value.front() == '/') return withoutTrailingSlash(value);
  return homeFolder() + "/" + underHome;
}

std::string hostName() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return "";
  return buffer;
}

// The value of `key` in user-dirs.dirs: KEY="$HOME/sub" or KEY="/absolute",
// shell-quoted. Empty when absent or not of those forms.
std::string userDir(std::string_view key) {
  std::ifstream file(baseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  std::string line;
  std::string found;
  while (std::getline(file, line)) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.substr(0, key.size()) != key) continue;
    rest.remove_prefix(key.size());
    if (rest.substr(0, 2) != "=\"") continue;
    rest.remove_prefix(2);
    std::string value;
    bool closed = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size()) {
        value += rest[++i];
      } else if (rest[i] == '"') {
        closed = true;
        break;
      } else {
        value += rest[i];
      }
    }
    if (!closed) continue;
    for (std::string_view prefix : {"$HOME", "${HOME}"}) {
      if (value.rfind(prefix, 0) == 0 &&
          (value.size() == prefix.size() || value[prefix.size()] == '/')) {
        value = homeFolder() + value.substr(prefix.size());
        break;
      }
    }
    // The last assignment wins, as when the shell reads the file.
    if (!value.empty() && value.front() == '/') found = withoutTrailingSlash(value);
  }
  return found;
}

std::string userFolder(std::string_view key, const char* fallback) {
  std::string folder = userDir(key);
  return folder.empty() ? homeFolder() + "/" + fallback : folder;
}

}  // namespace

std::string PosixSystem::userName() {
  std::string buffer;
  if (auto entry = userEntry(buffer); entry && entry->pw_name && *entry->pw_name) {
    return entry->pw_name;
  }
  return env("USER");
}

std::string PosixSystem::computerName() {
  const std::string host = hostName();
  return host.substr(0, host.find('.'));
}

std::string PosixSystem::domainName() {
  const std::string host = hostName();
  const size_t dot = host.find('.');
  return dot == std::string::npos ? "" : host.substr(dot + 1);
}

std::string PosixSystem::tempFolder() {
  std::error_code ec;
  const std::string tmpdir = env("TMPDIR");
  if (!tmpdir.empty() && fs::is_directory(tmpdir, ec)) {
    const fs::path real = fs::canonical(tmpdir, ec);
    if (!ec) return withoutTrailingSlash(real.string());
  }
  const fs::path real = fs::canonical("/tmp", ec);
  return ec ? "/tmp" : real.string();
}

std::string PosixSystem::programFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.parent_path().string();
}

std::string PosixSystem::specialFolder(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::Desktop:
      return userFolder("XDG_DESKTOP_DIR", "Desktop");
    case SpecialFolder::Documents:
      return userFolder("XDG_DOCUMENTS_DIR", "Documents");
    case SpecialFolder::CommonDocuments:
      return baseFolder("XDG_DATA_HOME", ".local/share");
    case SpecialFolder::AppData:
      return baseFolder("XDG_CONFIG_HOME", ".config");
  }
  return "";
}

std::vector<std::pair<std::string, std::string>> PosixSystem::environment() {
  std::vector<std::pair<std::string, std::string>> out;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
      out.emplace_back(std::string(text), "");
    } else {
      out.emplace_back(std::string(text.substr(0, eq)), std::string(text.substr(eq + 1)));
    }
  }
  return out;
}

bool PosixSystem::requestPower(PowerAction action) {
  return requestPowerFromLogind(action);
}

}  // namespace quillon::platform
