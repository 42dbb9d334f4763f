#include "platform/posix/file_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/posix/registry_hive.h"
#include "platform/sim/sim_system.h"

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;
using cp932::sj;
constexpr auto kUser = RegistryHive::CurrentUser;
constexpr auto kMachine = RegistryHive::LocalMachine;

// A fresh folder per test holding both hive files; the user hive lies in a
// folder that does not exist yet.
class FileRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillon-registry-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    userFile = (dir / "config/quillon-tessaly/registry-user.txt").string();
    machineFile = (dir / "registry-machine.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A new instance each time: nothing may be remembered outside the files.
  FileRegistry registry() { return FileRegistry(userFile, machineFile, system); }
  static std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  fs::path dir;
  std::string userFile;
  std::string machineFile;
  sim::SimSystem system;
};

TEST_F(FileRegistryTest, TypedValuesRoundTripThroughTheFile) {
  struct Case {
    std::string key, name;
    RegistryValue value;
  };
  const std::vector<Case> cases = {
      {"Software\\Quillon Tessaly\\Form", "Left", RegistryValue::string("120")},
      {"Software\\Quillon Tessaly\\Form", "", RegistryValue::string("default value")},
      {"Software\\Quillon Tessaly\\Form", "Empty", RegistryValue::string("")},
      {"Software\\Odd", "a=b;[c]%\\d", RegistryValue::string("x=1;y\r\nz%41\t")},
      {"Software\\" + sj("ソフト表示") + "\\" + sj("設定"), sj("名前ソ"),
       RegistryValue::string(sj("値ソ表"))},
      {"Software\\Numbers", "Zero", RegistryValue::number(0)},
      {"Software\\Numbers", "Max", RegistryValue::number(0xFFFFFFFFu)},
      {"Software\\Bytes", "Bits", RegistryValue::binary(std::string("\x01\xAB\x00\xFF", 4))},
      {"Software\\Bytes", "None", RegistryValue::binary("")},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(registry().write(kUser, c.key, c.name, c.value), std::nullopt) << c.name;
  }
  for (const auto& c : cases) {
    EXPECT_EQ(registry().read(kUser, c.key, c.name), c.value) << c.name;
  }
  // The key with "ソ" (83 5C) in its name is one key, not split at its trail
  // byte. "Microsoft" holds the Shell Folders the system provides.
  EXPECT_EQ(registry().subkeys(kUser, "Software"),
            (std::vector<std::string>{"Bytes", "Microsoft", "Numbers", "Odd", "Quillon Tessaly",
                                      sj("ソフト表示")}));
  EXPECT_EQ(registry().read(kMachine, "Software\\Numbers", "Max"), std::nullopt);
}

TEST_F(FileRegistryTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
  auto reg = registry();
  ASSERT_EQ(reg.write(kUser, "Software\\Quillon Tessaly\\Form", "Left", RegistryValue::string("1")),
            std::nullopt);
  ASSERT_EQ(
      reg.write(kUser, "\\SOFTWARE\\quillon tessaly\\\\FORM\\", "LEFT", RegistryValue::number(2)),
      std::nullopt);
  EXPECT_EQ(reg.read(kUser, "software\\Quillon Tessaly\\form", "left"), RegistryValue::number(2));
  EXPECT_EQ(reg.subkeys(kUser, ""), std::vector<std::string>{"Software"});
  EXPECT_EQ(reg.subkeys(kUser, "software\\quillon tessaly"), std::vector<std::string>{"Form"});
  EXPECT_EQ(reg.valueNames(kUser, "Software\\Quillon Tessaly\\Form"),
            std::vector<std::string>{"Left"});
  // "ア" and "ヂ" differ only in a trail byte that looks like a letter.
  ASSERT_EQ(reg.write(kUser, sj("ア"), "v", RegistryValue::string("a")), std::nullopt);
  EXPECT_FALSE(reg.keyExists(kUser, sj("ヂ")));
}

