// The player as the program assembles it: every kind of the kind table either
// reaches what runs it or is listed as not built, and says so when played.
#include "player/player_assembly.h"

#include <gtest/gtest.h>

#include <string>

#include "model/kind_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "player/player_fixture.h"

namespace quillon::player::testing {
namespace {

class PlayerAssemblyTest : public ::testing::Test {
 protected:
  PlayerAssemblyTest() {
    documents.doc.path = "/macros/kinds.stv";
    documents.doc.settings.stepInterval = 0;
  }

  platform::sim::SimDesktop desk;
  platform::sim::SimFiles files;
  platform::sim::SimRegistry registry;
  RecordingView view;
  FakeDocuments documents;
  PlayerAssembly parts{
      PlayerBackends{files, desk.system, desk.clipboard, desk.clock, desk.input, desk.windows,
                     desk.screen, LogSettings{"/data/Log/", "/results/", "qnresult.csv", "/pic/"},
                     registry},
      PlayerHost{view, documents, desk.prompter}};
};

TEST_F(PlayerAssemblyTest, EveryKindRunsOrIsListedAsNotBuilt) {
  for (const model::KindInfo& kind : model::allKinds()) {
    const std::string name = cp932::toUtf8(kind.tag);
    const bool registered = parts.executors().hasHandler(kind.tag);
    switch (kind.executor) {
      case model::Executor::Player:
      case model::Executor::None:
      case model::Executor::Mouse:
        EXPECT_FALSE(registered) << name << " is not the registry's to run";
        break;
      case model::Executor::NotBuilt:
        EXPECT_FALSE(registered) << name << " runs: take it off the not-built list";
        break;
      default:
        EXPECT_TRUE(registered) << name << " has no executor";
    }
  }
}

// Without a dial-up backend the step says so once, and play goes on.
TEST_F(PlayerAssemblyTest, PlayingAKindWithoutItsBackendWritesOneLogLine) {
  documents.doc.begin = {Line{.tag = "Ｄ接続", .parameter = "1"}.in(model::ListKind::Begin),
                         Line{.tag = "ﾗﾍﾞﾙ  "}.in(model::ListKind::Begin)};
  parts.player().start();
  ASSERT_TRUE(
      desk.clock.runUntil([&] { return !parts.player().playing(); }, std::chrono::hours(1)));
  const std::string log = cp932::toUtf8(files.content[parts.log().path()]);
  const std::string notBuilt = "機能'Ｄ接続'は未対応です";
  const auto first = log.find(notBuilt);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(notBuilt, first + 1), std::string::npos) << log;
  EXPECT_EQ(log.find("未対応", log.find("ﾗﾍﾞﾙ")), std::string::npos) << log;
}

}  // namespace
}  // namespace quillon::player::testing
