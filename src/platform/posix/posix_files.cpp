#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

std::string describe(int error) {
  return std::error_code(error, std::generic_category()).message();
}

FileError failure(const std::string& what, const std::string& path, int error) {
  return FileError{what + " " + path + ": " + describe(error)};
}

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a late write error shows; the errno of a failed close.
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The process umask, read without changing it where /proc allows; changing it
// even briefly would race with other threads creating files.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

int writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Flushes a folder's entries to disk. File systems that cannot do it say so
// with EINVAL; that is not an error of ours.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The path to write to: a symbolic link is followed so that it stays a link.
std::string resolveTarget(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path real = fs::canonical(path, ec);
  return ec ? path : real.string();
}

}  // namespace

FileResult<std::string> PosixFiles::readAll(const std::string& path) {
  FileResult<std::string> result;
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.error = failure("cannot open", path, errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
    result.error = failure("cannot read", path, EISDIR);
    return result;
  }
  std::string content;
  if (info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = failure("cannot read", path, errno);
      return result;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  result.value = std::move(content);
  return result;
}

std::optional<FileError> PosixFiles::writeAtomically(const std::string& path,
                                                     std::string_view content) {
  const std::string target = resolveTarget(path);
  const fs::path targetPath(target);
  std::string folder = targetPath.parent_path().string();
  if (folder.empty()) folder = ".";
  const std::string name = targetPath.filename().string();
  if (name.empty() || name == "." || name == "..") return failure("cannot write", path, EISDIR);

  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  const mode_t mode = existed ? (old.st_mode & 07777) : (0644 & ~currentUmask());

  std::string temporary = folder + "/." + name + ".tmp-XXXXXX";
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return failure("cannot create a temporary file in", folder, errno);

  auto abandon = [&](const char* what, int error) {
    ::unlink(temporary.c_str());
    return failure(what, path, error);
  };
  if (const int error = writeAll(fd.get(), content)) return abandon("cannot write", error);
  // Owner and group as before, where we may (root writing a user's file);
  // before the mode, since a change of owner clears set-id bits.
  if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
  }
  if (::fchmod(fd.get(), mode) != 0) return abandon("cannot set the mode of", errno);
  if (::fsync(fd.get()) != 0) return abandon("cannot flush", errno);
  if (const int error = fd.close()) return abandon("cannot close", error);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon("cannot replace", errno);
  // The new content is in place now; a folder that cannot be flushed does not
  // make the write a failure.
  syncFolder(folder);
  return std::nullopt;
}

bool PosixFiles::renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // The file system cannot refuse a replacement by itself. A hard link can:
  // link() fails when the target exists.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
  }
  if (errno != EPERM) return false;
  // Folders cannot be linked; check, then rename (not atomic, the best left).
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFiles::exists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::string PosixFiles::absolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return fs::path(path).lexically_normal().string();
  return absolute.lexically_normal().string();
}

std::optional<FileStat> PosixFiles::stat(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStat out;
  out.size = static_cast<std::int64_t>(st.st_size);
  out.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  out.directory = S_ISDIR(st.st_mode);
  return out;
}

std::vector<std::string> PosixFiles::matchingFiles(const std::string& pattern) {
  std::vector<std::string> found;
  const fs::path p(pattern);
  const std::string name = p.filename().string();
  if (name.find_first_of("*?") == std::string::npos) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) found.push_back(pattern);
    return found;
  }
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string candidate = it->path().filename().string();
    if (::fnmatch(name.c_str(), candidate.c_str(), FNM_PERIOD) == 0) {
      found.push_back(p.has_parent_path() ? (folder / candidate).string() : candidate);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<FileError> PosixFiles::append(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return FileError{"cannot open " + path + ": " + std::strerror(errno)};
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string reason = std::strerror(errno);
      ::close(fd);
      return FileError{"cannot write " + path + ": " + reason};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return FileError{"cannot close " + path + ": " + std::strerror(errno)};
  return std::nullopt;
}

bool PosixFiles::setCurrentFolder(const std::string& folder) {
  return ::chdir(folder.c_str()) == 0;
}

}  // namespace quillon::platform