TEST_F(FileRegistryTest, ListsDeletesAndReportsWhatIsMissing) {
  auto reg = registry();
  const std::string base = "Software\\Pelmark\\Stavo";
  for (const char* name : {"b2", "A1", "c3"}) {
    ASSERT_EQ(reg.write(kMachine, base + "\\History", name, RegistryValue::string(name)),
              std::nullopt);
  }
  ASSERT_EQ(reg.write(kMachine, base + "\\tb\\Deep", "x", RegistryValue::number(1)), std::nullopt);
  ASSERT_EQ(reg.write(kMachine, base + "\\Zeta", "x", RegistryValue::number(1)), std::nullopt);
  ASSERT_EQ(reg.write(kMachine, base + "\\alpha", "x", RegistryValue::number(1)), std::nullopt);

  EXPECT_EQ(reg.subkeys(kMachine, base),
            (std::vector<std::string>{"alpha", "History", "tb", "Zeta"}));
  EXPECT_EQ(reg.valueNames(kMachine, base + "\\History"),
            (std::vector<std::string>{"b2", "A1", "c3"}));
  EXPECT_TRUE(reg.keyExists(kMachine, "software\\pelmark"));
  EXPECT_TRUE(reg.keyExists(kMachine, ""));
  EXPECT_FALSE(reg.keyExists(kMachine, base + "\\None"));

  EXPECT_EQ(reg.deleteValue(kMachine, base + "\\HISTORY", "a1"), std::nullopt);
  EXPECT_EQ(reg.valueNames(kMachine, base + "\\History"), (std::vector<std::string>{"b2", "c3"}));
  EXPECT_EQ(reg.deleteKey(kMachine, base + "\\TB"), std::nullopt);
  EXPECT_FALSE(reg.keyExists(kMachine, base + "\\tb\\Deep"));

  const auto missingValue = reg.deleteValue(kMachine, base + "\\History", "a1");
  ASSERT_NE(missingValue, std::nullopt);
  EXPECT_TRUE(missingValue->notFound);
  const auto missingKey = reg.deleteKey(kMachine, base + "\\tb");
  ASSERT_NE(missingKey, std::nullopt);
  EXPECT_TRUE(missingKey->notFound);
  const auto root = reg.deleteKey(kMachine, "\\");
  ASSERT_NE(root, std::nullopt);
  EXPECT_FALSE(root->notFound);
  EXPECT_TRUE(reg.keyExists(kMachine, base + "\\History"));
}

TEST_F(FileRegistryTest, HiveFileIsPrivateReadableTextAndKeepsLinesItDoesNotKnow) {
  auto reg = registry();
  ASSERT_EQ(reg.write(kUser, "Software\\Quillon Tessaly\\Form", "Left", RegistryValue::string("1")),
            std::nullopt);
  EXPECT_EQ(modeOf(userFile), 0600u);
  EXPECT_EQ(modeOf(fs::path(userFile).parent_path().string()), 0700u);

  std::ofstream(userFile, std::ios::binary | std::ios::app)
      << "; a note\r\nno type here\r\nBad=dword:xyz\r\n[Software\\Other]\r\nTop=sz:v\r\n";
  ASSERT_EQ(reg.write(kUser, "Software\\Quillon Tessaly\\Form", "Bits",
                      RegistryValue::binary("\x01\xAB")),
            std::nullopt);
  ASSERT_EQ(reg.write(kUser, "Software\\Quillon Tessaly\\Form", "Count", RegistryValue::number(42)),
            std::nullopt);
  EXPECT_EQ(contentOf(userFile),
            "; Quillon Tessaly registry hive, format 1\n"
            "[Software]\n"
            "[Software\\Quillon Tessaly]\n"
            "[Software\\Quillon Tessaly\\Form]\n"
            "Left=sz:1\n"
            "Bits=hex:01ab\n"
            "Count=dword:0000002a\n"
            "; a note\n"
            "no type here\n"
            "Bad=dword:xyz\n"
            "[Software\\Other]\n"
            "Top=sz:v\n");
  EXPECT_EQ(modeOf(userFile), 0600u);
  EXPECT_EQ(reg.read(kUser, "Software\\Other", "Top"), RegistryValue::string("v"));
}

