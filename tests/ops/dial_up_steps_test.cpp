// "Ｄ接続" and "Ｄ切断" on the simulated machine's connections: when dialling
// starts and with what, which connection a hang-up takes down, the hold until
// it has gone (in virtual time), and the close hanging up only what the
// program dialled.
#include "ops/dial_up_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/step_rig.h"

namespace quillon::ops::testing {
namespace {

using cp932::sj;
using namespace std::chrono_literals;
using platform::DialRequest;
using platform::sim::SimDialUp;
using State = platform::DialUpConnection::State;

struct DialRig : StepRig {
  DialRig() { registerDialUpSteps(registry, steps); }
  SimDialUp& dialUp = desk.dialUp;
  DialUpSteps steps{{desk.dialUp, desk.clock}};
};

std::string describe(const DialRequest& r) {
  return r.entry + "|" + std::to_string(r.redialAttempts) + "|" + r.phoneNumber + "|" + r.userName +
         "|" + r.password;
}

TEST(DialUpSteps, DialStartsOnlyWithAnEntryAndNoActiveConnection) {
  struct Case {
    std::string parameter;
    std::vector<platform::DialUpConnection> active;
    std::vector<std::string> dialled;
  };
  const std::vector<Case> cases = {
      {"", {}, {}},
      {",3,0120", {}, {}},
      {"isp", {SimDialUp::connection("other", State::Connecting)}, {}},
      {"isp", {SimDialUp::connection("isp", State::Disconnecting)}, {}},
      {"isp", {}, {"isp|0|||"}},
      {"isp,x", {}, {"isp|0|||"}},
      {"接続先,3,0120-1,山田,pw,more", {}, {"接続先|3|0120-1|山田|pw"}},
      // Without a number the entry's own credentials are used.
      {"isp,2,,user,pw", {}, {"isp|2|||"}},
  };
  for (const Case& c : cases) {
    DialRig rig;
    rig.dialUp.active = c.active;
    rig.run("Ｄ接続", sj(c.parameter));
    std::vector<std::string> dialled;
    for (const DialRequest& r : rig.dialUp.dialled) dialled.push_back(describe(r));
    EXPECT_EQ(dialled, c.dialled) << c.parameter;
    EXPECT_TRUE(rig.player.calls.empty()) << c.parameter;  // no hold: dialling is not waited for
    EXPECT_TRUE(rig.player.log.empty()) << c.parameter;
  }
}

TEST(DialUpSteps, HangUpTakesTheFirstDownAndHoldsUntilItHasGone) {
  DialRig rig;
  rig.dialUp.active = {SimDialUp::connection("first", State::Connected),
                       SimDialUp::connection("second", State::Connected, "vpn")};
  rig.dialUp.listedAfterHangUp = 5;
  const auto before = rig.desk.clock.monotonicNow();
  rig.dialUp.onRefresh = [&] { EXPECT_EQ(rig.player.holds - rig.player.releases, 1); };
  rig.run("Ｄ切断", "");
  EXPECT_EQ(rig.dialUp.hungUp, std::vector<std::string>{"first"});
  ASSERT_EQ(rig.dialUp.active.size(), 1u);
  EXPECT_EQ(rig.dialUp.active[0].id, "second");
  EXPECT_EQ(rig.player.calls, (std::vector<std::string>{"hold", "release"}));
  EXPECT_GE(rig.desk.clock.monotonicNow() - before, 500ms);
  EXPECT_TRUE(rig.player.log.empty());
}

TEST(DialUpSteps, HangUpWithNothingToTakeDown) {
  for (const auto& active : std::vector<std::vector<platform::DialUpConnection>>{
           {}, {SimDialUp::connection("down", State::Disconnected)}}) {
    DialRig rig;
    rig.dialUp.active = active;
    rig.run("Ｄ切断", "");
    EXPECT_TRUE(rig.dialUp.hungUp.empty());
    EXPECT_EQ(rig.player.calls, (std::vector<std::string>{"hold", "release"}));
  }
}

// A connection that never goes holds the player only for a while.
TEST(DialUpSteps, HangUpStopsWaitingAfterItsLimit) {
  DialRig rig;
  rig.dialUp.active = {SimDialUp::connection("stuck", State::Connected)};
  rig.dialUp.listedAfterHangUp = 1'000'000;
  const auto before = rig.desk.clock.monotonicNow();
  rig.run("Ｄ切断", "");
  const auto waited = rig.desk.clock.monotonicNow() - before;
  EXPECT_GE(waited, 30s);
  EXPECT_LT(waited, 31s);
  EXPECT_EQ(rig.player.calls, (std::vector<std::string>{"hold", "release"}));
}

TEST(DialUpSteps, CloseHangsUpOnlyWhatTheProgramDialled) {
  DialRig rig;
  rig.run("Ｄ接続", sj("isp"));
  rig.dialUp.active[0].state = State::Connected;
  rig.dialUp.active.push_back(SimDialUp::connection("users-vpn", State::Connected, "vpn"));
  rig.steps.hangUpDialled();
  EXPECT_EQ(rig.dialUp.hungUp, std::vector<std::string>{"isp"});
  rig.dialUp.hungUp.clear();
  rig.steps.hangUpDialled();  // once only
  EXPECT_TRUE(rig.dialUp.hungUp.empty());

  // A dial that could not start made nothing to hang up.
  DialRig refused;
  refused.dialUp.dialStarts = false;
  refused.run("Ｄ接続", sj("isp"));
  refused.dialUp.active = {SimDialUp::connection("isp", State::Connected)};
  refused.steps.hangUpDialled();
  EXPECT_TRUE(refused.dialUp.hungUp.empty());
  EXPECT_TRUE(refused.player.log.empty());
}

}  // namespace
}  // namespace quillon::ops::testing
