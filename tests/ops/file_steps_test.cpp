#include "ops/file_steps.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ops/step_rig.h"
#include "platform/child_process.h"
#include "platform/posix/posix_files.h"
#include "platform/sim/sim_files.h"

namespace quillon::ops {
namespace {

namespace fs = std::filesystem;
using cp932::sj;
using testing::StepRig;

// Relative path -> content; a folder is its path with a trailing "/".
using Tree = std::map<std::string, std::string>;

// A folder to work in, on the real file system or in memory.
class Workspace {
 public:
  virtual ~Workspace() = default;
  virtual platform::Files& files() = 0;
  virtual std::string root() const = 0;
  virtual void put(const std::string& relative, const std::string& content) = 0;
  virtual Tree snapshot() = 0;
  void put(const Tree& tree) {
    for (const auto& [path, content] : tree) put(path, content);
  }
  // A parameter as a macro made on Windows writes it: "{}" is the root, with
  // backslashes; the text becomes CP932.
  std::string parameter(std::string_view utf8) const {
    std::string root = this->root();
    std::replace(root.begin(), root.end(), '/', '\\');
    std::string out(utf8);
    for (std::size_t at; (at = out.find("{}")) != std::string::npos;) out.replace(at, 2, root);
    return sj(out);
  }
};

class PosixWorkspace : public Workspace {
 public:
  PosixWorkspace() {
    std::string pattern = (fs::temp_directory_path() / "quillon-file-steps-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
  }
  ~PosixWorkspace() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  using Workspace::put;
  platform::Files& files() override { return files_; }
  std::string root() const override { return root_; }
  void put(const std::string& relative, const std::string& content) override {
    const fs::path path = fs::path(root_) / relative;
    if (relative.ends_with('/')) {
      fs::create_directories(path);
      return;
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  Tree snapshot() override {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      const std::string relative = fs::relative(entry.path(), root_).string();
      if (entry.is_symlink()) {
        tree[relative + "@"] = "";
      } else if (entry.is_directory()) {
        tree[relative + "/"] = "";
      } else {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        tree[relative] = content.str();
      }
    }
    return tree;
  }

 private:
  std::string root_;
  platform::PosixFiles files_;
};

class SimWorkspace : public Workspace {
 public:
  SimWorkspace() { files_.folders.insert(kRoot); }
  using Workspace::put;
  platform::Files& files() override { return files_; }
  std::string root() const override { return kRoot; }
  void put(const std::string& relative, const std::string& content) override {
    const std::string path = kRoot + "/" + relative;
    if (relative.ends_with('/')) {
      files_.folders.insert(path.substr(0, path.size() - 1));
    } else {
      files_.store(path, content);
    }
  }
  Tree snapshot() override {
    Tree tree;
    auto addFolders = [&](std::string relative) {
      for (auto slash = relative.rfind('/'); slash != std::string::npos;
           slash = relative.rfind('/')) {
        relative.resize(slash);
        tree[relative + "/"] = "";
      }
    };
    const std::string prefix = kRoot + "/";
    for (const auto& [path, content] : files_.content) {
      if (!path.starts_with(prefix)) continue;
      tree[path.substr(prefix.size())] = content;
      addFolders(path.substr(prefix.size()));
    }
    for (const std::string& folder : files_.folders) {
      if (!folder.starts_with(prefix)) continue;
      tree[folder.substr(prefix.size()) + "/"] = "";
      addFolders(folder.substr(prefix.size()));
    }
    return tree;
  }

 private:
  static inline const std::string kRoot = "/sim";
  platform::sim::SimFiles files_;
};

// The file steps registered on a rig, working in one workspace.
struct FileStepsRig {
  explicit FileStepsRig(Workspace& space) : workspace(space) {
    registerFileSteps(rig.registry, services);
  }
  void run(const char* tag, std::string_view parameter) {
    rig.run(tag, workspace.parameter(parameter));
  }

  Workspace& workspace;
  StepRig rig;
  FileStepServices services{workspace.files(), rig.sinks, &rig.substituter};
};

// ---- Copy, move, delete, rename: on disk and in memory alike ----

const Tree kStart = {
    {"a/", ""},     {"a/1.txt", "one"},       {"a/2.log", "two"},
    {"a/sub/", ""}, {"a/sub/3.txt", "three"}, {"b.txt", "bee"},
};

struct ShellCase {
  const char* name;
  const char* tag;
  const char* parameter;
  Tree added;
  std::vector<std::string> removed;
  bool holdsTheList = true;
};

Tree expected(const ShellCase& c) {
  Tree tree = kStart;
  for (const auto& [path, content] : c.added) tree[path] = content;
  for (const std::string& path : c.removed) tree.erase(path);
  return tree;
}

const std::vector<std::string> kContentsOfA = {"a/1.txt", "a/2.log", "a/sub/", "a/sub/3.txt"};
const Tree kCopyOfA = {
    {"c/", ""}, {"c/1.txt", "one"}, {"c/2.log", "two"}, {"c/sub/", ""}, {"c/sub/3.txt", "three"}};

const ShellCase kShellCases[] = {
    {"copy a file to a new name", "Ｆｺﾋﾟｰ", "{}\\b.txt,{}\\c.txt", {{"c.txt", "bee"}}, {}},
    {"copy a file into a folder", "Ｆｺﾋﾟｰ", "{}\\b.txt,{}\\a", {{"a/b.txt", "bee"}}, {}},
    {"copy matches of a wildcard",
     "Ｆｺﾋﾟｰ",
     "{}\\a\\*.txt,{}\\t",
     {{"t/", ""}, {"t/1.txt", "one"}},
     {}},
    {"copy a folder's contents (d)", "Ｆｺﾋﾟｰ", "{}\\a,{}\\c,d", kCopyOfA, {}},
    {"copy a folder into itself (d)", "Ｆｺﾋﾟｰ", "{}\\a,{}\\a\\in,d", {}, {}},
    {"copy a folder's files (f)",
     "Ｆｺﾋﾟｰ",
     "{}\\a,{}\\c,f",
     {{"c/", ""}, {"c/1.txt", "one"}, {"c/2.log", "two"}},
     {}},
    {"copy a missing file", "Ｆｺﾋﾟｰ", "{}\\none.txt,{}\\c.txt", {}, {}, false},
    {"copy a folder without an option", "Ｆｺﾋﾟｰ", "{}\\a,{}\\c", {}, {}, false},
    {"move a file into a folder", "Ｆ移動", "{}\\b.txt,{}\\a", {{"a/b.txt", "bee"}}, {"b.txt"}},
    {"move a folder's contents (d)", "Ｆ移動", "{}\\a,{}\\c,d", kCopyOfA, kContentsOfA},
    {"move a folder's files (f)",
     "Ｆ移動",
     "{}\\a,{}\\c,f",
     {{"c/", ""}, {"c/1.txt", "one"}, {"c/2.log", "two"}},
     {"a/1.txt", "a/2.log"}},
    {"move a folder onto itself (d)", "Ｆ移動", "{}\\a,{}\\a,d", {}, {}},
    {"delete a file", "Ｆ削除", "{}\\b.txt", {}, {"b.txt"}},
    {"delete matches of a wildcard only", "Ｆ削除", "{}\\a\\*.txt", {}, {"a/1.txt"}},
    {"delete *.* (the files)", "Ｆ削除", "{}\\a\\*.*", {}, {"a/1.txt", "a/2.log"}},
    {"delete a folder (a)",
     "Ｆ削除",
     "{}\\a,a",
     {},
     {"a/", "a/1.txt", "a/2.log", "a/sub/", "a/sub/3.txt"}},
    {"empty a folder (d)", "Ｆ削除", "{}\\a,d", {}, kContentsOfA},
    {"empty a folder written D", "Ｆ削除", "{}\\a,D", {}, kContentsOfA},
    {"delete a folder's files (f)", "Ｆ削除", "{}\\a,f", {}, {"a/1.txt", "a/2.log"}},
    {"delete a folder without an option", "Ｆ削除", "{}\\a", {}, {}, false},
    {"rename a file", "Ｆﾘﾈｰﾑ", "{}\\b.txt,{}\\c.txt", {{"c.txt", "bee"}}, {"b.txt"}},
    {"rename onto an existing file", "Ｆﾘﾈｰﾑ", "{}\\b.txt,{}\\a\\1.txt", {}, {}},
};

class ShellOperationsTest : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<Workspace> makeWorkspace() {
    if (GetParam()) return std::make_unique<SimWorkspace>();
    return std::make_unique<PosixWorkspace>();
  }
};

TEST_P(ShellOperationsTest, TouchOnlyWhatTheStepNamesAndHoldTheListMeanwhile) {
  for (const ShellCase& c : kShellCases) {
    auto workspace = makeWorkspace();
    workspace->put(kStart);
    FileStepsRig steps(*workspace);
    steps.run(c.tag, c.parameter);
    EXPECT_EQ(workspace->snapshot(), expected(c)) << c.name;
    EXPECT_EQ(steps.rig.player.holds, c.holdsTheList ? 1 : 0) << c.name;
    EXPECT_EQ(steps.rig.player.releases, steps.rig.player.holds) << c.name;
  }
}

TEST_P(ShellOperationsTest, ANameOfWildcardCharactersThatExistsIsThatOneFile) {
  // Linux names may hold "*" and "?"; the macro beside them must survive.
  const Tree start = {{"*", "star"}, {"?", "what"}, {"a", "x"},   {"macro.stv", "m"},
                      {"d/", ""},    {"e/", ""},    {"e/*/", ""}, {"e/b", "b"}};
  struct Case {
    const char* name;
    const char* tag;
    const char* parameter;
    Tree added;
    std::vector<std::string> removed;
  };
  const Case cases[] = {
      {"delete *", "Ｆ削除", "{}\\*", {}, {"*"}},
      {"delete ?", "Ｆ削除", "{}\\?", {}, {"?"}},
      {"copy * into a folder", "Ｆｺﾋﾟｰ", "{}\\*,{}\\d", {{"d/*", "star"}}, {}},
      {"copy * to a new name", "Ｆｺﾋﾟｰ", "{}\\*,{}\\copy", {{"copy", "star"}}, {}},
      {"move * into a folder", "Ｆ移動", "{}\\*,{}\\d", {{"d/*", "star"}}, {"*"}},
      {"delete a folder named * without an option", "Ｆ削除", "{}\\e\\*", {}, {}},
  };
  for (const Case& c : cases) {
    auto workspace = makeWorkspace();
    workspace->put(start);
    FileStepsRig steps(*workspace);
    steps.run(c.tag, c.parameter);
    Tree after = start;
    for (const auto& [path, content] : c.added) after[path] = content;
    for (const std::string& path : c.removed) after.erase(path);
    EXPECT_EQ(workspace->snapshot(), after) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ShellOperationsTest, ::testing::Values(false, true),
                         [](const auto& suite) { return suite.param ? "InMemory" : "OnDisk"; });

// ---- Steps on disk ----

class FileStepsTest : public ::testing::Test {
 protected:
  std::string read(const std::string& relative) {
    const Tree tree = workspace.snapshot();
    const auto it = tree.find(relative);
    return it == tree.end() ? "<missing>" : it->second;
  }
  std::string native(const std::string& relative) const {
    return cp932::fromUtf8(workspace.root() + "/" + relative);
  }

  PosixWorkspace workspace;
  FileStepsRig steps{workspace};
  StepRig& rig = steps.rig;
};

TEST_F(FileStepsTest, AFolderIsNeverCopiedIntoItselfWhateverThePathLooksLike) {
  workspace.put(Tree{{"a/1.txt", "one"}, {"a/sub/2.txt", "two"}});
  steps.run("Ｆｺﾋﾟｰ", "{}\\a\\..\\a,{}\\a\\in,d");
  EXPECT_EQ(workspace.snapshot(), (Tree{{"a/", ""},
                                        {"a/1.txt", "one"},
                                        {"a/in/", ""},
                                        {"a/in/1.txt", "one"},
                                        {"a/in/sub/", ""},
                                        {"a/in/sub/2.txt", "two"},
                                        {"a/sub/", ""},
                                        {"a/sub/2.txt", "two"}}));
}

TEST_F(FileStepsTest, WriteReplacesOrAppendsToExistingFilesOnly) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file
    const char* parameter;
    int times;
    const char* after;
  };
  const Case cases[] = {
      {"append twice", "", "{}\\t.txt,abc,add", 2, "abcabc"},
      {"replace twice", "", "{}\\t.txt,abc", 2, "abc"},
      {"two fields: the text add is appended", "x", "{}\\t.txt,add", 1, "xadd"},
      {"option in upper case", "x", "{}\\t.txt,y,ADD", 1, "xy"},
      {"comma placeholder in the text", "", "{}\\t.txt,a!COMMA!b", 1, "a,b"},
      {"missing file", nullptr, "{}\\t.txt,abc,add", 1, "<missing>"},
  };
  for (const Case& c : cases) {
    PosixWorkspace space;
    if (c.before) space.put("t.txt", c.before);
    FileStepsRig local(space);
    for (int i = 0; i < c.times; ++i) local.run("Ｆ書込", c.parameter);
    const Tree tree = space.snapshot();
    EXPECT_EQ(tree.contains("t.txt") ? tree.at("t.txt") : "<missing>", c.after) << c.name;
  }
}

TEST_F(FileStepsTest, WriteLeavesAReadOnlyFileAlone) {
  workspace.put("t.txt", "keep");
  ::chmod((workspace.root() + "/t.txt").c_str(), 0444);
  steps.run("Ｆ書込", "{}\\t.txt,new");
  EXPECT_EQ(read("t.txt"), "keep");
}

TEST_F(FileStepsTest, ReadAndLineCountStoreTheTextAsCrLfLines) {
  struct Case {
    const char* tag;
    std::string content;
    const char* option;
    std::string value;
  };
  const Case cases[] = {
      {"Ｆ読込", "a\r\nb\r\n\r\n\r\n", "", "a\r\nb\r\n\r\n\r\n"},
      {"Ｆ読込", "a\r\nb\r\n\r\n\r\n", ",改行除去", "a\r\nb"},
      {"Ｆ読込", "a\nb\rc", "", "a\r\nb\r\nc\r\n"},
      {"Ｆ読込", "a\n\n", ",改行除去", "a"},
      {"Ｆ読込", "", ",改行除去", ""},
      {"Ｆ行数", "", "", "0"},
      {"Ｆ行数", "x", "", "1"},
      {"Ｆ行数", "a\r\nb\r\n\r\n\r\n", "", "4"},
      {"Ｆ行数", "a\rb\nc\r\n", "", "3"},
  };
  for (const Case& c : cases) {
    workspace.put("f.txt", c.content);
    // A destination already defined stays the name (field 1 gets only the
    // guarded expansion), so the value lands in $v$ itself.
    rig.variables.set("$v$", "old");
    steps.run(c.tag, std::string("{}\\f.txt,$v$") + c.option);
    EXPECT_EQ(rig.variable("$v$"), c.value) << c.tag << " " << ::testing::PrintToString(c.content);
    EXPECT_EQ(rig.variable("old"), "<undefined>");
  }
}

TEST_F(FileStepsTest, ReadResultsGoToTheClipboardAVariableAsWrittenOrNowhere) {
  workspace.put("f.txt", "x");
  rig.desk.clipboard.content = "before";
  steps.run("Ｆ読込", "{}\\f.txt,!CLIP!");
  EXPECT_EQ(rig.desk.clipboard.content, "x\r\n");

  steps.run("Ｆ行数", "{}\\f.txt,plain");
  EXPECT_EQ(rig.variable("plain"), "1");

  const auto entriesBefore = rig.variables.entries().size();
  steps.run("Ｆ読込", "{}\\f.txt");
  steps.run("Ｆ読込", "{}\\f.txt,");
  EXPECT_EQ(rig.variables.entries().size(), entriesBefore);
  EXPECT_EQ(rig.desk.clipboard.content, "x\r\n");
}

TEST_F(FileStepsTest, MissingFilesAndFoldersChangeNothingAndReportNothing) {
  rig.variables.setErrorCode("BEFORE");
  rig.variables.set("$v$", "old");
  steps.run("Ｆ読込", "{}\\none.txt,$v$");
  steps.run("Ｆ行数", "{}\\none.txt,$v$");
  steps.run("Ｆ読込", "{},$v$");  // a folder is no file
  steps.run("ﾌｧｲﾙ数", "{}\\none,False,$v$");
  steps.run("Ｆ削除", "{}\\none.txt");
  EXPECT_EQ(rig.variable("$v$"), "old");
  EXPECT_EQ(rig.variable("!ERROR_CODE!"), "BEFORE");
  EXPECT_TRUE(rig.player.log.empty());
  EXPECT_EQ(rig.player.stops, 0);
  EXPECT_TRUE(workspace.snapshot().empty());
}

TEST_F(FileStepsTest, ReadAndLineCountTakeAFifoForAMissingFileWithoutWaiting) {
  ASSERT_EQ(::mkfifo((workspace.root() + "/f.txt").c_str(), 0600), 0);
  rig.variables.set("$v$", "old");
  // Opening a FIFO for reading waits for a writer that never comes.
  const int code = test_support::exitCodeInChild(
      [&] {
        steps.run("Ｆ読込", "{}\\f.txt,$v$");
        steps.run("Ｆ行数", "{}\\f.txt,$v$");
        return rig.variable("$v$") == "old" && rig.player.log.empty() ? 0 : 1;
      },
      std::chrono::seconds(5));
  EXPECT_EQ(code, 0);
}

TEST_F(FileStepsTest, CreateMakesOneFolderLevelAndNewFileNeverOverwrites) {
  workspace.put("keep.txt", "content");
  steps.run("Ｆ作成", "{}\\ソフト");  // "ソ" ends in the byte of a backslash
  steps.run("Ｆ作成", "{}\\x\\y");
  steps.run("Ｆ新規", "{}\\ソフト\\表.txt");
  steps.run("Ｆ新規", "{}\\keep.txt");
  steps.run("Ｆ新規", "{}\\no\\such.txt");
  EXPECT_EQ(workspace.snapshot(),
            (Tree{{"keep.txt", "content"}, {"ソフト/", ""}, {"ソフト/表.txt", ""}}));
}

TEST_F(FileStepsTest, CountAndListFindFilesDepthFirstWithoutFollowingLinks) {
  workspace.put(Tree{{"d/b.txt", "2"},
                     {"d/a.txt", "1"},
                     {"d/sub/c.txt", "3"},
                     {"d/sub/deeper/e.txt", "4"},
                     {"d/z.txt", "5"},
                     {"d/empty/", ""}});
  fs::create_directory_symlink(workspace.root() + "/d", workspace.root() + "/d/sub/loop");

  steps.run("ﾌｧｲﾙ数", "{}\\d,False,$top$");
  steps.run("ﾌｧｲﾙ数", "{}\\d\\,TRUE,!CLIP!");
  steps.run("Ｆ列挙", "{}\\d,True,$list$");
  steps.run("Ｆ列挙", "{}\\d,no,$flat$");
  EXPECT_EQ(rig.variable("$top$"), "3");
  EXPECT_EQ(rig.desk.clipboard.content, "5");
  EXPECT_EQ(rig.variable("$list$"),
            native("d/a.txt") + "\r\n" + native("d/b.txt") + "\r\n" + native("d/sub/c.txt") +
                "\r\n" + native("d/sub/deeper/e.txt") + "\r\n" + native("d/z.txt") + "\r\n");
  EXPECT_EQ(rig.variable("$flat$"),
            native("d/a.txt") + "\r\n" + native("d/b.txt") + "\r\n" + native("d/z.txt") + "\r\n");
}

TEST_F(FileStepsTest, CountNeedsAVariableOrClipboardDestinationListDoesNot) {
  workspace.put("d/a.txt", "1");
  steps.run("ﾌｧｲﾙ数", "{}\\d,False,count");
  steps.run("ﾌｧｲﾙ数", "{}\\d,False");
  steps.run("Ｆ列挙", "{}\\none,False,listed");
  steps.run("Ｆ列挙", "{}\\d,False,named");
  EXPECT_EQ(rig.variable("count"), "<undefined>");
  EXPECT_EQ(rig.variable("listed"), "");
  EXPECT_EQ(rig.variable("named"), native("d/a.txt") + "\r\n");
}

}  // namespace
}  // namespace quillon::ops
