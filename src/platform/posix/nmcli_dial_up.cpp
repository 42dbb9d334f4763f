#include "platform/posix/nmcli_dial_up.h"

#include <cstring>
#include <sstream>

#include "platform/posix/command_output.h"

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
    : processes_(processes), o_(std::move(options)), environment_(clientEnvironment()) {}

std::vector<DialUpConnection> NmcliDialUp::activeConnections() {
  const auto now = std::chrono::steady_clock::now();
  if (haveListing_ && now - listedAt_ < o_.listReuse) return listed_;
  const CommandOutput ran = runAndRead(
      {o_.nmcli, "-t", "-e", "yes", "-f", "NAME,UUID,TYPE,STATE", "connection", "show", "--active"},
      o_.listLimit, nullptr, &environment_);
  std::vector<DialUpConnection> found;
  haveListing_ = ran.exited0;
  listedAt_ = now;
  if (!ran.exited0) return found;
  std::istringstream lines(ran.output);
  std::string line;
  while (std::getline(lines, line)) {
    DialUpConnection c;
    if (parseNmcliActiveLine(line, c) && o_.kinds.contains(c.kind)) found.push_back(c);
  }
  listed_ = found;
  return found;
}

bool NmcliDialUp::dial(const DialRequest& request) {
  if (request.entry.empty()) return false;
  haveListing_ = false;
  return static_cast<bool>(
      processes_.launch({o_.nmcli, "connection", "up", "id", request.entry}, ""));
}

bool NmcliDialUp::hangUp(const DialUpConnection& connection) {
  if (connection.uuid.empty()) return false;
  haveListing_ = false;
  return runAndRead({o_.nmcli, "connection", "down", "uuid", connection.uuid}, o_.hangUpLimit,
                    o_.pump, &environment_)
      .exited0;
}

}  // namespace quillon::platform
