#include "ops/excel_step.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ops/step_rig.h"
#include "ops/workbook_fixtures.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"

namespace quillon::ops {
namespace {

using cp932::sj;
using testing_support::dump;
using testing_support::fixture;
using testing_support::readBytes;
using testing_support::TemporaryFolder;

// The step on real workbook files in a fresh folder, run through the
// registry with the player's pass first, as the player runs it.
class ExcelStepTest : public ::testing::Test {
 protected:
  ExcelStepTest() { registerExcelStep(rig.registry, steps); }

  // Copies a fixture into the folder under `name` (UTF-8); its path in CP932.
  std::string book(const std::string& name, const std::string& from = "book.xlsx") {
    folder.file(name, readBytes(fixture(from)));
    return sj(folder.path() + "/" + name);
  }
  void run(const std::string& parameter) { rig.runPassed("Excel ", parameter); }
  std::string logText() const {
    std::string all;
    for (const std::string& line : log) all += cp932::toUtf8(line) + "\n";
    return all;
  }

  TemporaryFolder folder;
  testing::StepRig rig;
  platform::PosixFiles files;
  std::vector<std::string> log;
  ExcelSteps steps{ExcelServices{files, rig.sinks, &rig.substituter,
                                 [this](std::string_view text) {
                                   return rig.substituter.playerPass(text,
                                                                     Substituter::Column::Parameter,
                                                                     sj("Excel "), '0', true);
                                 },
                                 [this](const std::string& line) { log.push_back(line); }}};
};

TEST_F(ExcelStepTest, ReadsWritesCountsAndSavesOnRelease) {
  const std::string path = book("帳簿.xlsx");
  rig.variables.set(sj("$name$"), sj("日本語の値"));
  run("read," + path + ",,1,1,$v$");
  run("read," + path + ",Data,2,1,!CLIP!");
  run("read," + path + ",Data,3,0,$row$");
  run("rows_count," + path + ",Data,,,$rows$");
  run("cols_count," + path + ",Data,,,$cols$");
  run("read," + path + sj(",日本語,1,2,$osaka$"));
  run("write," + path + ",Data,9,1,$name$");
  run("write," + path + ",Data,9,2,42");
  run("write," + path + ",Data,9,3,text");
  run("read," + path + ",Data,9,1,$back$");

  EXPECT_EQ(rig.variable("$v$"), "name");
  EXPECT_EQ(rig.desk.clipboard.content, sj("日本語のテキスト"));
  EXPECT_EQ(rig.variable("$row$"), "1,\"a,b\",c,,,,,");  // up to the last used column
  EXPECT_EQ(rig.variable("$rows$"), "7");
  EXPECT_EQ(rig.variable("$cols$"), "8");
  EXPECT_EQ(rig.variable("$osaka$"), sj("大阪"));
  EXPECT_EQ(rig.variable("$back$"), sj("日本語の値"));
  ASSERT_EQ(steps.table().size(), 1u);  // one record for the book, whatever the sheet
  EXPECT_TRUE(steps.table()[0].written);
  // Nothing is on disk before the release.
  EXPECT_EQ(readBytes(folder.path() + "/帳簿.xlsx"), readBytes(fixture("book.xlsx")));

  run("Release");
  EXPECT_TRUE(steps.table().empty());
  std::multiset<std::string> expected = dump(fixture("book.xlsx"));
  const std::string plain = " bold=False fill=00000000 fmt=General";
  expected.insert("Data!A9=str:'日本語の値'" + plain);
  expected.insert("Data!B9=int:42" + plain);
  expected.insert("Data!C9=str:'text'" + plain);
  EXPECT_EQ(dump(folder.path() + "/帳簿.xlsx"), expected);
  // Every step held the running list and let it go.
  EXPECT_EQ(rig.player.holds, 11);
  EXPECT_EQ(rig.player.releases, 11);
  EXPECT_TRUE(log.empty()) << logText();
}

TEST_F(ExcelStepTest, ARelativePathIsMadeFullAndFindsTheSameRecord) {
  const std::string path = book("rel.xlsx");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  run("read,rel.xlsx,,1,1,$a$");
  run("read," + path + ",,1,2,$b$");
  std::filesystem::current_path(before);
  EXPECT_EQ(rig.variable("$a$"), "name");
  EXPECT_EQ(rig.variable("$b$"), "12.5");
  ASSERT_EQ(steps.table().size(), 1u);
  EXPECT_EQ(steps.table()[0].path, folder.path() + "/rel.xlsx");
}

TEST_F(ExcelStepTest, AReleaseWithoutWritesLeavesTheFileAlone) {
  const std::string path = book("plain.xlsx");
  const std::string disk = folder.path() + "/plain.xlsx";
  ::chmod(disk.c_str(), 0644);
  struct stat before {};
  ::stat(disk.c_str(), &before);
  run("read," + path + ",,1,1,$v$");
  steps.release();
  struct stat after {};
  ::stat(disk.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not even rewritten
  EXPECT_TRUE(steps.table().empty());
}

// Each refusal: nothing written, a run-log line saying why, the list let go.
TEST_F(ExcelStepTest, BadInputEndsTheStepWithALogLineAndNothingWritten) {
  folder.file("text.xlsx", "just text");
  folder.file("other.zip.xlsx", testing_support::zipOf({{"readme.txt", "hello"}}));
  const std::string good = book("good.xlsx");
  const std::string arrays = book("arrays.xlsx", "shared.xlsx");
  const std::string dir = sj(folder.path());
  struct Case {
    std::string parameter;
    const char* logged;
  };
  const Case cases[] = {
      {"read," + dir + "/missing.xlsx,,1,1,$v$", "ブックがありません"},
      {"read," + dir + "/text.xlsx,,1,1,$v$", "zip"},
      {"read," + dir + "/other.zip.xlsx,,1,1,$v$", "workbook"},
      {"read," + good + ",Nope,1,1,$v$", "シートがありません"},
      {"write," + good + ",,65537,1,x", "範囲外"},
      {"write," + good + ",,1,257,x", "範囲外"},
      {"write," + good + ",,99999999999,1,x", "範囲外"},
      {"write," + good + ",,1,-99999999999,x", "範囲外"},
      {"write," + good + ",,0,1,x", "範囲外"},
      {"write," + good + ",,1", "項目が足りません"},
      {"paint," + good + ",,1,1,x", "操作が違います"},
      {"write," + arrays + ",,2,4,x", "array formula"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cp932::toUtf8(c.parameter));
    log.clear();
    run(c.parameter);
    EXPECT_NE(logText().find(c.logged), std::string::npos) << logText();
    EXPECT_EQ(rig.player.holds, rig.player.releases);
  }
  EXPECT_EQ(rig.variable("$v$"), "<undefined>");
  steps.release();
  EXPECT_EQ(readBytes(folder.path() + "/good.xlsx"), readBytes(fixture("book.xlsx")));
  EXPECT_EQ(readBytes(folder.path() + "/arrays.xlsx"), readBytes(fixture("shared.xlsx")));
  // Row 65536 and column 256 are still in range.
  run("write," + good + ",,65536,256,edge");
  run("read," + good + ",,65536,256,$edge$");
  EXPECT_EQ(rig.variable("$edge$"), "edge");
  // An empty parameter does nothing at all.
  const int holds = rig.player.holds;
  run("");
  EXPECT_EQ(rig.player.holds, holds);
}

TEST_F(ExcelStepTest, ReadOnlyAndLegacyBooksAreNeverWritten) {
  const std::string readOnly = book("ro.xlsx");
  ::chmod((folder.path() + "/ro.xlsx").c_str(), 0444);
  const std::string legacy = book("old.xls", "legacy.xls");
  run("write," + readOnly + ",,1,1,x");
  run("write," + legacy + ",,1,1,x");
  run("read," + legacy + ",,1,1,$legacy$");
  run("release");
  EXPECT_EQ(rig.variable("$legacy$"), "legacy");
  EXPECT_NE(logText().find("読み取り専用"), std::string::npos) << logText();
  EXPECT_NE(logText().find(".xls"), std::string::npos) << logText();
  EXPECT_EQ(readBytes(folder.path() + "/ro.xlsx"), readBytes(fixture("book.xlsx")));
  EXPECT_EQ(readBytes(folder.path() + "/old.xls"), readBytes(fixture("legacy.xls")));
  EXPECT_EQ(rig.player.holds, rig.player.releases);
}

// The folder cannot take the new file: the book stays as it was, no
// temporary is left, and the run log says why. Root writes anywhere, so
// then the steps run as nobody in a child.
TEST_F(ExcelStepTest, AFailedSaveLeavesTheBookIntactAndLogs) {
  const std::string path = book("kept.xlsx");
  const std::string disk = folder.path() + "/kept.xlsx";
  ::chmod(disk.c_str(), 0666);
  ::chmod(folder.path().c_str(), 0555);
  auto attempt = [&] {
    run("write," + path + ",,9,1,x");
    run("release");
    return logText().find("保存できません") != std::string::npos ? 0 : 1;
  };
  int result = -1;
  if (::geteuid() == 0) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? attempt() : 2);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) result = WEXITSTATUS(status);
  } else {
    result = attempt();
    EXPECT_TRUE(steps.table().empty());
  }
  ::chmod(folder.path().c_str(), 0700);
  EXPECT_EQ(result, 0) << "the run log names the failed save";
  EXPECT_EQ(readBytes(disk), readBytes(fixture("book.xlsx")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ExcelStepTest, ABookChangedOnDiskSinceOpenedKeepsTheirVersion) {
  const std::string path = book("shared.xlsx");
  run("write," + path + ",,1,1,mine");
  // Someone else saves the book meanwhile.
  const std::string theirs = readBytes(fixture("calc.xlsx"));
  folder.file("shared.xlsx", theirs);
  run("release");
  EXPECT_EQ(readBytes(folder.path() + "/shared.xlsx"), theirs);
  EXPECT_NE(logText().find("変更"), std::string::npos) << logText();
  EXPECT_TRUE(steps.table().empty());
}

}  // namespace
}  // namespace quillon::ops
