#pragma once
#include <fnmatch.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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
  bool exists(const std::string& path) override { return content.contains(path) || isFolder(path); }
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

  std::vector<FolderEntry> folderEntries(const std::string& folder) override {
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    std::map<std::string, FolderEntry::Kind> found;
    auto note = [&](const std::string& path, FolderEntry::Kind kind) {
      if (!path.starts_with(prefix) || path.size() == prefix.size()) return;
      const std::string rest = path.substr(prefix.size());
      const auto slash = rest.find('/');
      if (slash == std::string::npos) {
        found.emplace(rest, kind);
      } else {
        found[rest.substr(0, slash)] = FolderEntry::Kind::Folder;
      }
    };
    for (const auto& [path, bytes] : content) note(path, FolderEntry::Kind::File);
    for (const std::string& path : folders) note(path, FolderEntry::Kind::Folder);
    std::vector<FolderEntry> entries;
    for (const auto& [name, kind] : found) entries.push_back({name, kind});
    return entries;
  }
  bool createFolder(const std::string& path) override {
    if (path.empty() || exists(path) || !parentExists(path)) return false;
    folders.insert(path);
    return true;
  }
  bool createEmptyFile(const std::string& path) override {
    if (path.empty() || exists(path) || !parentExists(path) || failWrites) return false;
    store(path, {});
    return true;
  }
  bool writeExisting(const std::string& path, std::string_view bytes, bool append) override {
    if (failWrites || !content.contains(path) || readOnly.contains(path)) return false;
    store(path, append ? content[path] + std::string(bytes) : std::string(bytes));
    return true;
  }
  bool copyPath(const std::string& from, const std::string& to) override {
    if (failWrites || from == to) return false;
    if (content.contains(from)) {
      if (isFolder(to)) return false;
      store(to, content[from]);
      return true;
    }
    if (!isFolder(from) || content.contains(to) || to.starts_with(from + "/")) return false;
    const std::string prefix = from + "/";
    std::vector<std::pair<std::string, std::string>> copies;
    for (const auto& [path, bytes] : content) {
      if (path.starts_with(prefix)) copies.emplace_back(to + path.substr(from.size()), bytes);
    }
    for (auto& [path, bytes] : copies) store(path, std::move(bytes));
    std::vector<std::string> newFolders{to};
    for (const std::string& path : folders) {
      if (path.starts_with(prefix)) newFolders.push_back(to + path.substr(from.size()));
    }
    folders.insert(newFolders.begin(), newFolders.end());
    return true;
  }
  bool movePath(const std::string& from, const std::string& to) override {
    return copyPath(from, to) && removePath(from);
  }
  bool removePath(const std::string& path) override {
    if (content.erase(path) > 0) {
      modified.erase(path);
      return true;
    }
    if (!isFolder(path)) return false;
    const std::string prefix = path + "/";
    std::erase_if(content, [&](const auto& item) { return item.first.starts_with(prefix); });
    std::erase_if(folders,
                  [&](const std::string& f) { return f == path || f.starts_with(prefix); });
    return true;
  }

  // The parent of `path` exists (a path without a folder part lies in the
  // current folder).
  bool parentExists(const std::string& path) const {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 || isFolder(path.substr(0, slash));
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
  std::set<std::string> readOnly;  // files that writeExisting refuses

 private:
  std::int64_t clock_ = 0;
};

}  // namespace quillon::platform::sim
