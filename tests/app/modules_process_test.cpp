// The libraries that only some steps need are in modules loaded on first use:
// the program links none of them, and a copy of the program in a folder of
// its own (as installed) finds its modules beside it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/stavo_process.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;

const char* const kModules[] = {"libquillon_web.so",     "libquillon_workbook.so",
                                "libquillon_matcher.so", "libquillon_mixer.so",
                                "libquillon_cipher.so",  "libquillon_controls.so",
                                "libquillon_sound.so"};

TEST(StavoModules, TheProgramLinksNoneOfTheModulesLibraries) {
  const std::string needed = commandOutput("readelf -d " QUILLON_BINARY_DIR "/Stavo | grep NEEDED");
  ASSERT_NE(needed.find("libQt6Widgets"), std::string::npos) << needed;
  for (const char* library :
       {"libcurl", "libopencv", "libzip", "libpugixml", "libfreexl", "libasound", "libnettle",
        "libatspi", "libgobject", "libstb", "libQt6Multimedia"}) {
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
  }
  for (const char* module : kModules) {
    EXPECT_TRUE(fs::exists(fs::path(QUILLON_BINARY_DIR) / module)) << module;
  }
}

// A copy of Stavo and its modules in a folder of their own plays a macro with
// a workbook step, an image recognition and a volume step: the workbook's
// value arrives, and no module is reported missing.
TEST(StavoModules, ACopyInAFolderOfItsOwnFindsItsModulesBesideIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  const std::string dir = makeStavoFolders("quillon-modules");
  ASSERT_FALSE(dir.empty());
  const fs::path bin = fs::path(dir) / "bin";
  fs::create_directories(bin);
  fs::copy_file(QUILLON_BINARY_DIR "/Stavo", bin / "Stavo");
  for (const char* module : kModules) {
    fs::copy_file(fs::path(QUILLON_BINARY_DIR) / module, bin / module);
  }
  const std::string out = dir + "/out.txt", errors = dir + "/stderr.txt";
  std::ofstream(out, std::ios::binary).flush();
  const std::string templ = dir + "/template.bmp";
  ASSERT_EQ(std::system(("convert -size 8x8 xc:red BMP3:" + templ).c_str()), 0);

  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin = {
      stepLine("Excel ", "read," QUILLON_TEST_DATA "/workbooks/legacy.xls,Second,1,1,$v$"),
      stepLine("画認識", templ + ",T,no such window here,N,0,0,N,,,2,20"),
      stepLine("音　量", "10"),
      stepLine("Ｆ書込", out + ",$v$"),
  };
  const std::string macro = dir + "/modules.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);

  std::vector<std::string> env = stavoEnvironment(dir);
  Child stavo(
      {"sh", "-c", "exec \"$0\" -t \"$1\" 2>\"$2\"", (bin / "Stavo").string(), macro, errors}, env);
  ASSERT_TRUE(stavo.started());
  ASSERT_TRUE(stavo.exits(30000ms));
  EXPECT_EQ(stavo.exitCode(), 0);
  EXPECT_EQ(readFile(out), "second");
  // A module that cannot be loaded is reported as "Stavo: ... cannot be ...".
  std::istringstream stderrLines(readFile(errors));
  for (std::string line; std::getline(stderrLines, line);) {
    EXPECT_FALSE(line.rfind("Stavo: ", 0) == 0 && line.find(" cannot be ") != std::string::npos)
        << line;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon::desktop_test
