#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/child_process.h"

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

TEST_F(PosixFilesTest, ASaveKilledWhileWritingLeavesNoTemporary) {
  put("a.stv", "old");
  const int unnamed = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed < 0) GTEST_SKIP() << "this file system has no unnamed files";
  ::close(unnamed);
  // A file size limit kills the saving child (SIGXFSZ) in the middle of its write.
  const std::optional<int> status = test_support::runInChild([&] {
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit noCore{0, 0};
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &small);
    files.writeAtomically(path("a.stv"), std::string(1 << 20, 'x'));
    return 0;
  });
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
  EXPECT_EQ(WTERMSIG(*status), SIGXFSZ);
  EXPECT_EQ(entries(), (std::set<std::string>{"a.stv"}));
  EXPECT_EQ(*files.readAll(path("a.stv")).value, "old");
}

TEST_F(PosixFilesTest, ASaveRemovesTheTemporariesKilledSavesOfTheSameFileLeft) {
  put("a.stv", "old");
  struct Leftover {
    const char* name;
    bool stale;  // untouched for longer than a save takes
    bool removed;
  };
  const Leftover leftovers[] = {
      {".a.stv.tmp-abc123", true, true},   {".a.stv.tmp-Zz09Yx", true, true},
      {".a.stv.tmp-abc124", false, false},  // a save may still be writing it
      {".a.stv.tmp-abc12", true, false},   {".a.stv.tmp-abc1234", true, false},
      {".a.stv.tmp-ab-123", true, false},  {".b.stv.tmp-abc123", true, false},  // another file's
      {".xa.stv.tmp-abc123", true, false}, {"a.stv.tmp-abc123", true, false},
  };
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  std::set<std::string> kept{"a.stv"};
  for (const Leftover& leftover : leftovers) {
    put(leftover.name, "partial");
    if (leftover.stale) fs::last_write_time(path(leftover.name), longAgo);
    if (!leftover.removed) kept.insert(leftover.name);
  }
  // Only regular files are ours: a folder or a link of that name stays.
  fs::create_directory(path(".a.stv.tmp-dir123"));
  fs::create_symlink("a.stv", dir / ".a.stv.tmp-lnk123");
  kept.insert({".a.stv.tmp-dir123", ".a.stv.tmp-lnk123"});
  if (::geteuid() == 0) {  // another user's file of our pattern stays too
    put(".a.stv.tmp-usr123", "theirs");
    fs::last_write_time(path(".a.stv.tmp-usr123"), longAgo);
    ASSERT_EQ(::chown(path(".a.stv.tmp-usr123").c_str(), 4321, 4321), 0);
    kept.insert(".a.stv.tmp-usr123");
  }

  ASSERT_EQ(files.writeAtomically(path("a.stv"), "new"), std::nullopt);
  EXPECT_EQ(entries(), kept);
  EXPECT_EQ(*files.readAll(path("a.stv")).value, "new");
}

TEST_F(PosixFilesTest, ReadingAFifoOrADeviceFailsAtOnce) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // Opening the FIFO would wait for a writer; /dev/zero never ends.
  for (const std::string& notAFile : {path("fifo"), std::string("/dev/zero")}) {
    SCOPED_TRACE(notAFile);
    if (!fs::exists(notAFile)) continue;
    ASSERT_TRUE(files.stat(notAFile));
    EXPECT_TRUE(files.stat(notAFile)->other);
    EXPECT_FALSE(files.stat(notAFile)->directory);
    const int code = test_support::exitCodeInChild(
        [&] {
          const rlimit memory{512 << 20, 512 << 20};
          ::setrlimit(RLIMIT_AS, &memory);
          const auto read = files.readAll(notAFile);
          if (read) return 1;
          return read.error.reason.find("not a regular file") == std::string::npos ? 2 : 0;
        },
        std::chrono::seconds(5));
    EXPECT_EQ(code, 0);
  }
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
  EXPECT_FALSE(files.stat(path("log.txt"))->other);
  EXPECT_FALSE(files.stat(dir.string())->other);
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
