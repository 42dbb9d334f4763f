#include "model/macro_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "model/macro_file.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"

#include "platform/sim/sim_files.h"

namespace quillon::model {
namespace {

using cp932::sj;

using FakeFiles = platform::sim::SimFiles;

MacroDocument namedDocument(const std::string& path) {
  MacroDocument doc;
  doc.path = path;
  doc.begin = {sj("0000,0000,0000,起　動,メモ帳")};
  doc.repeatCount = "4";
  doc.modified = true;
  return doc;
}

TEST(MacroSave, BackupPathDropsTheLastFourCharacters) {
  EXPECT_EQ(backupPathFor("/m/a.stv"), "/m/a.bak");
  EXPECT_EQ(backupPathFor("/m/a.stvu"), "/m/a..bak");
  EXPECT_EQ(backupPathFor("/m/マクロ.stv"), "/m/マクロ.bak");
  EXPECT_EQ(backupPathFor("/m/のマクロ"), "/m/.bak");  // characters, never half of one
}

TEST(MacroSave, BackupRule) {
  struct Case {
    const char* name;
    bool makeBackup;
    std::map<std::string, std::string> before;
    bool failRenames;
    bool backupMade;
    std::string backupAfter;  // "" = no backup file
  };
  const std::vector<Case> cases = {
      {"option off", false, {{"/m/a.stv", "old"}}, false, false, ""},
      {"no file yet", true, {}, false, false, ""},
      {"file moved to the backup", true, {{"/m/a.stv", "old"}}, false, true, "old"},
      {"an existing backup stays",
       true,
       {{"/m/a.stv", "old"}, {"/m/a.bak", "older"}},
       false,
       false,
       "older"},
      {"a failing rename still saves", true, {{"/m/a.stv", "old"}}, true, false, ""},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.content = c.before;
    files.failRenames = c.failRenames;
    MacroDocument doc = namedDocument("/m/a.stv");
    const SaveOutcome outcome = saveMacro(files, doc, c.makeBackup);
    EXPECT_TRUE(outcome.saved) << c.name;
    EXPECT_EQ(outcome.reason, "") << c.name;
    EXPECT_FALSE(doc.modified) << c.name;
    EXPECT_EQ(files.content["/m/a.stv"], writeMacro(doc)) << c.name;
    EXPECT_EQ(outcome.backupMade, c.backupMade) << c.name;
    EXPECT_EQ(outcome.backupPath, c.backupMade ? "/m/a.bak" : "") << c.name;
    const auto backup = files.content.find("/m/a.bak");
    EXPECT_EQ(backup == files.content.end() ? "" : backup->second, c.backupAfter) << c.name;
  }
}

TEST(MacroSave, FailedWritePutsTheFileBackAndKeepsTheDocumentModified) {
  for (bool makeBackup : {false, true}) {
    FakeFiles files;
    files.content["/m/a.stv"] = "the user's macro";
    files.failWrites = true;
    MacroDocument doc = namedDocument("/m/a.stv");
    const SaveOutcome outcome = saveMacro(files, doc, makeBackup);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.reason, "disk full");
    EXPECT_FALSE(outcome.backupMade);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(files.content, (std::map<std::string, std::string>{{"/m/a.stv", "the user's macro"}}))
        << "backup " << makeBackup;
  }
}

TEST(MacroSave, UntitledDocumentIsNotWritten) {
  FakeFiles files;
  MacroDocument doc;
  doc.modified = true;
  const SaveOutcome outcome = saveMacro(files, doc, true);
  EXPECT_FALSE(outcome.saved);
  EXPECT_FALSE(outcome.reason.empty());
  EXPECT_TRUE(doc.modified);
  EXPECT_TRUE(files.content.empty());
}

TEST(MacroSave, SavingTwiceKeepsTheFileAsItWasBeforeTheFirstSave) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("macro_save_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "macro.stv").string();
  std::ofstream(path, std::ios::binary) << "original";

  platform::PosixFiles files;
  MacroDocument doc = namedDocument(path);
  ASSERT_TRUE(saveMacro(files, doc, true).saved);
  doc.repeatCount = "9";
  ASSERT_TRUE(saveMacro(files, doc, true).saved);

  EXPECT_EQ(files.readAll((dir / "macro.bak").string()).value, "original");
  EXPECT_EQ(files.readAll(path).value, writeMacro(doc));
  std::filesystem::remove_all(dir);
}

TEST(MacroLoad, SuccessGivesTheAbsolutePath) {
  FakeFiles files;
  MacroDocument saved = namedDocument("");
  files.content["/work/a.stv"] = writeMacro(saved);
  const LoadOutcome outcome = loadMacroFile(files, "a.stv", {});
  ASSERT_TRUE(outcome.loaded) << outcome.reason;
  EXPECT_EQ(outcome.document.path, "/work/a.stv");
  EXPECT_EQ(outcome.document.begin, saved.begin);
  EXPECT_EQ(outcome.document.repeatCount, "4");
  EXPECT_FALSE(outcome.document.modified);
  EXPECT_EQ(outcome.message, "");
}

TEST(MacroLoad, FailureNeverKeepsThePathAndNamesTheFile) {
  FakeFiles files;
  const std::string noCount = std::string(kMacroHeaderMarker) + encodeSettingsBlock({}) +
                              "\r\nBegin\r\nb1\r\nRepeat\r\nr1\r\nEnd\r\n";
  files.content["/work/マクロ.stv"] = noCount;
  const std::string expectedMessage = sj("/work/マクロ.stvは正常に読み込めませんでした。") + "\r\n";

  LoadOutcome outcome = loadMacroFile(files, "マクロ.stv", {});
  EXPECT_FALSE(outcome.loaded);
  EXPECT_EQ(outcome.document.path, "");
  EXPECT_EQ(outcome.message, expectedMessage);
  EXPECT_EQ(outcome.document.begin, std::vector<std::string>{"b1"});  // what was read so far
  EXPECT_EQ(outcome.document.repeat, std::vector<std::string>{"r1"});

  files.content.clear();
  outcome = loadMacroFile(files, "/work/マクロ.stv", {});
  EXPECT_FALSE(outcome.loaded);
  EXPECT_EQ(outcome.document.path, "");
  EXPECT_EQ(outcome.message, expectedMessage);
  EXPECT_EQ(outcome.reason, "no such file");
}

}  // namespace
}  // namespace quillon::model
