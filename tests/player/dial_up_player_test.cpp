// Dialling, the dial-up conditions and hanging up as the program plays them,
// all on one backend (the simulated machine's connections), in virtual time:
// a wait for the connection, steps that run or are skipped by its state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "player/player_assembly.h"
#include "player/player_fixture.h"

namespace quillon::player::testing {
namespace {

using namespace std::chrono_literals;
using State = platform::DialUpConnection::State;

class DialUpPlayerTest : public ::testing::Test {
 protected:
  DialUpPlayerTest() {
    documents.doc.path = "/macros/dial.stv";
    documents.doc.settings.stepInterval = 0;
  }
  static std::string step(const char* tag, const char* parameter, char condition = 0) {
    Line line{.tag = tag, .parameter = sj(parameter)};
    if (condition) {
      line.conditionFlag = 1;
      line.conditionCode = condition;
      line.timeout = 60;
    }
    return line.in(model::ListKind::Begin);
  }

  platform::sim::SimDesktop desk;
  platform::sim::SimFiles files;
  platform::sim::SimRegistry registry;
  RecordingView view;
  FakeDocuments documents;
  PlayerAssembly parts{
      PlayerBackends{files,
                     desk.system,
                     desk.clipboard,
                     desk.clock,
                     desk.input,
                     desk.windows,
                     desk.screen,
                     LogSettings{"/data/Log/", "/results/", "qnresult.csv", "/pic/"},
                     registry,
                     nullptr,
                     {},
                     nullptr,
                     nullptr,
                     &desk.dialUp},
      PlayerHost{view, documents, desk.prompter}};
};

TEST_F(DialUpPlayerTest, ConditionsSeeTheConnectionTheDialStepStarted) {
  // "isp" is up after a few seconds of dialling; "second" never.
  platform::Milliseconds dialledAt{-1};
  desk.dialUp.onRefresh = [&] {
    auto& active = desk.dialUp.active;
    if (active.empty() || active[0].id != "isp" || active[0].state != State::Connecting) return;
    if (dialledAt.count() < 0) dialledAt = desk.clock.monotonicNow();
    if (desk.clock.monotonicNow() - dialledAt >= 3s) active[0].state = State::Connected;
  };
  documents.doc.begin = {
      step("Ｄ接続", "isp"),
      step("Ｄ接続", "second"),          // one is active: not dialled
      step("ﾗﾍﾞﾙ  ", "connected", 'I'),  // waits for it
      step("Ｄ切断", "", 'J'),           // connected: runs
      step("Ｄ接続", "second", 'K'),     // none now: runs
      step("Ｄ切断", "", 'J'),           // still dialling: skipped
  };
  const auto start = desk.clock.monotonicNow();
  parts.player().start();
  ASSERT_TRUE(desk.clock.runUntil([&] { return !parts.player().playing(); }, 1h));
  EXPECT_GE(desk.clock.monotonicNow() - start, 3s);
  std::vector<std::string> dialled;
  for (const auto& request : desk.dialUp.dialled) dialled.push_back(request.entry);
  EXPECT_EQ(dialled, (std::vector<std::string>{"isp", "second"}));
  EXPECT_EQ(desk.dialUp.hungUp, std::vector<std::string>{"isp"});
  // No error code, no message.
  const std::string log = cp932::toUtf8(files.content[parts.log().path()]);
  EXPECT_EQ(log.find("ERROR_"), std::string::npos) << log;
  EXPECT_TRUE(desk.prompter.messages.empty());

  // The close of the program hangs up what it dialled.
  parts.hangUpDialled();
  EXPECT_EQ(desk.dialUp.hungUp, (std::vector<std::string>{"isp", "second"}));
}

}  // namespace
}  // namespace quillon::player::testing
