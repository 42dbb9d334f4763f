#pragma once
#include <fnmatch.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace quillon::platform::sim {

// Files in memory, keyed by path; writes, renames and appends can be made to
// fail. Atomic writes never tear. Folders exist when named in `folders` or
// when a file lies in them.
class SimFiles : public Files {
 public:
  FileResult<std::string> readAll(const std::string& path) override {
    const auto it = content.find(path);
    if (it == content.end()) return {std::nullopt, {"no such file"}};
    return {it->second, {}};
  }
  std::optional<FileError> writeAtomically(const std::string& path,
                                           std::string_view bytes) override {
    if (failWrites) return FileError{"disk full"};
    store(path, std::string(bytes));
    return std::nullopt;
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    if (failRenames || !content.contains(from) || content.contains(to)) return false;
    store(to, std::move(content[from]));
    content.erase(from);
    return true;
  }
  bool exists(const std::string& path) override {
    return content.contains(path) || isFolder(path);
  }
  std::string absolutePath(const std::string& path) override {
    return path.starts_with('/') ? path : currentFolder + "/" + path;
  }
  std::optional<FileStat> stat(const std::string& path) override {
    if (isFolder(path)) return FileStat{0, 0, true};
    const auto it = content.find(path);
    if (it == content.end()) return std::nullopt;
    return FileStat{static_cast<std::int64_t>(it->second.size()), modified[path], false};
  }
  std::vector<std::string> matchingFiles(const std::string& pattern) override {
    std::vector<std::string> found;
    const auto slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    const std::string name = pattern.substr(folder.size());
    for (const auto& [path, bytes] : content) {
      if (!path.starts_with(folder) || path.find('/', folder.size()) != std::string::npos) continue;
      if (::fnmatch(name.c_str(), path.c_str() + folder.size(), FNM_PERIOD) == 0) {
        found.push_back(path);
      }
    }
    return found;
  }
  bool setCurrentFolder(const std::string& folder) override {
    if (!isFolder(folder)) return false;
    currentFolder = folder;
    return true;
  }
  std::optional<FileError> append(const std::string& path, std::string_view bytes) override {
    if (failAppends) return FileError{"locked"};
    store(path, content[path] + std::string(bytes));
    return std::nullopt;
  }

  // Sets a file's content and advances its modification time.
  void store(const std::string& path, std::string bytes) {
    content[path] = std::move(bytes);
    modified[path] = ++clock_;
  }
  bool isFolder(const std::string& path) const {
    if (folders.contains(path)) return true;
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    const auto it = content.lower_bound(prefix);
    return it != content.end() && it->first.starts_with(prefix);
  }

  std::map<std::string, std::string> content;
  std::map<std::string, std::int64_t> modified;
  std::set<std::string> folders;
  std::string currentFolder = "/work";
  bool failWrites = false;
  bool failRenames = false;
  bool failAppends = false;

 private:
  std::int64_t clock_ = 0;
};

}  // namespace quillon::platform::sim
