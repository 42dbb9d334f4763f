#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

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

// Temporaries are ".NAME.tmp-" and six letters or digits, as mkostemp makes them.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;
// A save that still writes its temporary touches it more often than this.
constexpr time_t kStaleAfterSeconds = 60;

std::string temporaryPath(const std::string& folder, const std::string& name,
                          std::string_view suffix) {
  return folder + "/." + name + std::string(kTemporaryInfix) + std::string(suffix);
}

bool isTemporaryOf(std::string_view entry, const std::string& name) {
  const std::string prefix = "." + name + std::string(kTemporaryInfix);
  if (entry.size() != prefix.size() + kTemporarySuffixLength || !entry.starts_with(prefix)) {
    return false;
  }
  return std::all_of(entry.begin() + prefix.size(), entry.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

std::string randomSuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Uniqueness comes from link() refusing an existing name, not from chance.
  thread_local std::minstd_rand generator(static_cast<std::uint_fast32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string suffix(kTemporarySuffixLength, 'X');
  for (char& c : suffix) c = kLetters[pick(generator)];
  return suffix;
}

// Removes what saves of this file left when they were killed before their
// rename: files of our name pattern and owner that nobody has written to for
// a while, so no running save loses its temporary.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, name)) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (now - info.st_mtim.tv_sec < kStaleAfterSeconds) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// What becomes of the target: its mode, and its owner when it existed.
struct NewFileFacts {
  const struct stat* old = nullptr;
  mode_t mode = 0;
};

// Content, owner and mode into the new file, flushed; the errno and what
// failed otherwise.
std::optional<std::pair<const char*, int>> fillTemporary(int fd, std::string_view content,
                                                         const NewFileFacts& facts) {
  if (const int error = writeAll(fd, content)) return std::pair{"cannot write", error};
  // Owner and group as before, where we may (root writing a user's file);
  // before the mode, since a change of owner clears set-id bits.
  const struct stat* old = facts.old;
  if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
    [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
  }
  if (::fchmod(fd, facts.mode) != 0) return std::pair{"cannot set the mode of", errno};
  if (::fsync(fd) != 0) return std::pair{"cannot flush", errno};
  return std::nullopt;
}

// Gives a complete unnamed file a hidden name beside the target; false with
// errno set when that cannot be done.
bool nameTemporary(int fd, const std::string& folder, const std::string& name,
                   std::string& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = temporaryPath(folder, name, randomSuffix());
    // Through /proc, since linking the descriptor itself may need privileges.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0)) {
      temporary = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Writes the content into a file beside the target and names it there, in
// `temporary`. The file stays unnamed (O_TMPFILE) until it is complete, so a
// save killed meanwhile leaves nothing; where the file system cannot do that,
// it is written under its hidden name from the start.
std::optional<FileError> writeTemporary(const std::string& folder, const std::string& name,
                                        const std::string& path, std::string_view content,
                                        const NewFileFacts& facts, std::string& temporary) {
  {
    Descriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (unnamed.get() < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return failure("cannot create a temporary file in", folder, errno);
    }
    if (unnamed.get() >= 0) {
      if (const auto failed = fillTemporary(unnamed.get(), content, facts)) {
        return failure(failed->first, path, failed->second);
      }
      if (nameTemporary(unnamed.get(), folder, name, temporary)) {
        if (const int error = unnamed.close()) return failure("cannot close", path, error);
        return std::nullopt;
      }
    }
  }
  temporary = temporaryPath(folder, name, "XXXXXX");
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    temporary.clear();
    return failure("cannot create a temporary file in", folder, error);
  }
  std::optional<std::pair<const char*, int>> failed = fillTemporary(fd.get(), content, facts);
  if (!failed) {
    if (const int error = fd.close()) failed = std::pair{"cannot close", error};
  }
  if (failed) return failure(failed->first, path, failed->second);
  return std::nullopt;
}

}  // namespace

FileResult<std::string> PosixFiles::readAll(const std::string& path) {
  FileResult<std::string> result;
  // Without O_NONBLOCK, opening a FIFO waits for a writer, maybe forever.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    result.error = failure("cannot open", path, errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = failure("cannot read", path, errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.error = failure("cannot read", path, EISDIR);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = FileError{"cannot read " + path + ": not a regular file"};
    return result;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    result.error = failure("cannot read", path, errno);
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
  const NewFileFacts facts{existed ? &old : nullptr,
                           existed ? (old.st_mode & 07777) : (0644 & ~currentUmask())};

  removeStaleTemporaries(folder, name);
  std::string temporary;
  if (auto error = writeTemporary(folder, name, path, content, facts, temporary)) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failure("cannot replace", path, error);
  }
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
  out.other = !out.directory && !S_ISREG(st.st_mode);
  out.readOnly = (st.st_mode & 0222) == 0;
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
