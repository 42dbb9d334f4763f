#pragma once
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/processes.h"
#include "platform/sim/sim_windows.h"
#include "platform/timers.h"

namespace quillon::platform::sim {

// Started programs for tests: each request is recorded; a program starts when
// its name is among `programs`, a file opens when it is among `openable`, a
// user switch succeeds when the password equals `passwords[user]`. A started
// program may show a window: `windowAfter[name]` says how long after its
// start it appears in the simulated window list (it appears when a step
// looks, through running() or startedBy()).
class SimProcesses : public Processes {
 public:
  struct Call {
    std::string how;                 // "launch", "open", "user"
    std::vector<std::string> words;  // the program (or the opened target) and its arguments
    std::string folder;
    std::string user;
    std::string password;  // as given, before it was wiped
    bool started = false;
  };

  SimProcesses(SimWindows& windows, Timers& clock) : windows_(windows), clock_(clock) {}

  Started launch(const std::vector<std::string>& words, const std::string& folder) override {
    const bool ok = !words.empty() && programs.contains(words[0]);
    return record({"launch", words, folder, {}, {}, ok});
  }

  Opened open(const std::string& target, const std::vector<std::string>& arguments,
              const std::string& folder) override {
    std::vector<std::string> words{target};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const Started started = record({"open", words, folder, {}, {}, openable.contains(target)});
    return {static_cast<bool>(started), started.pid};
  }

  Started launchAsUser(const std::vector<std::string>& words, const std::string& folder,
                       const std::string& user, std::string& password) override {
    const auto known = passwords.find(user);
    const bool ok = !words.empty() && programs.contains(words[0]) && known != passwords.end() &&
                    known->second == password;
    Started started = record({"user", words, folder, user, password, ok});
    std::fill(password.begin(), password.end(), '\0');
    wipedPasswords.push_back(password);
    return started;
  }

  bool startedBy(int pid, int root) override {
    showDueWindows();
    for (int depth = 0; depth < 64 && pid > 0; ++depth) {
      if (pid == root) return true;
      const auto parent = parents.find(pid);
      if (parent == parents.end()) return false;
      pid = parent->second;
    }
    return false;
  }

  bool running(int pid) override {
    showDueWindows();
    return !ended.contains(pid) && pid > 0 && pid < nextPid_;
  }

  // The calls made, in order.
  std::vector<Call> calls;
  std::set<std::string> programs;
  std::set<std::string> openable;
  std::map<std::string, std::string> passwords;
  // Program name (or opened target) -> delay until its window shows.
  std::map<std::string, std::chrono::milliseconds> windowAfter;
  // Child -> parent, for programs that start others.
  std::map<int, int> parents;
  std::set<int> ended;
  // The password buffers as they were when launchAsUser returned.
  std::vector<std::string> wipedPasswords;

 private:
  struct Pending {
    int pid;
    std::string title;
    std::chrono::milliseconds due;
  };

  Started record(Call call) {
    calls.push_back(call);
    if (!call.started) return {0, "not started"};
    const int pid = nextPid_++;
    const auto delay = windowAfter.find(call.words[0]);
    if (delay != windowAfter.end()) {
      pending_.push_back({pid, call.words[0], clock_.monotonicNow() + delay->second});
    }
    return {pid, {}};
  }

  void showDueWindows() {
    const auto now = clock_.monotonicNow();
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->due > now) {
        ++it;
        continue;
      }
      const WindowId id = windows_.add(it->title, "Sim");
      windows_.find(id)->pid = it->pid;
      it = pending_.erase(it);
    }
  }

  SimWindows& windows_;
  Timers& clock_;
  std::vector<Pending> pending_;
  int nextPid_ = 1000;
};

}  // namespace quillon::platform::sim
