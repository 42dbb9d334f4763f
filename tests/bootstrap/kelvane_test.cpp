// Runs the real Kelvane program with its own home and data folders.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  std::string output;
  int exitCode = -1;
};

// A temporary folder with a copy of the program in bin/ (its tool folder, so
// the fallback data root lands here too) and an empty home.
class KelvaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillon-kelvane-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = fs::canonical(pattern).string();
    bin = dir + "/bin/";
    home = dir + "/home";
    fs::create_directories(bin);
    fs::create_directories(home);
    fs::copy_file(QUILLON_BINARY_DIR "/Kelvane", bin + "Kelvane");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs with nothing but HOME and, when given, XDG_DATA_HOME in the environment.
  ProgramRun run(const std::optional<std::string>& dataHome = std::nullopt) const {
    std::string command = "env -i HOME='" + home + "'";
    if (dataHome) command += " XDG_DATA_HOME='" + *dataHome + "'";
    command += " '" + bin + "Kelvane' 2>&1";
    ProgramRun result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  static std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The lines, each ended with CR LF as the settings file writes them.
  static std::string crlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
  }
  static void put(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  std::string dir;
  std::string bin;
  std::string home;
};

TEST_F(KelvaneTest, FreshRunCreatesTheFoldersAndExactlyFiveKeysAndASecondRunChangesNothing) {
  const ProgramRun first = run();
  EXPECT_EQ(first.output, "");
  EXPECT_EQ(first.exitCode, 0);

  const std::string root = home + "/.local/share/Tessalyquorden/";
  for (const char* folder : {"Common", "Data", "Log"}) {
    EXPECT_TRUE(fs::is_directory(root + folder)) << folder;
  }
  const std::string settings = root + "Common/Stavo.ini";
  const std::string expected = crlfLines({
      "[Form]",
      "DirExe=" + bin,
      "DirData=" + root + "Data/",
      "[Quillon]",
      "DirStv=" + home + "/quillon/",
      "DirQuillon=" + home + "/quillon/",
      "FNameQuillon=qnresult.csv",
  });
  EXPECT_EQ(contentOf(settings), expected);

  const auto written = fs::last_write_time(settings);
  const ProgramRun second = run();
  EXPECT_EQ(second.output, "");
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(contentOf(settings), expected);
  EXPECT_EQ(fs::last_write_time(settings), written);
}

TEST_F(KelvaneTest, KeepsStoredValuesAndAddsTheMissingKeys) {
  const std::string root = dir + "/data/Tessalyquorden/";
  put(root + "Common/Stavo.ini",
      "; kept\n"
      "[Quillon]\n"
      "DirStv=D:\\macros\\\n"
      "TimeoutVal=1\n"
      "DirLogPicture=/logs/\n"
      "[form]\n"
      "DirExe=/moved/away/\n");
  const ProgramRun result = run(dir + "/data");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(contentOf(root + "Common/Stavo.ini"), crlfLines({
                                                      "; kept",
                                                      "[Quillon]",
                                                      "DirStv=D:\\macros\\",
                                                      "TimeoutVal=1",
                                                      "DirLogPicture=/logs/",
                                                      "DirQuillon=" + home + "/quillon/",
                                                      "FNameQuillon=qnresult.csv",
                                                      "[form]",
                                                      "DirExe=" + bin,
                                                      "DirData=" + root + "Data/",
                                                  }));
}

TEST_F(KelvaneTest, UnusableDataHomeFallsBackToTheToolFolder) {
  put(dir + "/not-a-folder", "x");
  const ProgramRun result = run(dir + "/not-a-folder");
  EXPECT_EQ(result.output, "");
  for (const char* folder : {"Common", "Data", "Log"}) {
    EXPECT_TRUE(fs::is_directory(bin + folder)) << folder;
  }
  const std::string settings = contentOf(bin + "Common/Stavo.ini");
  EXPECT_NE(settings.find("DirData=" + bin + "Data/\r\n"), std::string::npos) << settings;
}

TEST_F(KelvaneTest, AnErrorPrintsOneLineAndStillEndsWithZero) {
  const std::string root = dir + "/data/Tessalyquorden/";
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string errorClass;
    std::string mentions;
  };
  const std::vector<Case> cases = {
      {"common folder is a file", [&] { put(root + "Common", "x"); },
       "quillon::bootstrap::SettingsFileError", "Common/Stavo.ini"},
      {"settings file is a folder", [&] { fs::create_directories(root + "Common/Stavo.ini"); },
       "quillon::bootstrap::SettingsFileError", "cannot read"},
      {"home without a CP932 form",
       [&] {
         fs::rename(home, dir + "/hom\xC3\xA9");  // "é" has no CP932 form
         home = dir + "/hom\xC3\xA9";
       },
       "quillon::bootstrap::FolderError", "hom\xC3\xA9/quillon/"},
  };
  const std::regex oneLine("[A-Za-z_:0-9]+: [^\n]+\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir + "/data");
    c.prepare();
    const ProgramRun result = run(dir + "/data");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(std::regex_match(result.output, oneLine)) << result.output;
    EXPECT_EQ(result.output.rfind(c.errorClass + ": ", 0), 0u) << result.output;
    EXPECT_NE(result.output.find(c.mentions), std::string::npos) << result.output;
    EXPECT_FALSE(fs::is_regular_file(root + "Common/Stavo.ini"));
  }
  // Folders made before the error stay.
  EXPECT_TRUE(fs::is_directory(root + "Data"));
  EXPECT_TRUE(fs::is_directory(root + "Log"));
}

}  // namespace
