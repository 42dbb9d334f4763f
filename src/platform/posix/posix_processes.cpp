#include "platform/posix/posix_processes.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/command_words.h"

extern char** environ;

namespace quillon::platform {
namespace {

using Clock = std::chrono::steady_clock;

std::string errorText(int error) {
  char buffer[256];
  return ::strerror_r(error, buffer, sizeof buffer);
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The parent and state of a process from /proc; nullopt when it is gone.
struct ProcStat {
  char state = '?';
  int parent = 0;
};

std::optional<ProcStat> procStat(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The command name in parentheses may hold blanks and parentheses itself.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  ProcStat stat;
  if (std::sscanf(line.c_str() + close + 1, " %c %d", &stat.state, &stat.parent) != 2) {
    return std::nullopt;
  }
  return stat;
}

// File actions and attributes of one spawn, released on every way out.
class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // A session of its own (so that our terminal's signals do not reach it),
  // default signal handling and no blocked signals, whatever this thread
  // had; standard input from `input` (a terminal becomes the controlling
  // one, as the session is new by then); no descriptor of ours beyond the
  // standard three; `folder` as working folder when not empty.
  int prepare(const std::string& input, bool inputIsTerminal, const std::string& folder) {
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    int error = ::posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!error) error = ::posix_spawnattr_setsigmask(&attributes_, &none);
    if (!error) error = ::posix_spawnattr_setsigdefault(&attributes_, &all);
    if (!error) {
      error = ::posix_spawn_file_actions_addopen(&actions_, 0, input.c_str(),
                                                 inputIsTerminal ? O_RDWR : O_RDONLY, 0);
    }
    if (!error && inputIsTerminal) error = ::posix_spawn_file_actions_adddup2(&actions_, 0, 1);
    if (!error && inputIsTerminal) error = ::posix_spawn_file_actions_adddup2(&actions_, 0, 2);
    if (!error) error = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    if (!error && !folder.empty()) {
      error = ::posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
    }
    return error;
  }

  Started spawn(const std::vector<std::string>& words) {
    if (words.empty() || words[0].empty()) return {0, "no program named"};
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions_, &attributes_, argv.data(), environ);
    if (error) return {0, words[0] + ": " + errorText(error)};
    return {static_cast<int>(pid), {}};
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// Ends with a colon, full-width ones included, once trailing blanks are
// dropped: how su's password question (in any language) ends.
bool endsWithPrompt(const std::string& text) {
  std::size_t end = text.find_last_not_of(" \t");
  if (end == std::string::npos) return false;
  if (text[end] == ':') return true;
  return end >= 2 && text.compare(end - 2, 3, "\xEF\xBC\x9A") == 0;  // U+FF1A
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Waits for every child on a thread of its own, through a pidfd each, so that
// none is left as a zombie; reads and drops what a child writes to a
// pseudo-terminal of ours, so that it never blocks on a full one.
class PosixProcesses::Reaper {
 public:
  Reaper() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), thread_([this] { run(); }) {}

  ~Reaper() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    signal();
    thread_.join();
    for (Child& child : children_) {
      closeFd(child.pidfd);
      closeFd(child.drain);
    }
    closeFd(wake_);
  }
  Reaper(const Reaper&) = delete;
  Reaper& operator=(const Reaper&) = delete;

  // Takes `drain` (a descriptor to read and drop until the child ends) over.
  // With `keepStatus` the exit status waits for waitFor().
  void watch(int pid, int drain, bool keepStatus) {
    Child child{pid, static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)), drain, keepStatus};
    if (child.pidfd >= 0) ::fcntl(child.pidfd, F_SETFD, FD_CLOEXEC);
    if (drain >= 0) ::fcntl(drain, F_SETFL, ::fcntl(drain, F_GETFL) | O_NONBLOCK);
    {
      std::lock_guard lock(mutex_);
      children_.push_back(child);
    }
    signal();
  }

  // The wait status of a child watched with `keepStatus`, once it ends;
  // nullopt when it still runs after `limit`.
  std::optional<int> waitFor(int pid, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!ended_.wait_for(lock, limit, [&] { return statuses_.contains(pid); })) {
      return std::nullopt;
    }
    const int status = statuses_[pid];
    statuses_.erase(pid);
    return status;
  }

  // Forgets the status of a child nobody waits for any more.
  void dropStatus(int pid) {
    std::lock_guard lock(mutex_);
    for (Child& child : children_) {
      if (child.pid == pid) child.keepStatus = false;
    }
    statuses_.erase(pid);
  }

 private:
  struct Child {
    int pid = 0;
    int pidfd = -1;  // -1: the kernel has none; then the child is polled
    int drain = -1;
    bool keepStatus = false;
  };

  void signal() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
  }

  void run() {
    for (;;) {
      std::vector<pollfd> fds{{wake_, POLLIN, 0}};
      bool polled = false;
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        for (const Child& child : children_) {
          if (child.pidfd >= 0) fds.push_back({child.pidfd, POLLIN, 0});
          if (child.drain >= 0) fds.push_back({child.drain, POLLIN, 0});
          polled = polled || child.pidfd < 0;
        }
      }
      ::poll(fds.data(), fds.size(), polled ? 200 : -1);
      std::uint64_t count = 0;
      [[maybe_unused]] const auto n = ::read(wake_, &count, sizeof count);
      collect();
    }
  }

  void collect() {
    std::lock_guard lock(mutex_);
    for (auto it = children_.begin(); it != children_.end();) {
      drain(it->drain);
      int status = 0;
      const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
      if (done == 0 || (done < 0 && errno == EINTR)) {
        ++it;
        continue;
      }
      if (done == it->pid && it->keepStatus) statuses_[it->pid] = status;
      closeFd(it->pidfd);
      closeFd(it->drain);
      it = children_.erase(it);
      ended_.notify_all();
    }
  }

  static void drain(int& fd) {
    if (fd < 0) return;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) continue;
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
      closeFd(fd);  // the other side is gone for good (EIO on a terminal)
      break;
    }
    ::explicit_bzero(buffer, sizeof buffer);
  }

  int wake_;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<Child> children_;
  std::map<int, int> statuses_;
  bool stop_ = false;
  std::thread thread_;
};

