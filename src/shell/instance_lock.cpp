#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillon::shell {

std::unique_ptr<InstanceLock> InstanceLock::tryAcquire(const std::string& lockFile,
                                                       Outcome* outcome, std::string* reason) {
  auto fail = [&](Outcome what) -> std::unique_ptr<InstanceLock> {
    if (outcome) *outcome = what;
    if (reason) *reason = lockFile + ": " + std::strerror(errno);
    return nullptr;
  };
  // No O_TRUNC and no following of links: the file's content never matters,
  // and a link planted in a shared folder must not be written through.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail(Outcome::Unavailable);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const Outcome what = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail(what);
  }
  if (outcome) *outcome = Outcome::Acquired;
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
  ::close(fd_);
}

std::string instanceLockFile(platform::System& system) {
  std::string runtime;
  for (const auto& [name, value] : system.environment()) {
    if (name == "XDG_RUNTIME_DIR") runtime = value;
  }
  if (runtime.starts_with('/')) return runtime + "/TessalyquordenMutex.lock";
  const std::string temp = system.tempFolder().empty() ? "/tmp" : system.tempFolder();
  return temp + "/TessalyquordenMutex-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace quillon::shell
