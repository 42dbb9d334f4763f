// The spreadsheet step played by the real player with every executor, on
// real workbook files: the book stays open across a link and is saved when
// the play ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ops/workbook_fixtures.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_registry.h"
#include "player/player_assembly.h"
#include "support/player_stand_ins.h"

namespace quillon::player::testing {
namespace {

using cp932::sj;
using ops::testing_support::dump;
using ops::testing_support::fixture;
using ops::testing_support::readBytes;
using ops::testing_support::TemporaryFolder;

class ExcelPlayerTest : public ::testing::Test {
 protected:
  ExcelPlayerTest() {
    documents.doc.settings.stepInterval = 0;
    folder.file("book.xlsx", readBytes(fixture("book.xlsx")));
    bookPath = sj(folder.path() + "/book.xlsx");
    std::filesystem::create_directory(folder.path() + "/Log");
  }
  // A play makes the macro's folder the working folder.
  ~ExcelPlayerTest() override { std::filesystem::current_path(workingFolder); }

  model::MacroDocument macro(std::initializer_list<Line> begin) {
    model::MacroDocument document;
    document.settings.stepInterval = 0;
    for (const Line& line : begin) document.begin.push_back(line.in(model::ListKind::Begin));
    return document;
  }
  Line excel(const std::string& parameter) { return Line{.tag = "Excel ", .parameter = parameter}; }
  std::string variable(const std::string& name) {
    const ops::THensu* entry = parts.variables().find(sj(name));
    return entry ? cp932::toUtf8(entry->value) : "<undefined>";
  }
  void play() {
    parts.player().start();
    ASSERT_TRUE(
        desk.clock.runUntil([&] { return !parts.player().playing(); }, std::chrono::hours(1)));
  }

  const std::filesystem::path workingFolder = std::filesystem::current_path();
  TemporaryFolder folder;
  std::string bookPath;
  platform::sim::SimDesktop desk;
  platform::PosixFiles files;
  platform::sim::SimRegistry registry;
  RecordingView view;
  FakeDocuments documents;
  PlayerAssembly parts{
      PlayerBackends{files, desk.system, desk.clipboard, desk.clock, desk.input, desk.windows,
                     desk.screen,
                     LogSettings{folder.path() + "/Log/", folder.path() + "/results/",
                                 "qnresult.csv", folder.path() + "/pic/"},
                     registry},
      PlayerHost{view, documents, desk.prompter}};
};

TEST_F(ExcelPlayerTest, AMacroAndTheMacroItLinksToShareTheOpenBookSavedAtTheEnd) {
  // The linked macro copies the book as it is on disk when it runs: the link
  // must not have saved it yet.
  const std::string subPath = folder.file("sub.stv", "");
  const std::string atLink = sj(folder.path() + "/at-link.xlsx");
  documents.library[subPath] = macro({
      excel("read," + bookPath + ",Data,9,1,$sub$"),
      excel("write," + bookPath + ",Data,10,1,sub"),
      Line{.tag = "Ｆｺﾋﾟｰ", .parameter = bookPath + "," + atLink},
  });
  documents.doc = macro({
      excel("read," + bookPath + ",,1,1,$v$"),
      excel("write," + bookPath + ",Data,9,1,$v$-copy"),
      excel("write," + bookPath + ",Data,9,2,42"),
      excel("rows_count," + bookPath + ",Data,,,$rows$"),
      excel("cols_count," + bookPath + ",Data,,,$cols$"),
      Line{.tag = "連携Ｂ", .parameter = sj(subPath)},
  });
  documents.doc.path = sj(folder.path() + "/main.stv");

  play();
  EXPECT_EQ(variable("$v$"), "name");
  EXPECT_EQ(variable("$rows$"), "9");
  EXPECT_EQ(variable("$cols$"), "8");
  EXPECT_EQ(variable("$sub$"), "name-copy");
  EXPECT_EQ(readBytes(folder.path() + "/at-link.xlsx"), readBytes(fixture("book.xlsx")));

  const std::multiset<std::string> after = dump(folder.path() + "/book.xlsx");
  const std::string plain = " bold=False fill=00000000 fmt=General";
  EXPECT_TRUE(after.contains("Data!A9=str:'name-copy'" + plain));
  EXPECT_TRUE(after.contains("Data!B9=int:42" + plain));
  EXPECT_TRUE(after.contains("Data!A10=str:'sub'" + plain));
}

TEST_F(ExcelPlayerTest, StopSavesTheWrittenBookAndAFailingStepLetsThePlayGoOn) {
  documents.doc = macro({
      excel("write," + bookPath + ",,1,1,first"),
      excel("read," + sj(folder.path()) + "/missing.xlsx,,1,1,$never$"),
      excel("write," + bookPath + ",,65537,1,never"),
      excel("read," + bookPath + ",,1,1,$v$"),
  });
  play();
  EXPECT_EQ(variable("$v$"), "first");
  EXPECT_EQ(variable("$never$"), "<undefined>");
  EXPECT_TRUE(dump(folder.path() + "/book.xlsx")
                  .contains("Data!A1=str:'first' bold=False fill=00000000 fmt=General"));
  const std::string log = cp932::toUtf8(readBytes(parts.log().path()));
  EXPECT_NE(log.find("ブックがありません"), std::string::npos) << log;
  EXPECT_NE(log.find("範囲外"), std::string::npos) << log;

  // The program's close releases a book a step left open outside a play.
  model::StepColumns step;
  step.kindTag = sj("Excel ");
  step.parameter = "write," + bookPath + ",,2,1,closing";
  ops::StepContext context{step, model::ListKind::Begin, 0, true, parts.player()};
  parts.executors().execute(step.kindTag, context);
  EXPECT_FALSE(dump(folder.path() + "/book.xlsx")
                   .contains("Data!A2=str:'closing' bold=False fill=00000000 fmt=General"));
  parts.releaseSpreadsheets();
  EXPECT_TRUE(dump(folder.path() + "/book.xlsx")
                  .contains("Data!A2=str:'closing' bold=False fill=00000000 fmt=General"));
}

}  // namespace
}  // namespace quillon::player::testing