PosixProcesses::PosixProcesses(PosixProcessesOptions options)
    : options_(std::move(options)), reaper_(std::make_unique<Reaper>()) {}

PosixProcesses::~PosixProcesses() = default;

Started PosixProcesses::launch(const std::vector<std::string>& words, const std::string& folder) {
  SpawnSetup setup;
  if (const int error = setup.prepare("/dev/null", false, folder)) return {0, errorText(error)};
  Started started = setup.spawn(words);
  if (started) reaper_->watch(started.pid, -1, false);
  return started;
}

Opened PosixProcesses::open(const std::string& target, const std::vector<std::string>& arguments,
                            const std::string& folder) {
  if (isExecutableFile(target)) {
    std::vector<std::string> words{target};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const Started started = launch(words, folder);
    return {static_cast<bool>(started), started.pid};
  }
  SpawnSetup setup;
  if (setup.prepare("/dev/null", false, folder)) return {};
  const Started opener = setup.spawn({options_.opener, target});
  if (!opener) return {};
  reaper_->watch(opener.pid, -1, true);
  const std::optional<int> status = reaper_->waitFor(opener.pid, options_.openerVerdict);
  if (!status) {
    reaper_->dropStatus(opener.pid);
    return {true, opener.pid};
  }
  return {WIFEXITED(*status) && WEXITSTATUS(*status) == 0, opener.pid};
}

Started PosixProcesses::launchAsUser(const std::vector<std::string>& words,
                                     const std::string& folder, const std::string& user,
                                     std::string& password) {
  // Wiped on every way out.
  struct Wipe {
    std::string& text;
    ~Wipe() { ::explicit_bzero(text.data(), text.size()); }
  } wipe{password};
  if (user.empty() || user[0] == '-') return {0, "no user named"};
  if (words.empty() || words[0].empty()) return {0, "no program named"};

  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return {0, errorText(errno)};
  char terminal[64];
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, terminal, sizeof terminal) != 0) {
    const int error = errno;
    closeFd(master);
    return {0, errorText(error)};
  }
  // No echo from the start, so the password never comes back on the
  // terminal even when it is written before su turns echo off itself.
  if (int slave = ::open(terminal, O_RDWR | O_NOCTTY | O_CLOEXEC); slave >= 0) {
    termios mode{};
    if (::tcgetattr(slave, &mode) == 0) {
      mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
      ::tcsetattr(slave, TCSANOW, &mode);
    }
    closeFd(slave);
  }

  const std::string command =
      folder.empty() ? "exec " + shellQuoted(words)
                     : "cd " + shellQuoted({folder}) + " && exec " + shellQuoted(words);
  SpawnSetup setup;
  if (const int error = setup.prepare(terminal, true, {})) {
    closeFd(master);
    return {0, errorText(error)};
  }
  const Started su =
      setup.spawn({options_.su, "--login", "--whitelist-environment=DISPLAY,XAUTHORITY",
                   "--command", command, "--", user});
  if (!su) {
    closeFd(master);
    return su;
  }

  // The superuser is not asked, and what the program writes must not be
  // taken for the question.
  bool asked = false;
  if (::geteuid() != 0) {
    std::string said;
    const auto deadline = Clock::now() + options_.passwordPrompt;
    while (!asked) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd fd{master, POLLIN, 0};
      const int ready = ::poll(&fd, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buffer[256];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // su ended without asking
      said.append(buffer, static_cast<std::size_t>(n));
      asked = endsWithPrompt(said);
    }
    if (asked) {
      asked = writeAll(master, password.data(), password.size()) && writeAll(master, "\n", 1);
    }
    if (!asked) ::kill(su.pid, SIGTERM);  // never asked: nothing must run
  }
  reaper_->watch(su.pid, master, false);
  return su;
}

bool PosixProcesses::startedBy(int pid, int root) {
  // Deep enough for shells and openers in between; a cycle cannot occur.
  for (int depth = 0; depth < 64 && pid > 1; ++depth) {
    if (pid == root) return true;
    const std::optional<ProcStat> stat = procStat(pid);
    if (!stat) return false;
    pid = stat->parent;
  }
  return false;
}

bool PosixProcesses::running(int pid) {
  const std::optional<ProcStat> stat = procStat(pid);
  return stat && stat->state != 'Z' && stat->state != 'X';
}

}  // namespace quillon::platform
