#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform {

// What a file operation reports when it fails: a short reason for messages.
struct FileError {
  std::string reason;
};

template <typename T>
struct FileResult {
  std::optional<T> value;
  FileError error;
  explicit operator bool() const { return value.has_value(); }
};

struct FileStat {
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // modification time, ns since the epoch
  bool directory = false;
};

// Files as the core needs them. Paths are native file-system paths (UTF-8).
class Files {
 public:
  virtual ~Files() = default;
  virtual FileResult<std::string> readAll(const std::string& path) = 0;
  // Writes the whole content so that a crash leaves either the old file or the
  // new one: a temporary file in the same folder, flushed, renamed over the
  // target. The target keeps its permissions when it existed.
  virtual std::optional<FileError> writeAtomically(const std::string& path,
                                                   std::string_view content) = 0;
  // Renames without replacing an existing target; false when the target
  // exists or the rename failed.
  virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
  virtual bool exists(const std::string& path) = 0;
  // Absolute, normalised form of `path` (relative paths resolve against the
  // current directory).
  virtual std::string absolutePath(const std::string& path) = 0;
  // Size, time and type; nullopt when nothing exists there.
  virtual std::optional<FileStat> stat(const std::string& path) = 0;
  // Regular files whose name matches the wildcards ("*", "?") of the last
  // component of `pattern`, sorted by name; a pattern without wildcards gives
  // the file itself when it exists.
  virtual std::vector<std::string> matchingFiles(const std::string& pattern) = 0;
  // Makes `folder` the process's working folder, against which relative
  // paths in steps resolve; false when that failed.
  virtual bool setCurrentFolder(const std::string& /*folder*/) { return false; }
  // Appends to the file, creating it when missing (not atomic: for logs).
  virtual std::optional<FileError> append(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace quillon::platform
