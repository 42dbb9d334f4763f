// Modules are looked for beside the running program unless a folder is set,
// and a module that is missing or lacks its entry says so.
#include "platform/modules.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

// Puts the module folder back as it was.
struct FolderSetting {
  explicit FolderSetting(std::string folder) { setModuleFolder(std::move(folder)); }
  ~FolderSetting() { setModuleFolder({}); }
};

TEST(Modules, AreLookedForBesideTheRunningProgram) {
  EXPECT_EQ(fs::path(moduleFolder()), fs::read_symlink("/proc/self/exe").parent_path());
  // The tests run from the build folder, where the modules are built.
  std::string error;
  EXPECT_NE(moduleEntry("libquillon_cipher.so", "quillon_cipher_module", error), nullptr) << error;
}

TEST(Modules, MissingModuleOrEntryIsReportedWithItsName) {
  std::string error;
  EXPECT_EQ(moduleEntry("libquillon_nothing.so", "quillon_nothing", error), nullptr);
  EXPECT_NE(error.find("libquillon_nothing.so"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(moduleEntry("libquillon_cipher.so", "quillon_no_such_entry", error), nullptr);
  EXPECT_NE(error.find("quillon_no_such_entry"), std::string::npos) << error;
}

TEST(Modules, ASetFolderIsTheOnlyOneLookedIn) {
  const std::string empty = testing::TempDir() + "/quillon-no-modules";
  fs::create_directories(empty);
  {
    FolderSetting setting(empty);
    EXPECT_EQ(moduleFolder(), empty);
    std::string error;
    EXPECT_EQ(moduleEntry("libquillon_cipher.so", "quillon_cipher_module", error), nullptr);
    EXPECT_NE(error.find(empty), std::string::npos) << error;
  }
  fs::remove_all(empty);
}

}  // namespace
}  // namespace quillon::platform
