// WebGuard, which runs the browser driver: it ends the program it runs and
// every process under it, orphans included, once its input closes (its owner
// ended, however that happened), when it is told to, or when the program
// ends on its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 2, 1, "Z") != 0;
}

template <typename Done>
bool waitFor(Done done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The guard running `sh -c script`; the script writes the pids it wants
// checked to the file, one a line.
struct Guarded {
  explicit Guarded(const std::string& script) {
    pidFile = (fs::temp_directory_path() / ("webguard-" + std::to_string(::getpid()) + ".pids"));
    fs::remove(pidFile);
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::vector<std::string> words = {QUILLON_BINARY_DIR "/WebGuard", "/bin/sh", "-c",
                                      "F=" + pidFile.string() + "; " + script};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    EXPECT_EQ(::posix_spawn(&guard, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    pipe = fds[1];
  }
  ~Guarded() {
    if (pipe >= 0) ::close(pipe);
    if (guard > 0 && !guardEnded(5s)) ::kill(guard, SIGKILL);
    fs::remove(pidFile);
  }
  std::vector<pid_t> pids(std::size_t count) {
    std::vector<pid_t> found;
    waitFor(
        [&] {
          found.clear();
          std::ifstream in(pidFile);
          for (pid_t pid = 0; in >> pid;) found.push_back(pid);
          return found.size() >= count;
        },
        5s);
    return found;
  }
  bool guardEnded(std::chrono::milliseconds limit) {
    return waitFor([&] { return ::waitpid(guard, nullptr, WNOHANG) == guard; }, limit);
  }

  fs::path pidFile;
  pid_t guard = 0;
  int pipe = -1;
};

// A child in a session of its own (no group or session kill reaches it), a
// plain background child, and the program itself.
constexpr const char* kTree =
    "setsid sleep 1000 & echo $! > $F; sleep 1000 & echo $! >> $F; echo $$ >> $F; "
    "exec sleep 1000";

TEST(WebGuard, EndsEverythingUnderItWhenItsOwnerGoesOrTellsIt) {
  for (const bool byClosing : {true, false}) {
    Guarded g(kTree);
    const std::vector<pid_t> pids = g.pids(3);
    ASSERT_EQ(pids.size(), 3u);
    for (const pid_t pid : pids) ASSERT_TRUE(alive(pid)) << pid;
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(alive(g.guard)) << "the guard ended while its owner was there";
    if (byClosing) {
      ::close(g.pipe);  // what the kernel does when the owner crashes
      g.pipe = -1;
    } else {
      ::kill(g.guard, SIGTERM);
    }
    EXPECT_TRUE(g.guardEnded(8s)) << byClosing;
    g.guard = 0;
    for (const pid_t pid : pids) EXPECT_FALSE(alive(pid)) << pid << " left running";
  }
}

TEST(WebGuard, EndsTheOrphansOfAProgramThatEndedOnItsOwn) {
  Guarded g("setsid sleep 1000 & echo $! > $F; exit 0");
  const std::vector<pid_t> pids = g.pids(1);
  ASSERT_EQ(pids.size(), 1u);
  EXPECT_TRUE(g.guardEnded(8s));
  g.guard = 0;
  EXPECT_FALSE(alive(pids[0]));
}

}  // namespace
}  // namespace quillon::platform
