#include "platform/posix/posix_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

// A temporary home with its own XDG folders; the environment is restored
// afterwards.
class PosixSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillon-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = fs::canonical(pattern).string();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    set("HOME", home);
    set("XDG_CONFIG_HOME", std::nullopt);
    set("XDG_DATA_HOME", std::nullopt);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) set(name.c_str(), value);
    fs::remove_all(home);
  }

  static void set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  void writeUserDirs(const std::string& folder, const std::string& text) const {
    fs::create_directories(folder);
    std::ofstream(folder + "/user-dirs.dirs") << text;
  }

  std::string home;
  std::map<std::string, std::optional<std::string>> saved;
  PosixSystem system;
};

TEST_F(PosixSystemTest, FoldersDefaultUnderHome) {
  EXPECT_EQ(system.specialFolder(SpecialFolder::Desktop), home + "/Desktop");
  EXPECT_EQ(system.specialFolder(SpecialFolder::Documents), home + "/Documents");
  EXPECT_EQ(system.specialFolder(SpecialFolder::CommonDocuments), home + "/.local/share");
  EXPECT_EQ(system.specialFolder(SpecialFolder::AppData), home + "/.config");

  set("XDG_CONFIG_HOME", "relative/ignored");
  set("XDG_DATA_HOME", "/srv/data/");
  EXPECT_EQ(system.specialFolder(SpecialFolder::AppData), home + "/.config");
  EXPECT_EQ(system.specialFolder(SpecialFolder::CommonDocuments), "/srv/data");
}

TEST_F(PosixSystemTest, UserDirsComeFromTheConfigFolder) {
  const std::string config = home + "/conf";
  set("XDG_CONFIG_HOME", config);
  writeUserDirs(config,
                "# written by the desktop\n"
                "XDG_DESKTOP_DIR=\"$HOME/\xE3\x83\x87\xE3\x82\xB9\xE3\x82\xAF\xE3\x83\x88"
                "\xE3\x83\x83\xE3\x83\x97\"\n"
                "XDG_DOCUMENTS_DIR=\"/data/My \\\"Docs\\\"/\"\n"
                "XDG_DOCUMENTS_DIRX=\"/wrong\"\n");
  EXPECT_EQ(system.specialFolder(SpecialFolder::Desktop),
            home + "/\xE3\x83\x87\xE3\x82\xB9\xE3\x82\xAF\xE3\x83\x88\xE3\x83\x83\xE3\x83\x97");
  EXPECT_EQ(system.specialFolder(SpecialFolder::Documents), "/data/My \"Docs\"");
  EXPECT_EQ(system.specialFolder(SpecialFolder::AppData), config);

  // A desktop that is the home folder itself; a relative entry is invalid.
  writeUserDirs(config, "XDG_DESKTOP_DIR=\"$HOME\"\nXDG_DOCUMENTS_DIR=\"Documents\"\n");
  EXPECT_EQ(system.specialFolder(SpecialFolder::Desktop), home);
  EXPECT_EQ(system.specialFolder(SpecialFolder::Documents), home + "/Documents");
}

TEST_F(PosixSystemTest, TempFolderIsCanonicalAndFallsBackToTmp) {
  fs::create_directories(home + "/t/sub");
  fs::create_directory_symlink(home + "/t", home + "/link");
  const std::string tmp = fs::canonical("/tmp").string();
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {home + "/link/sub/../sub/", home + "/t/sub"},
      {home + "/missing", tmp},
      {"", tmp},
      {std::nullopt, tmp},
  };
  for (const auto& [tmpdir, expected] : cases) {
    set("TMPDIR", tmpdir);
    EXPECT_EQ(system.tempFolder(), expected) << tmpdir.value_or("(unset)");
  }
}

TEST_F(PosixSystemTest, ProgramFolderHoldsThisTest) {
  EXPECT_EQ(system.programFolder(), fs::canonical(QUILLON_BINARY_DIR).string());
}

TEST_F(PosixSystemTest, NamesAndEnvironment) {
  EXPECT_FALSE(system.userName().empty());
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const std::string domain = system.domainName();
  EXPECT_EQ(system.computerName() + (domain.empty() ? "" : "." + domain), host);
  EXPECT_EQ(system.computerName().find('.'), std::string::npos);

  ::setenv("QUILLON_TEST_PAIR", "a=b=c", 1);
  const auto environment = system.environment();
  ::unsetenv("QUILLON_TEST_PAIR");
  const auto found = std::find_if(environment.begin(), environment.end(),
                                  [](const auto& e) { return e.first == "QUILLON_TEST_PAIR"; });
  ASSERT_NE(found, environment.end());
  EXPECT_EQ(found->second, "a=b=c");
  EXPECT_EQ(environment.size(), [] {
    size_t n = 0;
    for (char** e = environ; *e; ++e) ++n;
    return n + 1;
  }());
}

}  // namespace
}  // namespace quillon::platform
