#include "platform/posix/nmcli_dial_up.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

extern char** environ;

namespace quillon::platform {
namespace {

// nmcli's own words for the states, untranslated.
std::vector<std::string> clientEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "LC_ALL=", 7) == 0 || std::strncmp(*e, "LC_MESSAGES=", 12) == 0 ||
        std::strncmp(*e, "LANGUAGE=", 9) == 0) {
      continue;
    }
    env.emplace_back(*e);
  }
  env.emplace_back("LC_MESSAGES=C");
  return env;
}

struct Ran {
  bool exited0 = false;
  std::string output;
};

// Runs the words with standard output read back, standard input and errors
// on /dev/null, for at most `limit`; ended when it takes longer.
Ran runAndRead(const std::vector<std::string>& words, std::chrono::milliseconds limit,
               const std::function<void()>& pump) {
  Ran ran;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return ran;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &all);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = clientEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  if (error != 0) {
    ::close(out[0]);
    return ran;
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  for (;;) {
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      if (got == 0 || (got < 0 && errno != EINTR)) break;
      if (got > 0) ran.output.append(buffer, static_cast<std::size_t>(got));
    }
    if (pump) pump();
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ran.exited0 = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ran;
}

// Terse fields: ":" separates, "\:" and "\\" stand for the characters.
std::vector<std::string> terseFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      fields.back() += line[++i];
    } else if (line[i] == ':') {
      fields.emplace_back();
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

}  // namespace

bool parseNmcliActiveLine(const std::string& line, DialUpConnection& connection) {
  const std::vector<std::string> f = terseFields(line);
  if (f.size() != 4 || f[1].empty()) return false;
  using State = DialUpConnection::State;
  State state;
  if (f[3] == "activated") {
    state = State::Connected;
  } else if (f[3] == "activating") {
    state = State::Connecting;
  } else if (f[3] == "deactivating") {
    state = State::Disconnecting;
  } else if (f[3] == "deactivated") {
    state = State::Disconnected;
  } else {
    return false;
  }
  connection = {f[0], f[1], f[2], state};
  return true;
}

NmcliDialUp::NmcliDialUp(Processes& processes, NmcliOptions options)
    : processes_(processes), o_(std::move(options)) {}

std::vector<DialUpConnection> NmcliDialUp::activeConnections() {
  const Ran ran = runAndRead(
      {o_.nmcli, "-t", "-e", "yes", "-f", "NAME,UUID,TYPE,STATE", "connection", "show", "--active"},
      o_.listLimit, nullptr);
  std::vector<DialUpConnection> found;
  if (!ran.exited0) return found;
  std::istringstream lines(ran.output);
  std::string line;
  while (std::getline(lines, line)) {
    DialUpConnection c;
    if (parseNmcliActiveLine(line, c) && o_.kinds.contains(c.kind)) found.push_back(c);
  }
  return found;
}

bool NmcliDialUp::dial(const DialRequest& request) {
  if (request.entry.empty()) return false;
  return static_cast<bool>(
      processes_.launch({o_.nmcli, "connection", "up", "id", request.entry}, ""));
}

bool NmcliDialUp::hangUp(const DialUpConnection& connection) {
  if (connection.uuid.empty()) return false;
  return runAndRead({o_.nmcli, "connection", "down", "uuid", connection.uuid}, o_.hangUpLimit,
                    o_.pump)
      .exited0;
}

}  // namespace quillon::platform
