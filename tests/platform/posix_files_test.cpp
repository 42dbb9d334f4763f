#include "platform/posix/posix_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillon-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  void put(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
  static mode_t modeOf(const std::string& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    return info.st_mode & 07777;
  }

  fs::path dir;
  PosixFiles files;
};

TEST_F(PosixFilesTest, WriteThenReadKeepsEveryByte) {
  const std::string content("\x82\xA0\x00\r\n\xFF end", 10);
  ASSERT_EQ(files.writeAtomically(path("a.stv"), content), std::nullopt);
  auto read = files.readAll(path("a.stv"));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read.value, content);
  EXPECT_EQ(entries(), (std::set<std::string>{"a.stv"}));

  ASSERT_EQ(files.writeAtomically(path("a.stv"), ""), std::nullopt);
  EXPECT_EQ(*files.readAll(path("a.stv")).value, "");
}

TEST_F(PosixFilesTest, ReadFailuresGiveTheReason) {
  auto missing = files.readAll(path("none"));
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.reason.find("No such file or directory"), std::string::npos)
      << missing.error.reason;
  auto folder = files.readAll(dir.string());
  EXPECT_FALSE(folder);
  EXPECT_NE(folder.error.reason.find("Is a directory"), std::string::npos) << folder.error.reason;
}

TEST_F(PosixFilesTest, ReplacingKeepsModeAndOwnerAndANewFileFollowsTheUmask) {
  put("old.ini", "old");
  ::chmod(path("old.ini").c_str(), 0600);
  // Root saving a user's file must leave it the user's.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path("old.ini").c_str(), 4321, 4321), 0);
  }
  ASSERT_EQ(files.writeAtomically(path("old.ini"), "new"), std::nullopt);
  EXPECT_EQ(modeOf(path("old.ini")), 0600u);
  EXPECT_EQ(*files.readAll(path("old.ini")).value, "new");
  if (root) {
    struct stat info {};
    ::stat(path("old.ini").c_str(), &info);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4321u);
  }

  const mode_t previous = ::umask(027);
  const auto error = files.writeAtomically(path("fresh.ini"), "x");
  ::umask(previous);
  ASSERT_EQ(error, std::nullopt);
  EXPECT_EQ(modeOf(path("fresh.ini")), 0640u);
  EXPECT_EQ(entries(), (std::set<std::string>{"old.ini", "fresh.ini"}));
}

TEST_F(PosixFilesTest, WritingThroughASymbolicLinkKeepsTheLink) {
  put("real.txt", "old");
  fs::create_symlink("real.txt", dir / "link.txt");
  ASSERT_EQ(files.writeAtomically(path("link.txt"), "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(*files.readAll(path("real.txt")).value, "new");
  EXPECT_EQ(entries(), (std::set<std::string>{"real.txt", "link.txt"}));
}

// Permission bits do not stop root, so failures come from the shape of the tree.
TEST_F(PosixFilesTest, FailedWritesReportAndLeaveNothingBehind) {
  put("plain", "a file where a folder is expected");
  fs::create_directory(dir / "folder");
  put("folder/inside", "kept");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing/x.txt", "No such file or directory"},
      {"plain/x.txt", "Not a directory"},
      {"folder", "Is a directory"},  // fails only at the rename
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const auto error = files.writeAtomically(path(name), "content");
    ASSERT_TRUE(error);
    EXPECT_NE(error->reason.find(reason), std::string::npos) << error->reason;
    EXPECT_EQ(entries(), (std::set<std::string>{"plain", "folder"}));
  }
  EXPECT_EQ(*files.readAll(path("folder/inside")).value, "kept");
  EXPECT_EQ(*files.readAll(path("plain")).value, "a file where a folder is expected");
}

TEST_F(PosixFilesTest, RenameNoReplaceRefusesAnExistingTarget) {
  put("from", "1");
  put("to", "2");
  EXPECT_FALSE(files.renameNoReplace(path("from"), path("to")));
  EXPECT_EQ(*files.readAll(path("from")).value, "1");
  EXPECT_EQ(*files.readAll(path("to")).value, "2");

  EXPECT_TRUE(files.renameNoReplace(path("from"), path("new")));
  EXPECT_FALSE(files.exists(path("from")));
  EXPECT_EQ(*files.readAll(path("new")).value, "1");
  EXPECT_FALSE(files.renameNoReplace(path("from"), path("other")));
}

TEST_F(PosixFilesTest, ExistsFollowsLinks) {
  put("f", "");
  fs::create_symlink("gone", dir / "dangling");
  EXPECT_TRUE(files.exists(path("f")));
  EXPECT_TRUE(files.exists(dir.string()));
  EXPECT_FALSE(files.exists(path("none")));
  EXPECT_FALSE(files.exists(path("dangling")));
  EXPECT_FALSE(files.exists(""));
}

TEST_F(PosixFilesTest, StatWildcardsAndAppend) {
  ASSERT_FALSE(files.append(path("log.txt"), "one\r\n"));
  ASSERT_FALSE(files.append(path("log.txt"), "two\r\n"));
  EXPECT_EQ(*files.readAll(path("log.txt")).value, "one\r\ntwo\r\n");
  EXPECT_EQ(files.stat(path("log.txt"))->size, 10);
  EXPECT_TRUE(files.stat(dir.string())->directory);
  EXPECT_FALSE(files.stat(path("missing")));
  EXPECT_TRUE(files.append(path("no/such/folder/log.txt"), "x"));

  ASSERT_FALSE(files.writeAtomically(path("b.csv"), "b"));
  ASSERT_FALSE(files.writeAtomically(path("a.csv"), "a"));
  fs::create_directory(path("c.csv"));  // a folder never matches
  EXPECT_EQ(files.matchingFiles(path("*.csv")),
            (std::vector<std::string>{path("a.csv"), path("b.csv")}));
  EXPECT_EQ(files.matchingFiles(path("a.csv")), std::vector<std::string>{path("a.csv")});
  EXPECT_TRUE(files.matchingFiles(path("*.txt?")).empty());
}

TEST_F(PosixFilesTest, AbsolutePathIsNormalised) {
  const std::string cwd = fs::current_path().string();
  struct Case {
    std::string in, out;
  };
  for (const Case& c : std::vector<Case>{
           {"/x//y/./../z", "/x/z"}, {"a/./b/../c", cwd + "/a/c"}, {"/", "/"}, {"", ""}}) {
    EXPECT_EQ(files.absolutePath(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace quillon::platform