// A line ending in several CRs reads the same before and after a save: each
// kept CR used to become part of the next line ending.
TEST(RegistryHive, ExtraCarriageReturnsDoNotChangeALineAcrossSaves) {
  for (const std::string text : {"[S]\r\r\nName=sz:v\r\r\n", "[S]\r\r", "; note\r\r\r\n"}) {
    const std::string once = formatHive(parseHive(text));
    EXPECT_EQ(formatHive(parseHive(once)), once) << once;
  }
  const HiveKey root = parseHive("[S]\r\r\nName=sz:v\r\r\n");
  EXPECT_EQ(formatHive(root), formatHive(parseHive("[S]\nName=sz:v\n")));
}

TEST_F(FileRegistryTest, ShellFoldersComeFromTheXdgFoldersUnlessStored) {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  system.folders[SpecialFolder::Desktop] = "/home/tester/デスクトップ";
  auto reg = registry();
  EXPECT_EQ(reg.read(kUser, key, "desktop"),
            RegistryValue::string(sj("/home/tester/デスクトップ")));
  EXPECT_EQ(reg.read(kUser, key, "Personal"), RegistryValue::string("/home/tester/Documents"));
  EXPECT_EQ(reg.valueNames(kUser, key), (std::vector<std::string>{"Desktop", "Personal"}));
  EXPECT_TRUE(reg.keyExists(kUser, key));
  EXPECT_EQ(reg.subkeys(kUser, "Software\\Microsoft"), std::vector<std::string>{"Windows"});

  ASSERT_EQ(reg.write(kUser, key, "Personal", RegistryValue::string("/srv/docs")), std::nullopt);
  ASSERT_EQ(reg.write(kUser, key, "AppData", RegistryValue::string("/srv/app")), std::nullopt);
  EXPECT_EQ(reg.read(kUser, key, "Personal"), RegistryValue::string("/srv/docs"));
  EXPECT_EQ(reg.valueNames(kUser, key),
            (std::vector<std::string>{"Personal", "AppData", "Desktop"}));
  EXPECT_EQ(reg.subkeys(kUser, "Software\\Microsoft"), std::vector<std::string>{"Windows"});
  EXPECT_EQ(contentOf(userFile).find("Desktop"), std::string::npos);  // asked, never stored

  EXPECT_EQ(reg.read(kMachine, key, "Desktop"), std::nullopt);
  EXPECT_FALSE(reg.keyExists(kMachine, key));
}

TEST_F(FileRegistryTest, AHiveThatCannotBeReadIsNeverReplaced) {
  fs::create_directories(machineFile);  // a folder where the file should be
  auto reg = registry();
  EXPECT_EQ(reg.read(kMachine, "Software", "x"), std::nullopt);
  const auto error = reg.write(kMachine, "Software", "x", RegistryValue::string("1"));
  ASSERT_NE(error, std::nullopt);
  EXPECT_NE(error->reason.find(machineFile), std::string::npos) << error->reason;
  EXPECT_TRUE(fs::is_directory(machineFile));
}

TEST_F(FileRegistryTest, DefaultFilesFollowTheConfigFolderAndTheDataRoot) {
  EXPECT_EQ(FileRegistry::userHiveFileFor(system),
            "/home/tester/.config/quillon-tessaly/registry-user.txt");
  EXPECT_EQ(FileRegistry::machineHiveFileFor("/data/Tessalyquorden/"),
            "/data/Tessalyquorden/registry-machine.txt");
}

}  // namespace
}  // namespace quillon::platform
