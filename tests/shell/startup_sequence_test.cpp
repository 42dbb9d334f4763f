#include "shell/startup_sequence.h"

#include <gtest/gtest.h>

#include <set>

#include "model/macro_file.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_system.h"
#include "shell/recording_host.h"

namespace quillon::shell {
namespace {

using Events = std::vector<std::string>;
const std::string kForm = "Software\\Quillon Tessaly\\Form";

class Startup : public ::testing::Test {
 protected:
  void start(const std::vector<std::string>& args) {
    StartupSequence sequence({host, files, system, clipboard, registry, variables, &substituter,
                              [this](const std::string& folder) {
                                made.push_back(folder);
                                return !unmakeable.contains(folder);
                              },
                              "/home/u/quillon/"});
    sequence.run(folders, parseCommandLine(args));
  }
  // A macro with one Begin step whose settings `change` adjusts.
  void addMacro(const std::string& path, void (*change)(model::MacroSettings&) = nullptr) {
    model::MacroDocument doc;
    doc.begin.push_back("step");
    doc.repeatCount = "3";
    if (change) change(doc.settings);
    files.store(path, model::writeMacro(doc));
  }
  // What happened from the document on (the steps before it are the same
  // for every start).
  Events fromDocument() const {
    const auto reset = std::find(host.events.begin(), host.events.end(), "reset");
    return Events(reset + 1, host.events.end());
  }

