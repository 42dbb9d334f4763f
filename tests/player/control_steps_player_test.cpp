// The "高　度" step and the button conditions as the program assembles them:
// played through the real player against simulated controls.
#include <gtest/gtest.h>

#include <string>

#include "ops/text_cipher.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "player/player_assembly.h"
#include "player/player_fixture.h"

namespace quillon::player::testing {
namespace {

class ControlStepsPlayerTest : public ::testing::Test {
 protected:
  ControlStepsPlayerTest() {
    documents.doc.path = "/macros/controls.stv";
    documents.doc.settings.stepInterval = 0;
    form = desk.windows.add("Form", "TForm1");
    edit = desk.controls.add(form, "Edit", "old");
    desk.controls.add(form, "Button", "OK");
  }

  PlayerAssembly& assemble(platform::Controls* controls) {
    parts = std::make_unique<PlayerAssembly>(
        PlayerBackends{files, desk.system, desk.clipboard, desk.clock, desk.input, desk.windows,
                       desk.screen, LogSettings{"/data/Log/", "/results/", "qnresult.csv", "/pic/"},
                       registry, controls},
        PlayerHost{view, documents, desk.prompter});
    return *parts;
  }
  void add(const Line& line) { documents.doc.begin.push_back(line.in(model::ListKind::Begin)); }
  bool play() {
    parts->player().start();
    return desk.clock.runUntil([this] { return !parts->player().playing(); },
                               std::chrono::hours(1));
  }
  std::string variable(std::string_view name) {
    const ops::THensu* entry = parts->variables().find(name);
    return entry ? entry->value : "(none)";
  }
  std::string log() { return cp932::toUtf8(files.content[parts->log().path()]); }

  platform::sim::SimDesktop desk;
  platform::sim::SimFiles files;
  platform::sim::SimRegistry registry;
  RecordingView view;
  FakeDocuments documents;
  std::unique_ptr<PlayerAssembly> parts;
  platform::WindowId form;
  platform::ControlId edit;
};

TEST_F(ControlStepsPlayerTest, TheStepRunsAndThePlayerGoesOnWhateverTheControlsAnswer) {
  add(Line{.tag = "定　義", .parameter = "$v$,new"});
  add(Line{.tag = "高　度", .parameter = "0,Form,Edit,2,[$v$]"});
  add(Line{.tag = "高　度", .parameter = "0,Form,Edit,1,$read$"});
  add(Line{.tag = "定　義", .parameter = "$after$,reached"});
  assemble(&desk.controls);
  ASSERT_TRUE(play());
  EXPECT_EQ(desk.controls.find(edit)->info.text, "[new]");
  EXPECT_EQ(variable("$read$"), "[new]");
  EXPECT_EQ(variable("$after$"), "reached");

  for (const auto answer : {platform::ControlResult::noAnswer, platform::ControlResult::notFound,
                            platform::ControlResult::notPossible}) {
    desk.controls.answer = answer;
    parts->variables().set("$after$", "");
    ASSERT_TRUE(play());
    EXPECT_EQ(variable("$after$"), "reached");
  }
}

TEST_F(ControlStepsPlayerTest, ButtonConditionsSearchTheControls) {
  add(Line{.tag = "定　義",
           .parameter = "$shown$,no",
           .conditionFlag = 1,
           .conditionCode = 'Z',
           .conditionParameter = "OK"});
  add(Line{.tag = "定　義",
           .parameter = "$missing$,yes",
           .conditionFlag = 1,
           .conditionCode = 'Z',
           .conditionParameter = "Cancel"});
  assemble(&desk.controls);
  ASSERT_TRUE(play());
  EXPECT_EQ(variable("$shown$"), "(none)");  // skipped: the button is shown
  EXPECT_EQ(variable("$missing$"), "yes");
}

TEST_F(ControlStepsPlayerTest, DecryptedTextsStayOutOfTheLog) {
  const std::string secret = ops::encryptText("hunter2", ops::kDefaultCipherKey).text;
  add(Line{.tag = "高　度", .parameter = "0,Form,Edit,11," + secret});
  add(Line{.tag = "高　度", .parameter = "0,Form,Edit,11,AAAA"});
  assemble(&desk.controls).setCipherKey(std::string(ops::kDefaultCipherKey));
  ASSERT_TRUE(play());
  EXPECT_EQ(desk.controls.find(edit)->info.text, "hunter2");
  EXPECT_EQ(log().find("hunter2"), std::string::npos) << log();
  EXPECT_NE(log().find(ops::kCipherTooShortError), std::string::npos) << log();

  // Another site's key does not decrypt it.
  desk.controls.find(edit)->info.text = "old";
  parts->setCipherKey("another site's key");
  ASSERT_TRUE(play());
  EXPECT_NE(desk.controls.find(edit)->info.text, "hunter2");
}

// The object browser's test button: at once, not played, and variables
// expanded in every field but a destination, commas kept inside fields.
TEST_F(ControlStepsPlayerTest, TheBrowsersTestRunsTheStepAtOnce) {
  assemble(&desk.controls);
  parts->variables().set("$t$", "Form");
  parts->variables().set("$v$", "a,b");
  parts->variables().set("$p$", "7");
  EXPECT_EQ(parts->runAdvancedStepNow("0,$t$,Edit,2,[$v$]!COMMA!c"), "");
  EXPECT_EQ(desk.controls.find(edit)->info.text, "[a,b],c");
  EXPECT_EQ(parts->runAdvancedStepNow("0,Form,Edit,1,$v$"), "");
  EXPECT_EQ(variable("$v$"), "[a,b],c");
  parts->runAdvancedStepNow("0,Form,Edit,7,$p$");  // played, the position would be 0
  EXPECT_EQ(desk.controls.sent().back(),
            (platform::sim::SimControls::Request{"scrollVertical", edit, {}, 7}));
  EXPECT_EQ(parts->runAdvancedStepNow("0,Form,Edit,11,AAAA"), ops::kCipherTooShortError);
  EXPECT_FALSE(parts->player().playing());

  assemble(nullptr);
  EXPECT_NE(parts->runAdvancedStepNow("0,Form,Edit,2,x"), "");
  EXPECT_EQ(desk.controls.find(edit)->info.text, "[a,b],c");
}

TEST_F(ControlStepsPlayerTest, WithoutControlsTheStepSaysSoAndNoButtonIsShown) {
  add(Line{.tag = "高　度", .parameter = "0,Form,Edit,2,x"});
  add(Line{.tag = "定　義",
           .parameter = "$ran$,yes",
           .conditionFlag = 1,
           .conditionCode = 'Z',
           .conditionParameter = "OK"});
  assemble(nullptr);
  ASSERT_TRUE(play());
  EXPECT_EQ(desk.controls.find(edit)->info.text, "old");
  EXPECT_NE(log().find("機能'高　度'は未対応です"), std::string::npos) << log();
  EXPECT_EQ(variable("$ran$"), "yes");
}

}  // namespace
}  // namespace quillon::player::testing
