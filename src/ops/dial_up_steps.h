#pragma once
// "Ｄ接続" and "Ｄ切断": dialling and hanging up a dial-up connection. Their
// failures stay inside: no message, nothing in "!ERROR_CODE!".
#include <chrono>
#include <set>
#include <string>
#include <string_view>

#include "ops/executor_registry.h"
#include "ops/step_executors.h"
#include "platform/network.h"
#include "platform/timers.h"

namespace quillon::ops {

struct DialUpStepServices {
  platform::DialUp& dialUp;
  platform::Timers& timers;
  // How often a hang-up looks whether the connection has gone, and how long
  // it waits at most: a connection that never goes must not hold the player
  // for ever.
  std::chrono::milliseconds hangUpPoll{100};
  std::chrono::milliseconds hangUpLimit{30000};
};

class DialUpSteps {
 public:
  explicit DialUpSteps(DialUpStepServices services) : s_(services) {}

  // "Ｄ接続": "entry[,redial attempts[,number[,user[,password]]]]", already
  // expanded. Nothing happens without an entry or while any dial-up
  // connection is active; otherwise dialling starts and the step goes on.
  void dial(std::string_view parameter);
  // "Ｄ切断": the first active connection, unless it is down already, is
  // hung up; the running list is held until it has gone.
  void hangUp(PlayerServices& player);
  // The close of the program: hangs up the connections this program dialled
  // that are still active.
  void hangUpDialled();

 private:
  void hangUpAndWait(const platform::DialUpConnection& connection);

  DialUpStepServices s_;
  std::set<std::string> dialled_;  // entries (UTF-8)
};

// Gives "Ｄ接続" and "Ｄ切断" their executors; `steps` must outlive the
// registry.
void registerDialUpSteps(ExecutorRegistry& registry, DialUpSteps& steps);

}  // namespace quillon::ops
