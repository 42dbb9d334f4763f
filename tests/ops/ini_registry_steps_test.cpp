#include "ops/ini_registry_steps.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ops/step_rig.h"
#include "platform/cp932.h"
#include "platform/posix/file_registry.h"
#include "platform/posix/posix_files.h"
#include "platform/profile.h"

namespace quillon::ops {
namespace {

namespace fs = std::filesystem;
using cp932::sj;
using platform::RegistryHive;
using platform::RegistryValue;

// A fresh temporary folder; throws when none can be made.
std::string makeTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "quillon-ini-reg-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return pattern;
}

// The steps on real files in a fresh temporary folder, run through the
// registry with the player's pass applied to the parameter first. Registry
// values are prepared, and INI files read back, by other instances on the
// same files, as a second start of the program would.
class IniRegistryStepsTest : public ::testing::Test {
 protected:
  IniRegistryStepsTest() {
    rig.placeholders.setMacroPath("/macros/m.stv");
    registerIniRegistrySteps(rig.registry, steps);
  }
  ~IniRegistryStepsTest() override { fs::remove_all(folder); }

  void run(const char* tag, const std::string& parameter) { rig.runPassed(tag, parameter); }
  std::optional<std::string> variable(const std::string& name) const {
    const THensu* entry = rig.variables.find(name);
    return entry ? std::optional(entry->value) : std::nullopt;
  }
  // A path as a macro written on Windows gives it: CP932, backslashes.
  std::string stepPath(const std::string& utf8Name) const { return folder + sj("\\" + utf8Name); }
  std::string diskPath(const std::string& utf8Name) const { return folder + "/" + utf8Name; }
  void writeFile(const std::string& utf8Name, const std::string& content) const {
    std::ofstream(fs::u8path(diskPath(utf8Name)), std::ios::binary) << content;
  }
  std::string fileText(const std::string& utf8Name) const {
    std::ifstream in(fs::u8path(diskPath(utf8Name)), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Another instance on the same hive files.
  platform::FileRegistry secondRegistry() {
    return platform::FileRegistry(folder + "/user.txt", folder + "/machine.txt", rig.desk.system);
  }

  std::string folder = makeTemporaryFolder();
  testing::StepRig rig;
  platform::PosixFiles files;
  platform::FileRegistry store = secondRegistry();
  IniRegistrySteps steps{IniRegistryServices{files, store, rig.sinks, &rig.substituter}};
};

// ---- INI ----

TEST_F(IniRegistryStepsTest, IniReadStoresTheValueOrTheDefault) {
  writeFile("設定.ini", "; settings\r\n[Main]\r\nName=Quillon\r\nEmpty=\r\n[Other]\r\nName=x\r\n");
  const std::string ini = stepPath("設定.ini");
  rig.variables.set("$file$", ini);
  struct Case {
    std::string parameter;
    std::string name;                  // "" : look at the clipboard
    std::optional<std::string> value;  // nullopt: nothing stored
  };
  const std::vector<Case> cases = {
      {"read," + ini + ",Main,Name,def,!CLIP!", "", "Quillon"},
      {"READ," + ini + ",main,NAME,def,$v$", "$v$", "Quillon"},  // names in any case
      {"read," + ini + ",Main,Missing,de!COMMA!f,!CLIP!", "", "de,f"},
      {"read," + ini + ",Nowhere,Name,def,!CLIP!", "", "def"},
      {"read," + ini + ",Main,Empty,def,!CLIP!", "", ""},  // present but empty
      {"get," + ini + ",Other,Name,def,abc", "abc", "x"},  // any other word reads
      {"read,$file$,Main,Name,def,$f$", "$f$", "Quillon"},
      {"read," + ini + ",Main,Name,def", "", std::nullopt},  // no destination
      {"read," + ini + ",Main,Name,def,!CLIP!,more", "", std::nullopt},
      {"read," + ini + ",Main,Name", "", std::nullopt},  // too few fields
      {"read," + stepPath("missing.ini") + ",Main,Name,def,!CLIP!", "", std::nullopt},
      {"read," + folder + ",Main,Name,def,!CLIP!", "", std::nullopt},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    rig.desk.clipboard.content.reset();
    run("Ini   ", c.parameter);
    EXPECT_EQ(c.name.empty() ? rig.desk.clipboard.content : variable(c.name), c.value);
  }
}

TEST_F(IniRegistryStepsTest, IniWriteKeepsTheOtherLinesAndIsReadBackByASecondStart) {
  writeFile("a.ini", "; keep me\r\n[Main]\r\nOld=1\r\n");
  rig.variables.set("$v$", "from a variable");
  run("Ini   ", "write," + stepPath("a.ini") + ",Main,Old,2");
  run("Ini   ", "WRITE," + stepPath("a.ini") + ",Main,New,a!COMMA!b");
  run("Ini   ", "write," + stepPath("a.ini") + ",Added,Key,$v$");
  EXPECT_EQ(fileText("a.ini"),
            "; keep me\r\n[Main]\r\nOld=2\r\nNew=a,b\r\n[Added]\r\nKey=from a variable\r\n");

  platform::PosixFiles otherFiles;
  platform::Profile secondStart(otherFiles);
  EXPECT_EQ(secondStart.readString(diskPath("a.ini"), "Main", "New", ""), "a,b");
  run("Ini   ", "read," + stepPath("a.ini") + ",added,key,,!CLIP!");
  EXPECT_EQ(rig.desk.clipboard.content, "from a variable");

  // A file that does not exist is not created.
  run("Ini   ", "write," + stepPath("new.ini") + ",Main,Key,1");
  EXPECT_FALSE(fs::exists(diskPath("new.ini")));
}

// ---- Registry ----

TEST_F(IniRegistryStepsTest, RegistryReadGivesEachTypeAsTextOrTheDefault) {
  platform::FileRegistry before = secondRegistry();
  constexpr auto kUser = RegistryHive::CurrentUser;
  constexpr auto kMachine = RegistryHive::LocalMachine;
  before.write(kUser, "Software\\Test", "Str", RegistryValue::string(sj("値")));
  before.write(kUser, "Software\\Test", "Num", RegistryValue::number(0xFFFFFFFEu));
  before.write(kUser, "Software\\Test", "Seven", RegistryValue::number(7));
  before.write(kUser, "Software\\Test", "Bin", RegistryValue::binary("\x01\xAB"));
  before.write(kUser, "Software\\Test", "Empty", RegistryValue::string(""));
  before.write(kUser, "Software\\Test", "NoBytes", RegistryValue::binary(""));
  before.write(kUser, "Software\\Test", "", RegistryValue::string("default value"));
  before.write(kMachine, "Software\\Test", "Str", RegistryValue::string("machine"));
  before.write(kMachine, "Software\\Classes\\.stv", "", RegistryValue::string("Stavo.File"));
  before.write(kMachine, "Software\\Classes\\.txt", "", RegistryValue::string("txtfile"));
  before.write(kUser, "Software\\Classes\\.txt", "", RegistryValue::string("user's txtfile"));
  before.write(kMachine, "System\\CurrentControlSet\\Hardware Profiles\\Current\\Display", "Res",
               RegistryValue::string("1024x768"));

  struct Case {
    std::string parameter;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"HKEY_CURRENT_USER,Software\\Test,Str,def", sj("値")},
      {"HKEY_CURRENT_USER,\\software\\TEST\\,str,def", sj("値")},  // names in any case
      {"HKEY_CURRENT_USER,Software\\Test,Num,def", "-2"},          // signed
      {"HKEY_CURRENT_USER,Software\\Test,Seven,def", "7"},
      {"HKEY_CURRENT_USER,Software\\Test,Bin,def", "01 ab "},
      {"HKEY_CURRENT_USER,Software\\Test,,def", "default value"},
      {"HKEY_CURRENT_USER,Software\\Test,Empty,d!COMMA!ef", "d,ef"},  // empty: the default
      {"HKEY_CURRENT_USER,Software\\Test,NoBytes,def", "def"},
      {"HKEY_CURRENT_USER,Software\\Test,Missing,def", "def"},
      {"HKEY_CURRENT_USER,Software\\Nothing,Str,def", "def"},
      {"hkey_current_user,Software\\Test,Seven,def", "7"},  // an unknown root: the user's
      {"HKEY_LOCAL_MACHINE,Software\\Test,Str,def", "machine"},
      {"HKEY_CLASSES_ROOT,.stv,,def", "Stavo.File"},
      {"HKEY_CLASSES_ROOT,.txt,,def", "user's txtfile"},  // the user's classes first
      {"HKEY_CURRENT_CONFIG,Display,Res,def", "1024x768"},
      {"HKEY_USERS,Software\\Test,Str,def", "def"},
      {"HKEY_CURRENT_USER,Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders,"
       "Desktop,def",
       "/home/tester/Desktop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    rig.desk.clipboard.content.reset();
    run("Reg   ", c.parameter + ",!CLIP!");
    EXPECT_EQ(rig.desk.clipboard.content, c.text);
  }
}

TEST_F(IniRegistryStepsTest, RegistryReadDeliversToItsDestination) {
  secondRegistry().write(RegistryHive::CurrentUser, "Software\\Test", "Str",
                         RegistryValue::string("text"));
  rig.variables.set("$r$", "old");
  run("Reg   ", "HKEY_CURRENT_USER,Software\\Test,Str,def,$r$");
  run("Reg   ", "HKEY_CURRENT_USER,Software\\Test,Missing,def,abc");
  EXPECT_EQ(variable("$r$"), "text");  // the destination stays a name
  EXPECT_EQ(variable("abc"), "def");

  rig.desk.clipboard.content = "kept";
  const std::size_t entries = rig.variables.entries().size();
  run("Reg   ", "HKEY_CURRENT_USER,Software\\Test,Str,def,");  // empty destination
  run("Reg   ", "HKEY_CURRENT_USER,Software\\Test,Str,def");   // too few fields
  EXPECT_EQ(rig.desk.clipboard.content, "kept");
  EXPECT_EQ(rig.variables.entries().size(), entries);
  EXPECT_TRUE(rig.keys.sent.empty());
}

}  // namespace
}  // namespace quillon::ops
