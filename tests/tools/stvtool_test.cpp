// stvtool as a user runs it: a real process on real files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ToolRun stvtool(const std::string& args) {
  const std::string command =
      std::string(QUILLON_BINARY_DIR) + "/src/tools/stvtool/stvtool " + args + " 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

class StvtoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("stvtool-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  const fs::path corpus = fs::path(QUILLON_TEST_DATA) / "macros";
  const fs::path lineEnds = fs::path(QUILLON_TEST_DATA) / "macros-lineends";
};

TEST_F(StvtoolTest, ResaveOverTheCorpusGivesIdenticalBytes) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (entry.path().extension() != ".stv") continue;
    ++files;
    const fs::path copy = dir / entry.path().filename();
    fs::copy_file(entry.path(), copy);
    const ToolRun inPlace = stvtool("resave " + quote(copy));
    ASSERT_EQ(inPlace.exitCode, 0) << entry.path() << inPlace.output;
    EXPECT_EQ(bytesOf(copy), bytesOf(entry.path())) << entry.path();

    const fs::path out = dir / ("out-" + entry.path().filename().string());
    ASSERT_EQ(stvtool("resave " + quote(entry.path()) + " " + quote(out)).exitCode, 0);
    EXPECT_EQ(bytesOf(out), bytesOf(entry.path())) << entry.path();
  }
  EXPECT_GE(files, 5);
}

TEST_F(StvtoolTest, LfAndLoneCrFilesResaveAsTheirCrLfOriginal) {
  for (const char* name : {"japanese_lf.stv", "japanese_cr.stv"}) {
    const fs::path out = dir / name;
    const ToolRun run = stvtool("resave " + quote(lineEnds / name) + " " + quote(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(bytesOf(out), bytesOf(corpus / "japanese.stv")) << name;
  }
}

TEST_F(StvtoolTest, AFileThatDoesNotLoadIsLeftUntouched) {
  std::string bytes = bytesOf(corpus / "japanese.stv");
  bytes.erase(bytes.find("Count\r\n"));  // no "Count" line: the load fails
  const fs::path file = dir / "broken.stv";
  write(file, bytes);

  const ToolRun run = stvtool("resave " + quote(file));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("は正常に読み込めませんでした。"), std::string::npos) << run.output;
  EXPECT_EQ(bytesOf(file), bytes);
  EXPECT_FALSE(fs::exists(dir / "broken.bak"));
}

TEST_F(StvtoolTest, CheckNamesTheDamagedLines) {
  std::string bytes = bytesOf(corpus / "all_lists.stv");
  // Damage the delay of the first Repeat step and shift the columns of the
  // first End step by one byte.
  const size_t repeatStep = bytes.find("Repeat\r\n") + 8;
  bytes.replace(repeatStep, 4, "00x1");
  const size_t endStep = bytes.find("\r\nEnd\r\n") + 7;
  bytes.insert(endStep + 30, "!");
  const fs::path file = dir / "damaged.stv";
  write(file, bytes);

  const ToolRun run = stvtool("check " + quote(file));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Repeat line 1: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("00x1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("End line 1: "), std::string::npos) << run.output;

  EXPECT_EQ(stvtool("check " + quote(corpus / "all_lists.stv")).exitCode, 0);
}

TEST_F(StvtoolTest, EmptyAndBinaryFilesAreNotMacroFiles) {
  write(dir / "empty.stv", "");
  write(dir / "binary.stv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  for (const char* name : {"empty.stv", "binary.stv"}) {
    const ToolRun run = stvtool("check " + quote(dir / name));
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_NE(run.output.find("not a macro file"), std::string::npos) << run.output;
  }
}

TEST_F(StvtoolTest, ShowPrintsSettingsAndStepsInUtf8) {
  const ToolRun run = stvtool("show " + quote(corpus / "japanese.stv"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[Begin]"), std::string::npos);
  EXPECT_NE(run.output.find("Begin 1: delay "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("repeat count: "), std::string::npos);
}

TEST_F(StvtoolTest, BadInvocationsFailCleanly) {
  EXPECT_EQ(stvtool("").exitCode, 2);
  EXPECT_EQ(stvtool("frobnicate x").exitCode, 2);
  const ToolRun missing = stvtool("show " + quote(dir / "nowhere.stv"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("nowhere.stv"), std::string::npos) << missing.output;
  EXPECT_EQ(stvtool("check " + quote(dir / "nowhere.stv")).exitCode, 1);
  EXPECT_EQ(stvtool("resave " + quote(corpus / "empty.stv") + " " + quote(dir / "no/such/dir.stv"))
                .exitCode,
            1);
}

}  // namespace
