#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace quillon::platform {

// Files on a POSIX file system. Paths are taken as given (UTF-8, '/' as the
// separator); Windows-style paths are converted before they get here.
class PosixFiles : public Files {
 public:
  // Regular files only: a FIFO or a device would block or never end.
  FileResult<std::string> readAll(const std::string& path) override;
  // A hidden temporary beside the target, flushed, given the old file's mode
  // and owner (0644 minus the umask for a new file), renamed over the target,
  // then the folder flushed. A symbolic link is written through, so the link
  // stays. On failure the target is untouched and no temporary remains. The
  // temporary gets its name only once complete (O_TMPFILE) where the file
  // system allows, and a save first removes the temporaries that killed saves
  // of the same file left (ours, untouched for a minute).
  std::optional<FileError> writeAtomically(const std::string& path,
                                           std::string_view content) override;
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  // True when the path names something that exists (a dangling link does not).
  bool exists(const std::string& path) override;
  std::string absolutePath(const std::string& path) override;
  std::optional<FileStat> stat(const std::string& path) override;
  std::vector<std::string> matchingFiles(const std::string& pattern) override;
  std::optional<FileError> append(const std::string& path, std::string_view bytes) override;
  bool setCurrentFolder(const std::string& folder) override;

  // File-step operations (posix_file_operations.cpp).
  std::vector<FolderEntry> folderEntries(const std::string& folder) override;
  bool createFolder(const std::string& path) override;
  bool createEmptyFile(const std::string& path) override;
  // A file without any write bit counts as read-only, also for root.
  bool writeExisting(const std::string& path, std::string_view bytes, bool append) override;
  // Symbolic links inside a copied folder are copied as links.
  bool copyPath(const std::string& from, const std::string& to) override;
  // Renames; across file systems copies, then deletes the source.
  bool movePath(const std::string& from, const std::string& to) override;
  bool removePath(const std::string& path) override;
};

}  // namespace quillon::platform
