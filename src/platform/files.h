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
  // Neither a regular file nor a folder: a FIFO, a device or a socket, which
  // reading could block on.
  bool other = false;
  // No write permission for anyone: the read-only attribute (root can still
  // write such a file, so the permission check alone would not tell).
  bool readOnly = false;
};

// One entry of a folder listing. A symbolic link counts as what it points to,
// except that a link to a folder is `Other`, so that walks never follow it.
struct FolderEntry {
  enum class Kind { File, Folder, Other };
  std::string name;
  Kind kind = Kind::File;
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

  // The operations of the file steps. Backends that cannot do them report
  // failure.
  // Entries of `folder` without "." and "..", sorted by name; empty when it
  // cannot be read.
  virtual std::vector<FolderEntry> folderEntries(const std::string& /*folder*/) { return {}; }
  // One folder; its parent must exist. False when something is there already.
  virtual bool createFolder(const std::string& /*path*/) { return false; }
  // An empty file; false when something is there already.
  virtual bool createEmptyFile(const std::string& /*path*/) { return false; }
  // Replaces (or with `append` extends) the content of an existing regular
  // file that has some write permission; never creates a file.
  virtual bool writeExisting(const std::string& /*path*/, std::string_view /*bytes*/,
                             bool /*append*/) {
    return false;
  }
  // Copies a file, or a folder with everything in it, to `to` (the path of the
  // copy, not a folder to copy into). Files already there are replaced,
  // folders merged, missing parent folders created. A folder is never copied
  // into itself, and a file never onto itself.
  virtual bool copyPath(const std::string& /*from*/, const std::string& /*to*/) { return false; }
  // Moves like copyPath (by renaming where it can); the source is gone only
  // after it has arrived.
  virtual bool movePath(const std::string& /*from*/, const std::string& /*to*/) { return false; }
  // Deletes a file, or a folder with everything in it. A symbolic link is
  // removed itself, never what it points to.
  virtual bool removePath(const std::string& /*path*/) { return false; }
};

}  // namespace quillon::platform
