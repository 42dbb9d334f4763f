// The file-step operations of PosixFiles: folder listings, creating, writing,
// copying, moving and deleting files and folder trees.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/posix/posix_files.h"

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

// True when `inner` is `outer` or lies somewhere below it; both resolved, so
// that "a/../a/b" or a link cannot smuggle a folder into itself.
bool sameOrInside(const std::string& inner, const std::string& outer) {
  std::error_code ec;
  const fs::path base = fs::canonical(outer, ec);
  if (ec) return false;
  const fs::path candidate = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  auto b = base.begin();
  auto c = candidate.begin();
  for (; b != base.end(); ++b, ++c) {
    if (c == candidate.end() || *b != *c) return false;
  }
  return true;
}

void createParents(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) return;
  std::error_code ec;
  fs::create_directories(parent, ec);  // a failure shows in the operation that follows
}

bool writeAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

FolderEntry::Kind kindOf(const fs::directory_entry& entry) {
  std::error_code ec;
  const fs::file_status own = entry.symlink_status(ec);
  if (fs::is_directory(own)) return FolderEntry::Kind::Folder;
  if (fs::is_regular_file(own)) return FolderEntry::Kind::File;
  if (fs::is_symlink(own) && fs::is_regular_file(entry.status(ec))) return FolderEntry::Kind::File;
  return FolderEntry::Kind::Other;
}

}  // namespace

std::vector<FolderEntry> PosixFiles::folderEntries(const std::string& folder) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back({it->path().filename().string(), kindOf(*it)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

bool PosixFiles::createFolder(const std::string& path) {
  return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool PosixFiles::createEmptyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

bool PosixFiles::writeExisting(const std::string& path, std::string_view bytes, bool append) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if ((info.st_mode & 0222) == 0) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC));
  if (fd < 0) return false;
  const bool written = writeAllBytes(fd, bytes);
  return ::close(fd) == 0 && written;
}

bool PosixFiles::copyPath(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(from, ec))) return false;
  // A link named as the source stands for what it points to.
  const fs::path source = fs::canonical(from, ec);
  if (ec || sameOrInside(to, source.string())) return false;
  const fs::file_status existing = fs::symlink_status(to, ec);
  createParents(to);
  if (fs::is_directory(source, ec)) {
    if (fs::exists(existing) && !fs::is_directory(existing)) return false;
    fs::copy(source, to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                 fs::copy_options::copy_symlinks,
             ec);
    return !ec;
  }
  if (fs::is_directory(existing)) return false;
  fs::copy_file(source, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool PosixFiles::movePath(const std::string& from, const std::string& to) {
  std::error_code ec;
  const fs::file_status source = fs::symlink_status(from, ec);
  if (!fs::exists(source)) return false;
  const fs::file_status existing = fs::symlink_status(to, ec);
  if (fs::is_directory(source)) {
    if (sameOrInside(to, from)) return false;
    if (fs::is_directory(existing)) {
      // Merge into the folder that is there, as the shell does.
      bool moved = true;
      for (const FolderEntry& entry : folderEntries(from)) {
        moved = movePath(from + "/" + entry.name, to + "/" + entry.name) && moved;
      }
      return moved && ::rmdir(from.c_str()) == 0;
    }
    if (fs::exists(existing)) return false;
  } else {
    if (fs::is_directory(existing)) return false;
    if (fs::exists(existing) && fs::equivalent(from, to, ec)) return false;
  }
  createParents(to);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  return copyPath(from, to) && removePath(from);
}

bool PosixFiles::removePath(const std::string& path) {
  std::error_code ec;
  const auto removed = fs::remove_all(path, ec);
  return !ec && removed > 0;
}

}  // namespace quillon::platform