  platform::sim::SimFiles files;
  platform::sim::SimSystem system;
  platform::sim::SimClipboard clipboard;
  platform::sim::SimRegistry registry;
  ops::VariableTable variables;
  ops::Placeholders placeholders{system};
  ops::Substituter substituter{variables, clipboard, placeholders};
  testing::RecordingHost host{files};
  std::vector<std::string> made;
  std::set<std::string> unmakeable;
  const platform::DataFolders folders{"/opt/q/", "/data/T/"};
};

TEST_F(Startup, RunsTheCreationStepsInOrder) {
  registry.setString(kForm, "TuneTray", "1");
  registry.setString("Software\\Quillon Tessaly\\TrayLunch", "OnOff", "1");
  registry.values["software\\pelmark\\stavo\\tb|layout"] = platform::RegistryValue::binary("L");
  files.store("/opt/q/Interface.ini", "[Hide_Menu]\r\nItem=A,B\r\n[Hide_ChangeUser]\r\nItem=" +
                                          cp932::sj("ｱﾌﾟﾘｹｰｼｮﾝの起動") + "\r\n");
  files.store("/data/T/Common/Stavo.ini", "[Quillon]\r\nDirStv=/macros/\r\n");
  addMacro("/opt/q/Template.stv", [](model::MacroSettings& s) { s.playAtLaunch = true; });
  system.env = {{"PATH", "/usr/bin"}, {"", "nameless"}};

  start({});
  EXPECT_EQ(host.events, (Events{"folders", "interface", "settings", "launcher", "toolbars L",
                                 "reset", "startOnly off", "template /opt/q/Template.stv", "settle",
                                 "tray", "play 100", "startOnly off"}));
  EXPECT_TRUE(host.doc.untitled());
  EXPECT_EQ(made, (Events{"/data/T/Common/", "/data/T/Log/", "/data/T/Data/", "/data/T/Data/",
                          "/macros/", "/home/u/quillon/", "/data/T/Log/"}));
  EXPECT_EQ(host.folders.imageFolder, "/data/T/Data/");
  EXPECT_EQ(host.folders.settingsFile, "/data/T/Common/Stavo.ini");
  EXPECT_EQ(host.folders.helpFile, "/opt/q/STAVO.chm");
  EXPECT_EQ(host.interface.hiddenMenuItems, (Events{"A", "B"}));
  EXPECT_TRUE(host.interface.hidesChangeUser(launchDialogName()));
  EXPECT_TRUE(host.applied.user.form.tuneTray);
  EXPECT_EQ(host.applied.machine.dirStv, "/macros/");
  EXPECT_EQ(host.applied.machine.dirQuillon, "/home/u/quillon/");
  // Environment variables last; a nameless entry is passed over.
  ASSERT_EQ(variables.entries().size(), 1u);
  EXPECT_EQ(variables.entries()[0].name, "%PATH%");
  EXPECT_EQ(variables.entries()[0].value, "/usr/bin");
}

TEST_F(Startup, FolderFailures) {
  unmakeable = {"/data/T/Common/", "/data/T/Data/"};
  start({});
  EXPECT_EQ(host.events.at(0), "warn /data/T/Common/ が作成できません。");
  EXPECT_EQ(host.folders.imageFolder, "/opt/q/");
  EXPECT_EQ(host.applied.machine.dirData, "/opt/q/");
  EXPECT_EQ(fromDocument(), (Events{"startOnly off", "settle", "startOnly off"}));  // no template
}

TEST_F(Startup, CommandLineForms) {
  registry.setString(kForm, "TuneTray", "1");
  addMacro("/m/plain.stv");
  addMacro("/work/rel.stv");
  addMacro("/m/launch.stv", [](model::MacroSettings& s) {
    s.playAtLaunch = true;
    s.startInTray = true;
  });
  files.store("/m/broken.stv", "no count here");
  const std::vector<std::pair<std::vector<std::string>, Events>> cases = {
      // "-e": the file's tray and play flags and TuneTray are all held back.
      {{"-e", "/m/launch.stv"},
       {"startOnly on", "load /m/launch.stv (start only)", "settle", "startOnly off"}},
      {{"/m/launch.stv"},
       {"startOnly off", "load /m/launch.stv", "settle", "tray", "play 100", "startOnly off"}},
      {{"-s", "/m/plain.stv"},
       {"startOnly off", "load /m/plain.stv", "settle", "tray", "play 100", "startOnly off"}},
      {{"-t", "/m/plain.stv"},
       {"startOnly off", "forces play exit", "load /m/plain.stv", "settle", "tray", "play 100",
        "startOnly off"}},
      {{"-r0", "/m/plain.stv"},
       {"startOnly off", "load /m/plain.stv", "settle", "tray", "startOnly off"}},
      {{"-r7", "/m/plain.stv"},
       {"startOnly off", "load /m/plain.stv", "repeat 7", "settle", "tray", "startOnly off"}},
      // Relative paths resolve against the working folder.
      {{"rel.stv"}, {"startOnly off", "load /work/rel.stv", "settle", "tray", "startOnly off"}},
      // A missing file: nothing loaded, nothing said; "-t" forces nothing onto it.
      {{"-t", "/m/gone.stv"},
       {"startOnly off", "forces play exit", "settle", "tray", "startOnly off"}},
      // A file that fails part-way is reported and never played unattended.
      {{"-s", "/m/broken.stv"},
       {"startOnly off", "load /m/broken.stv",
        "warn /m/broken.stvは正常に読み込めませんでした。\r\n", "settle", "tray", "startOnly off"}},
      // A command line that cannot be followed loads nothing.
      {{"-s"},
       {"startOnly off",
        "warn ｺﾏﾝﾄﾞﾗｲﾝの指定が正しくありません。\r\n設定ﾌｧｲﾙが指定されていません: -s\r\n", "settle",
        "tray", "startOnly off"}},
  };
  for (const auto& [args, expected] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    host = testing::RecordingHost(files);
    files.currentFolder = "/work";
    start(args);
    EXPECT_EQ(fromDocument(), expected);
  }
  // After "-t" the document carries both forced flags.
  EXPECT_FALSE(host.doc.settings.closeAtEnd);  // the last case loaded nothing
  host = testing::RecordingHost(files);
  start({"-t", "/m/plain.stv"});
  EXPECT_TRUE(host.doc.settings.playAtLaunch);
  EXPECT_TRUE(host.doc.settings.closeAtEnd);
}

TEST_F(Startup, StartUpFileAndTemplateFailures) {
  addMacro("/m/good.stv", [](model::MacroSettings& s) { s.playAtLaunch = true; });
  files.store("/m/bad.stv", "Header\r\nBegin\r\nstep\r\n");
  files.store("/opt/q/Template.stv", "broken");
  struct Case {
    bool readFile;
    std::string name;
    Events expected;
  };
  const std::vector<Case> cases = {
      {true,
       "/m/good.stv",
       {"startOnly off", "load /m/good.stv", "settle", "play 100", "startOnly off"}},
      {true,
       "/m/none.stv",
       {"startOnly off", "warn 設定した初期ﾌｧｲﾙが存在しません。\r\n", "settle", "startOnly off"}},
      {true,
       "",
       {"startOnly off", "warn 設定した初期ﾌｧｲﾙが存在しません。\r\n", "settle", "startOnly off"}},
      {true,
       "/m/bad.stv",
       {"startOnly off", "load /m/bad.stv", "warn 設定した初期ﾌｧｲﾙが読み込めません。\r\n", "settle",
        "startOnly off"}},
      // ReadFileName is ignored while ReadFile is off: the template is loaded.
      {false,
       "/m/good.stv",
       {"startOnly off", "template /opt/q/Template.stv",
        "warn ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが正常に読み込めませんでした。", "settle", "startOnly off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    registry.setString(kForm, "ReadFile", c.readFile ? "1" : "0");
    registry.setString(kForm, "ReadFileName", c.name);
    host = testing::RecordingHost(files);
    start({});
    EXPECT_EQ(fromDocument(), c.expected);
  }
}

TEST_F(Startup, VariablesFromPairsThenTheVariablesFile) {
  addMacro("/m/a.stv");
  files.store("/m/vars.csv", "$dir$,/srv/$who$\r\n!CLIP!,hello\r\n");
  start({"-v/m/vars.csv", "/m/a.stv", "$who$", "hana"});
  EXPECT_EQ(variables.find("$who$")->value, "hana");
  EXPECT_EQ(variables.find("$dir$")->value, "/srv/hana");
  EXPECT_EQ(clipboard.content, "hello");
  EXPECT_EQ(fromDocument(), (Events{"startOnly off", "load /m/a.stv", "settle", "startOnly off"}));

  // A variables file that is missing defines nothing; the macro still loads.
  host = testing::RecordingHost(files);
  start({"-v/m/none.csv", "/m/a.stv"});
  EXPECT_EQ(fromDocument(), (Events{"startOnly off", "load /m/a.stv", "settle", "startOnly off"}));
}

TEST_F(Startup, JobFileNamesTheMacroRelativeToItsFolder) {
  addMacro("/work/jobs/sub/a.stv");
  files.store("/work/jobs/night.ini",
              "[File]\r\nname=sub\\a.stv\r\n[Repeat]\r\nvalue=4\r\n[Internal]\r\nAutoExit=0\r\n"
              "[Var]\r\nname1=$x$\r\nvalue1=1\r\n");
  files.currentFolder = "/work";
  start({"-mjobs/night.ini"});
  EXPECT_EQ(files.currentFolder, "/work/jobs/");
  EXPECT_EQ(fromDocument(), (Events{"startOnly off", "forces play", "load /work/jobs/sub/a.stv",
                                    "repeat 4", "settle", "play 100", "startOnly off"}));
  EXPECT_EQ(variables.find("$x$")->value, "1");
  EXPECT_TRUE(host.doc.settings.playAtLaunch);
  EXPECT_FALSE(host.doc.settings.closeAtEnd);
}

TEST_F(Startup, MissingJobFileForcesNothing) {
  start({"-m/jobs/none.ini"});
  EXPECT_EQ(fromDocument(),
            (Events{"startOnly off", "warn /jobs/none.iniは正常に読み込めませんでした。\r\n",
                    "settle", "startOnly off"}));
}

}  // namespace
}  // namespace quillon::shell
