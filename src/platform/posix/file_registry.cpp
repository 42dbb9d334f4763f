#include "platform/posix/file_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/posix/registry_hive.h"

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& shellFoldersPath() {
  static const std::vector<std::string> path =
      splitKeyPath("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
  return path;
}

// True when `prefix` names the same keys as the start of `path`.
bool startsWithPath(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  if (prefix.size() > path.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!sameName(path[i], prefix[i])) return false;
  }
  return true;
}

std::string systemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

struct LoadedHive {
  HiveKey root;
  std::optional<std::string> error;  // the file exists but cannot be read
};

LoadedHive loadHive(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {{}, systemError("cannot read", file)};
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      LoadedHive failed{{}, systemError("cannot read", file)};
      ::close(fd);
      return failed;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return {parseHive(text), std::nullopt};
}

// Creates the missing folders above `file`, each with mode 0700: they hold
// private settings.
std::optional<std::string> makePrivateFolders(const fs::path& folder) {
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return std::nullopt;
  if (auto error = makePrivateFolders(folder.parent_path())) return error;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return systemError("cannot create", folder.string());
  }
  return std::nullopt;
}

// A temporary with mode 0600 beside the file, flushed and renamed over it, so
// a crash leaves the old hive or the new one.
std::optional<std::string> writePrivately(const std::string& file, const std::string& content) {
  const fs::path target(file);
  if (auto error = makePrivateFolders(target.parent_path())) return error;
  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return systemError("cannot write", file);
  std::optional<std::string> error;
  std::size_t done = 0;
  while (!error && done < content.size()) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) error = systemError("cannot write", file);
    done += written > 0 ? static_cast<std::size_t>(written) : 0;
  }
  if (!error && (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0)) {
    error = systemError("cannot write", file);
  }
  if (::close(fd) != 0 && !error) error = systemError("cannot write", file);
  if (!error && ::rename(temporary.c_str(), file.c_str()) != 0) {
    error = systemError("cannot replace", file);
  }
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  const int folder = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return std::nullopt;
}

// Reads the hive, lets `change` edit it and writes it back when `change`
// reports an edit. An unreadable hive is left alone.
template <typename Change>
std::optional<RegistryError> update(const std::string& file, Change change) {
  LoadedHive hive = loadHive(file);
  if (hive.error) return RegistryError{false, *hive.error};
  if (auto refused = change(hive.root)) return refused;
  if (auto error = writePrivately(file, formatHive(hive.root))) return RegistryError{false, *error};
  return std::nullopt;
}

}  // namespace

FileRegistry::FileRegistry(std::string userHiveFile, std::string machineHiveFile, System& system)
    : userHiveFile_(std::move(userHiveFile)),
      machineHiveFile_(std::move(machineHiveFile)),
      system_(system) {}

std::string FileRegistry::userHiveFileFor(System& system) {
  return system.specialFolder(SpecialFolder::AppData) + "/quillon-tessaly/registry-user.txt";
}

std::string FileRegistry::machineHiveFileFor(const std::string& dataRoot) {
  return dataRoot + "registry-machine.txt";
}

const std::string& FileRegistry::fileOf(RegistryHive hive) const {
  return hive == RegistryHive::CurrentUser ? userHiveFile_ : machineHiveFile_;
}

std::vector<std::pair<std::string, RegistryValue>> FileRegistry::providedValues(
    RegistryHive hive, const std::vector<std::string>& path) {
  std::vector<std::pair<std::string, RegistryValue>> values;
  if (hive != RegistryHive::CurrentUser || path.size() != shellFoldersPath().size() ||
      !startsWithPath(path, shellFoldersPath())) {
    return values;
  }
  const std::pair<const char*, SpecialFolder> provided[] = {{"Desktop", SpecialFolder::Desktop},
                                                            {"Personal", SpecialFolder::Documents}};
  for (const auto& [name, folder] : provided) {
    const std::string native = system_.specialFolder(folder);
    // A folder without a CP932 form has no registry value to give.
    auto text = native.empty() ? std::nullopt : cp932::fromUtf8Strict(native);
    if (text) values.emplace_back(name, RegistryValue::string(std::move(*text)));
  }
  return values;
}

std::optional<RegistryValue> FileRegistry::read(RegistryHive hive, std::string_view key,
                                                std::string_view name) {
  const auto path = splitKeyPath(key);
  const LoadedHive loaded = loadHive(fileOf(hive));
  if (const HiveKey* stored = loaded.root.find(path)) {
    if (const RegistryValue* value = stored->value(name)) return *value;
  }
  for (auto& [providedName, value] : providedValues(hive, path)) {
    if (sameName(providedName, name)) return value;
  }
  return std::nullopt;
}

std::optional<RegistryError> FileRegistry::write(RegistryHive hive, std::string_view key,
                                                 std::string_view name,
                                                 const RegistryValue& value) {
  return update(fileOf(hive), [&](HiveKey& root) -> std::optional<RegistryError> {
    root.make(splitKeyPath(key)).setValue(name, value);
    return std::nullopt;
  });
}

std::optional<RegistryError> FileRegistry::deleteValue(RegistryHive hive, std::string_view key,
                                                       std::string_view name) {
  return update(fileOf(hive), [&](HiveKey& root) -> std::optional<RegistryError> {
    HiveKey* stored = root.find(splitKeyPath(key));
    if (!stored || !stored->removeValue(name)) return RegistryError{true, "no such value"};
    return std::nullopt;
  });
}

std::optional<RegistryError> FileRegistry::deleteKey(RegistryHive hive, std::string_view key) {
  auto path = splitKeyPath(key);
  if (path.empty()) return RegistryError{false, "the root of a hive cannot be deleted"};
  return update(fileOf(hive), [&](HiveKey& root) -> std::optional<RegistryError> {
    const std::string last = path.back();
    path.pop_back();
    HiveKey* parent = root.find(path);
    if (!parent || !parent->removeSubkey(last)) return RegistryError{true, "no such key"};
    return std::nullopt;
  });
}

std::vector<std::string> FileRegistry::subkeys(RegistryHive hive, std::string_view key) {
  const auto path = splitKeyPath(key);
  std::vector<std::string> names;
  const LoadedHive loaded = loadHive(fileOf(hive));
  if (const HiveKey* stored = loaded.root.find(path)) {
    for (const auto& sub : stored->subkeys) names.push_back(sub.name);
  }
  const auto& provided = shellFoldersPath();
  if (hive == RegistryHive::CurrentUser && path.size() < provided.size() &&
      startsWithPath(provided, path)) {
    const std::string& next = provided[path.size()];
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return sameName(n, next); })) {
      names.push_back(next);
    }
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return foldedName(a) < foldedName(b);
  });
  return names;
}

std::vector<std::string> FileRegistry::valueNames(RegistryHive hive, std::string_view key) {
  const auto path = splitKeyPath(key);
  std::vector<std::string> names;
  const LoadedHive loaded = loadHive(fileOf(hive));
  const HiveKey* stored = loaded.root.find(path);
  if (stored) {
    for (const auto& entry : stored->values) names.push_back(entry.first);
  }
  for (const auto& entry : providedValues(hive, path)) {
    if (!stored || !stored->value(entry.first)) names.push_back(entry.first);
  }
  return names;
}

bool FileRegistry::keyExists(RegistryHive hive, std::string_view key) {
  const auto path = splitKeyPath(key);
  if (hive == RegistryHive::CurrentUser && startsWithPath(shellFoldersPath(), path)) return true;
  return loadHive(fileOf(hive)).root.find(path) != nullptr;
}

}  // namespace quillon::platform
