#include "platform/data_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sim/sim_system.h"

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

TEST(DataFolders, DataRootIsCreatedOrFallsBackToTheToolFolder) {
  std::string pattern = (fs::temp_directory_path() / "quillon-folders-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  std::ofstream(dir + "/plain-file") << "x";

  struct Case {
    std::string commonDocuments;
    std::string expectedRoot;  // empty: the tool folder
  };
  const std::vector<Case> cases = {
      {dir + "/share", dir + "/share/Tessalyquorden/"},  // created with its parent
      {dir + "/share//", dir + "/share/Tessalyquorden/"},
      {dir + "/plain-file/share", ""},  // cannot be created under a file
      {"", ""},                         // unknown: never "/Tessalyquorden/"
  };
  for (const auto& c : cases) {
    sim::SimSystem system;
    system.program = "/opt/quillon/bin";
    system.folders[SpecialFolder::CommonDocuments] = c.commonDocuments;
    const DataFolders folders = resolveDataFolders(system);
    EXPECT_EQ(folders.toolFolder, "/opt/quillon/bin/");
    const std::string root = c.expectedRoot.empty() ? "/opt/quillon/bin/" : c.expectedRoot;
    EXPECT_EQ(folders.dataRoot, root) << c.commonDocuments;
    EXPECT_EQ(folders.settingsFile(), root + "Common/Stavo.ini");
    EXPECT_EQ(folders.dataFolder(), root + "Data/");
    EXPECT_EQ(folders.logFolder(), root + "Log/");
  }
  EXPECT_TRUE(fs::is_directory(dir + "/share/Tessalyquorden"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon::platform
