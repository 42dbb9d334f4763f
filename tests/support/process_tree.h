#pragma once
// The processes a test started, followed through /proc: every descendant of
// one, and whether one still runs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillon::test_support {

// Every process under `root`, from the parent links in /proc.
inline std::set<int> processesUnder(int root) {
  std::multimap<int, int> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const int pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && state != 'Z') {
      children.emplace(parent, pid);
    }
  }
  std::set<int> found;
  std::vector<int> open = {root};
  while (!open.empty()) {
    const int parent = open.back();
    open.pop_back();
    const auto [first, last] = children.equal_range(parent);
    for (auto it = first; it != last; ++it) {
      if (found.insert(it->second).second) open.push_back(it->second);
    }
  }
  return found;
}

// Running and not merely waiting to be reaped.
inline bool processRunning(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 2, 1, "Z") != 0;
}

// The local addresses listening on TCP `port`, as /proc/net/tcp and tcp6
// write them in hex ("0100007F" is 127.0.0.1, "00000000" every interface).
inline std::vector<std::string> listeningAddresses(int port) {
  std::vector<std::string> found;
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, "%04X", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // heading
    while (std::getline(in, line)) {
      char local[64] = {}, remote[64] = {}, state[8] = {};
      if (std::sscanf(line.c_str(), " %*d: %63s %63s %7s", local, remote, state) != 3) continue;
      const std::string address = local;
      const auto colon = address.rfind(':');
      if (std::string(state) == "0A" && address.substr(colon + 1) == wanted) {
        found.push_back(address.substr(0, colon));
      }
    }
  }
  return found;
}

}  // namespace quillon::test_support
