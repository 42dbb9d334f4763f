#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/ini_document.h"
#include "platform/profile.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "shell/global_settings.h"
#include "shell/history_registry.h"
#include "shell/registry_settings.h"
#include "shell/settings_file.h"

namespace quillon::shell {
namespace {

using platform::sim::SimRegistry;

const std::string kForm = "Software\\Quillon Tessaly\\Form";

TEST(UserSettings, EmptyRegistryGivesTheDefaultOfEveryValue) {
  platform::sim::SimRegistry registry;
  const UserSettings s = readUserSettings(registry);
  EXPECT_EQ(s.form.left, std::nullopt);
  EXPECT_EQ(s.form.top, std::nullopt);
  EXPECT_EQ(s.form.width, 391);
  EXPECT_EQ(s.form.height, 302);
  EXPECT_TRUE(s.form.btnOpera);
  for (bool off : {s.form.autoPush, s.form.backup, s.form.wav, s.form.single, s.form.readFile,
                   s.form.debug, s.form.autoSave, s.form.tuneTray, s.form.lefthand,
                   s.trayLauncher.on, s.trayLauncher.popupEnabled, s.recorder.autoInterval}) {
    EXPECT_FALSE(off);
  }
  EXPECT_EQ(s.form.readFileName, "");
  EXPECT_EQ(s.form.his1, 3);
  EXPECT_EQ(s.form.his2, 3);
  EXPECT_EQ(s.trayLauncher.popupHotkey, "");
  for (const std::string& key : s.shortcutKeys) EXPECT_EQ(key, "");
  EXPECT_EQ(s.cpuMonitor.left, 0);
  EXPECT_EQ(s.cpuMonitor.top, 0);
  EXPECT_EQ(s.recorder.caption, "1");
  EXPECT_EQ(s.itemEditor.left, std::nullopt);
  EXPECT_EQ(s.itemEditor.top, std::nullopt);
  EXPECT_EQ(s.cipher.key, "Zephyr lantern 4417 quarry!!");
}

TEST(UserSettings, MalformedValuesGiveDefaultsAndGoodOnesAreTaken) {
  platform::sim::SimRegistry registry;
  registry.setString(kForm, "left", "-40");  // names match without regard to case
  registry.setString(kForm, "Top", "abc");
  registry.setString(kForm, "Width", "0");  // a window without width is no window
  registry.setString(kForm, "Height", "480");
  registry.setString(kForm, "btnOpera", "0");
  registry.setString(kForm, "Backup", "yes");
  registry.setString(kForm, "Single", "1");
  registry.setString(kForm, "His1", "25");  // a menu shows at most 10
  registry.setString(kForm, "His2", "-1");
  registry.setString(kForm, "ReadFileName", cp932::sj("/macros/表.stv"));
  registry.values["software\\quillon tessaly\\form|autosave"] = platform::RegistryValue::number(1);
  registry.setString("Software\\Quillon Tessaly\\ShortCutKey", "mnu[64]", "Ctrl+F5");
  registry.setString("Software\\Quillon Tessaly\\Koki", "Caption", "A");
  registry.setString("Software\\Quillon Tessaly\\Cipher", "Key", "site key");

  const UserSettings s = readUserSettings(registry);
  EXPECT_EQ(s.form.left, -40);
  EXPECT_EQ(s.form.top, std::nullopt);
  EXPECT_EQ(s.form.width, 391);
  EXPECT_EQ(s.form.height, 480);
  EXPECT_FALSE(s.form.btnOpera);
  EXPECT_FALSE(s.form.backup);
  EXPECT_TRUE(s.form.single);
  EXPECT_EQ(s.form.his1, 10);
  EXPECT_EQ(s.form.his2, 0);
  EXPECT_EQ(s.form.readFileName, "/macros/表.stv");
  EXPECT_TRUE(s.form.autoSave);
  EXPECT_EQ(s.shortcutKeys[64], "Ctrl+F5");
  EXPECT_EQ(s.recorder.caption, "A");
  EXPECT_EQ(s.cipher.key, "site key");
}

TEST(UserSettings, CloseWritesInItsOrderAsStringsAndReadsBack) {
  GlobalSettings settings;
  settings.user.form.left = 10;
  settings.user.form.top = 20;
  settings.user.form.tuneTray = true;
  settings.user.form.readFileName = "/macros/朝.stv";
  settings.user.trayLauncher = {true, "Ctrl+Alt+L", true};
  settings.user.cpuMonitor = {5, 6};
  settings.user.recorder = {"X", true};
  settings.user.shortcutKeys[3] = "Shift+F2";
  settings.machine.dirStv = "/home/u/quillon/";
  settings.machine.dirQuillon = "/srv/results/";
  platform::sim::SimRegistry registry;
  EXPECT_EQ(writeUserSettings(registry, settings), std::nullopt);
  EXPECT_EQ(writeShortcutKeys(registry, settings.user), std::nullopt);

  std::vector<std::string> names;
  for (const std::string& w : registry.writes) names.push_back(w.substr(w.rfind('\\') + 1));
  const std::vector<std::string> order = {"Form|Left",
                                          "Form|Top",
                                          "Form|Width",
                                          "Form|Height",
                                          "Form|btnOpera",
                                          "Form|His1",
                                          "Form|His2",
                                          "frmCPU|Left",
                                          "frmCPU|Top",
                                          "Form|AutoPush",
                                          "Form|Backup",
                                          "Koki|Caption",
                                          "Koki|Auto",
                                          "Form|Wav",
                                          "Form|Single",
                                          "Form|ReadFile",
                                          "Form|ReadFileName",
                                          "Form|Debug",
                                          "Form|AutoSave",
                                          "Form|TuneTray",
                                          "Form|Lefthand",
                                          "TrayLunch|OnOff",
                                          "TrayLunch|TrayLaunchPopupHotkey",
                                          "TrayLunch|TrayLaunchPopupEnabled",
                                          "Quillon|DirStv",
                                          "Quillon|DirQuillon",
                                          "Quillon|FNameQuillon",
                                          "ShortCutKey|mnu[0]"};
  ASSERT_EQ(names.size(), order.size() - 1 + kAssignableCommands);
  EXPECT_TRUE(std::equal(order.begin(), order.end(), names.begin()));
  EXPECT_EQ(names.back(), "ShortCutKey|mnu[64]");

  EXPECT_EQ(registry.string(kForm, "TuneTray"), "1");
  EXPECT_EQ(registry.string(kForm, "Debug"), "0");
  EXPECT_EQ(registry.string(kForm, "ReadFileName"), cp932::sj("/macros/朝.stv"));
  EXPECT_EQ(registry.string("Software\\Quillon Tessaly\\Quillon", "DirQuillon"), "/srv/results/");

  const UserSettings back = readUserSettings(registry);
  EXPECT_EQ(back.form.left, 10);
  EXPECT_EQ(back.form.readFileName, "/macros/朝.stv");
  EXPECT_TRUE(back.trayLauncher.popupEnabled);
  EXPECT_EQ(back.trayLauncher.popupHotkey, "Ctrl+Alt+L");
  EXPECT_EQ(back.cpuMonitor.top, 6);
  EXPECT_TRUE(back.recorder.autoInterval);
  EXPECT_EQ(back.shortcutKeys, settings.user.shortcutKeys);

  // A second close with nothing changed rewrites nothing.
  registry.writes.clear();
  writeUserSettings(registry, settings);
  writeShortcutKeys(registry, settings.user);
  EXPECT_TRUE(registry.writes.empty());
}

TEST(UserSettings, WriteFailureIsReported) {
  platform::sim::SimRegistry registry;
  registry.failWrites = true;
  EXPECT_NE(writeUserSettings(registry, GlobalSettings{}), std::nullopt);
}

class SettingsFile : public ::testing::Test {
 protected:
  const std::string path = "/data/Common/Stavo.ini";
  const MachineSettings defaults =
      defaultMachineSettings("/data/Data/", "/data/Log/", "/home/u/quillon/");
  platform::sim::SimFiles files;
  platform::Profile profile{files};
};

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
  const MachineSettings s = readMachineSettings(profile, path, defaults);
  EXPECT_EQ(s.dirData, "/data/Data/");
  EXPECT_EQ(s.dirStv, "/home/u/quillon/");
  EXPECT_EQ(s.dirQuillon, "/home/u/quillon/");
  EXPECT_EQ(s.fnameQuillon, "qnresult.csv");
  EXPECT_EQ(s.dirLogPicture, "/data/Log/");
  EXPECT_FALSE(s.timeoutVal);
}

TEST_F(SettingsFile, ReadsValuesAndMendsFolderForms) {
  files.store(path,
              "[Form]\r\nDirData=D:\\images\\\r\n"  // written on Windows
              "[Quillon]\r\nDirStv=/m\r\nDirQuillon=\r\nFNameQuillon=out.csv\r\n"
              "DirLogPicture=/shots/" +
                  cp932::sj("画像") + "\r\nTimeoutVal=1\r\n");
  const MachineSettings s = readMachineSettings(profile, path, defaults);
  EXPECT_EQ(s.dirData, "D:/images/");
  EXPECT_EQ(s.dirStv, "/m/");                   // a folder always ends with "/"
  EXPECT_EQ(s.dirQuillon, "/home/u/quillon/");  // empty: the default
  EXPECT_EQ(s.fnameQuillon, "out.csv");
  EXPECT_EQ(s.dirLogPicture, "/shots/画像/");
  EXPECT_TRUE(s.timeoutVal);
}

TEST_F(SettingsFile, WritesKeysInOrderKeepingOtherLines) {
  files.store(path, "; seeded\r\n[Quillon]\r\nDirStv=/old/\r\nMine=kept\r\n");
  MachineSettings s = defaults;
  s.dirStv = "/new/";
  s.timeoutVal = true;
  EXPECT_EQ(writeMachineSettings(profile, path, "/opt/q/", s), std::nullopt);
  const auto ini = platform::IniDocument::parse(files.content[path]);
  EXPECT_EQ(ini.keys("Form"), (std::vector<std::string>{"DirExe", "DirData"}));
  EXPECT_EQ(ini.keys("Quillon"),
            (std::vector<std::string>{"DirStv", "Mine", "DirQuillon", "FNameQuillon",
                                      "DirLogPicture", "TimeoutVal"}));
  EXPECT_EQ(ini.value("Form", "DirExe"), "/opt/q/");
  EXPECT_EQ(ini.value("Quillon", "DirStv"), "/new/");
  EXPECT_EQ(ini.value("Quillon", "TimeoutVal"), "1");
  EXPECT_TRUE(files.content[path].starts_with("; seeded\r\n"));
  EXPECT_EQ(readMachineSettings(profile, path, MachineSettings{}).dirLogPicture, "/data/Log/");
}

TEST(RecentFiles, RoundTripAndShrinkingDropsStaleEntries) {
  platform::sim::SimRegistry registry;
  writeRecentFiles(registry, {"/a/一.stv", "/b/two.stv", "/c/three.stv"});
  EXPECT_EQ(readRecentFiles(registry),
            (std::vector<std::string>{"/a/一.stv", "/b/two.stv", "/c/three.stv"}));
  writeRecentFiles(registry, {"/c/three.stv", "/x/\xF0\x9F\x98\x80.stv"});  // no CP932 form
  EXPECT_EQ(readRecentFiles(registry), (std::vector<std::string>{"/c/three.stv"}));
  EXPECT_EQ(registry.string(kHistoryKey, "H1"), std::nullopt);
  EXPECT_EQ(registry.string(kHistoryKey, "H2"), std::nullopt);

  registry.setString(kHistoryKey, "Count", "many");
  EXPECT_TRUE(readRecentFiles(registry).empty());
}

}  // namespace
}  // namespace quillon::shell
