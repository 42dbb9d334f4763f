// Data files fed to the real player: one line per pass of the Repeat list,
// and the End list once the file has run out.
#include "ops/data_file_steps.h"
#include "ops/executor_registry.h"
#include "ops/file_steps.h"
#include "ops/mouse_executor.h"
#include "ops/text_paste.h"
#include "ops/value_destination.h"
#include "player_fixture.h"

namespace quillon::player::testing {
namespace {

// Notes the clipboard at every paste keystroke.
class PasteRecorder : public ops::KeyTextSender {
 public:
  explicit PasteRecorder(platform::sim::SimClipboard& clipboard) : clipboard_(clipboard) {}
  void send(std::string_view keyText, int) override {
    if (keyText == "^v") pasted.push_back(clipboard_.content.value_or("<none>"));
  }
  std::vector<std::string> pasted;

 private:
  platform::sim::SimClipboard& clipboard_;
};

class DataFilePlayerTest : public PlayerTest {
 protected:
  DataFilePlayerTest() {
    settings().pasteMethod = 1;
    ops::registerDataFileSteps(registry, dataSteps);
    ops::registerFileSteps(registry, fileServices);
    executors.onExecute = [this](std::string_view tag, ops::StepContext& context) {
      return registry.execute(tag, context);
    };
    // The End list leaves a mark that it ran.
    add(ListKind::End, Line{.tag = "Ｆ新規", .parameter = "\\data\\end.txt"});
  }
  int repeatSteps() const {
    int n = 0;
    for (const auto& call : executors.calls) n += call.list == ListKind::Repeat;
    return n;
  }

  PasteRecorder pastes{desk.clipboard};
  ops::MouseExecutor mouse{desk.input, desk.screen, desk.clock, settings()};
  ops::TextPaste paste{desk.clipboard, pastes, desk.clock, settings()};
  ops::ExecutorRegistry registry{mouse, paste, &substituter};
  ops::ValueSinks sinks{desk.clipboard, variables};
  ops::DataFileSteps dataSteps{ops::DataFileServices{files, paste, sinks, &substituter}};
  ops::FileStepServices fileServices{files, sinks, &substituter};
};

TEST_F(DataFilePlayerTest, LinesFromTheStartLineOnePerPassThenTheEndList) {
  files.store("/data/list.txt", "L1\r\nL2\r\nL3\r\n");
  doc().repeatCount = "10";
  add(ListKind::Repeat, Line{.tag = "読込み", .parameter = "\\data\\list.txt,2"});

  player->start();
  ASSERT_TRUE(runToIdle());
  EXPECT_EQ(pastes.pasted, (std::vector<std::string>{"L2", "L3"}));
  EXPECT_EQ(repeatSteps(), 3);  // the third pass found no line
  EXPECT_TRUE(files.content.contains("/data/end.txt"));
}

TEST_F(DataFilePlayerTest, CsvRowsFeedTheColumnsOfEachPass) {
  files.store("/data/rows.csv", "a,b\r\nc,d\r\n");
  doc().repeatCount = "10";
  add(ListKind::Repeat, Line{.tag = "CSV   ", .parameter = "\\data\\rows.csv"});
  add(ListKind::Repeat, Line{.tag = "Column", .parameter = "2"});
  add(ListKind::Repeat, Line{.tag = "Column", .parameter = sj("1,$first$")});

  player->start();
  ASSERT_TRUE(runToIdle());
  EXPECT_EQ(pastes.pasted, (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(variables.find("$first$")->value, "c");
  EXPECT_TRUE(files.content.contains("/data/end.txt"));
}

TEST_F(DataFilePlayerTest, AMissingDataFileStopsThePlay) {
  doc().repeatCount = "10";
  add(ListKind::Repeat, Line{.tag = "読込み", .parameter = "\\data\\none.txt"});

  player->start();
  ASSERT_TRUE(runToIdle());
  EXPECT_EQ(repeatSteps(), 1);
  EXPECT_FALSE(files.content.contains("/data/end.txt"));
}

}  // namespace
}  // namespace quillon::player::testing
