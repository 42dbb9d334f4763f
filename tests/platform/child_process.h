#pragma once
// Runs part of a test in a child process, so that a call that blocks or never
// ends fails the test instead of hanging the whole program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace quillon::test_support {

// The wait status of a child that ran `body` and exited with its result;
// nullopt when it had not ended within `limit` (it is killed then).
inline std::optional<int> runInChild(const std::function<int()>& body,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) ::_exit(body());
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

// The exit code of `body` run in a child; -1 when it blocked past `limit` or
// died of a signal.
inline int exitCodeInChild(const std::function<int()>& body,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const std::optional<int> status = runInChild(body, limit);
  if (!status || !WIFEXITED(*status)) return -1;
  return WEXITSTATUS(*status);
}

}  // namespace quillon::test_support
