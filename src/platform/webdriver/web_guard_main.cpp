// WebGuard: runs a program (the browser driver) and ends it and everything it
// started once its standard input reaches end of file, which happens when the
// program that started the guard ends, also when it crashes or is killed.
//   WebGuard PROGRAM [ARGUMENTS...]
// The guard adopts the orphans among those processes (child subreaper), so a
// browser whose driver died first is still found and ended.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile sig_atomic_t told = 0;

void onSignal(int) {
  told = 1;
}

// Every process under this one, from the parent links in /proc.
std::set<pid_t> descendants() {
  std::multimap<pid_t, pid_t> children;
  if (DIR* proc = ::opendir("/proc")) {
    while (dirent* entry = ::readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      // "pid (name) state ppid ...": the name may hold spaces and brackets.
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      char state = 0;
      int parent = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2) {
        children.emplace(parent, pid);
      }
    }
    ::closedir(proc);
  }
  std::set<pid_t> found;
  std::vector<pid_t> open = {::getpid()};
  while (!open.empty()) {
    const pid_t parent = open.back();
    open.pop_back();
    const auto [first, last] = children.equal_range(parent);
    for (auto it = first; it != last; ++it) {
      if (found.insert(it->second).second) open.push_back(it->second);
    }
  }
  return found;
}

void reap() {
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

// TERM to all, a few seconds for them to go, then KILL to what is left.
void endAll() {
  for (const pid_t pid : descendants()) ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    reap();
    if (descendants().empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (int round = 0; round < 20; ++round) {
    const std::set<pid_t> left = descendants();
    if (left.empty()) return;
    for (const pid_t pid : left) ::kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    reap();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: WebGuard PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction action {};
  action.sa_handler = onSignal;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  const pid_t program = ::fork();
  if (program < 0) return 1;
  if (program == 0) {
    ::close(0);
    ::open("/dev/null", 0);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
    ::execvp(argv[1], argv + 1);
    ::_exit(127);
  }
  int status = 0;
  while (!told) {
    pollfd input{0, POLLIN, 0};
    const int ready = ::poll(&input, 1, 200);
    if (ready > 0) {
      char buffer[256];
      if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) ||
          ((input.revents & POLLIN) && ::read(0, buffer, sizeof buffer) <= 0)) {
        break;
      }
    }
    const pid_t done = ::waitpid(-1, &status, WNOHANG);
    if (done == program) break;
  }
  endAll();
  return 0;
}
