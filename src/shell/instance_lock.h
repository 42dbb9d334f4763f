#pragma once
#include <memory>
#include <string>

#include "platform/system.h"

namespace quillon::shell {

// The single-instance guard: an exclusive lock on a file that the kernel
// drops when the process ends, however it ends, so a crashed instance never
// blocks the next start.
class InstanceLock {
 public:
  enum class Outcome {
    Acquired,       // this process is the only instance
    HeldElsewhere,  // another instance holds the lock
    Unavailable,    // the lock file cannot be opened: no guard is possible
  };

  // Tries once, without waiting.
  static std::unique_ptr<InstanceLock> tryAcquire(const std::string& lockFile, Outcome* outcome,
                                                  std::string* reason = nullptr);
  ~InstanceLock();  // releases the lock
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

// "TessalyquordenMutex.lock" in the user's runtime folder ($XDG_RUNTIME_DIR,
// private to the user); without one, in the temporary folder under a name
// that carries the user id.
std::string instanceLockFile(platform::System& system);

}  // namespace quillon::shell
