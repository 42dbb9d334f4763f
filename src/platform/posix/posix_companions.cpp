#include "platform/posix/posix_companions.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon::platform {

bool PosixCompanions::exists(const std::string& name) {
  return access((folder_ + "/" + name).c_str(), X_OK) == 0;
}

bool PosixCompanions::start(const std::string& name, const std::vector<std::string>& arguments) {
  return exists(name) && startDetached(folder_ + "/" + name, arguments);
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
  // Everything the children need is made before forking: between fork and
  // exec only async-signal-safe calls are allowed.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The grandchild tells through this pipe whether exec failed: it closes on
  // a successful exec and carries one byte otherwise.
  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(status[0]);
    close(status[1]);
    return false;
  }
  if (child == 0) {
    close(status[0]);
    setsid();
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execv(program.c_str(), argv.data());
      const char failed = 1;
      [[maybe_unused]] const ssize_t n = write(status[1], &failed, 1);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(status[1]);
  int childStatus = 0;
  while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
  }
  char failed = 0;
  ssize_t n;
  while ((n = read(status[0], &failed, 1)) < 0 && errno == EINTR) {
  }
  close(status[0]);
  return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && n == 0;
}

}  // namespace quillon::platform
