// What OK of the two option dialogs does with their values, without widgets.
#include "ui/options_model.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/cp932.h"

namespace quillon::ui {
namespace {

using cp932::sj;
using Result = OkOutcome::Result;

model::Shortcut key(char k, bool ctrl = true, bool shift = false, bool alt = false) {
  model::Shortcut s;
  s.key = k;
  s.ctrl = ctrl;
  s.shift = shift;
  s.alt = alt;
  return s;
}

const std::string kPlayStopRefused = sj(
    "再生・停止の制御ｷｰにCtrl+Z,X,C,V,E,Aを使用する\r\n"
    "ことはできません。制御ｷｰの設定を変更し直して下さい。");
const std::string kPauseRefused = sj(
    "一時停止の制御ｷｰにCtrl+Z,X,C,V,E,Aを使用すること\r\n"
    "はできません。制御ｷｰの設定を変更し直して下さい。");

class OptionsOk : public ::testing::Test {
 protected:
  void SetUp() override {
    global.machine = shell::defaultMachineSettings("/d/Data/", "/d/Log/", "/home/u/quillon/");
  }
  // Folders under /bad cannot be made; every other one can.
  OkOutcome accept(OptionsModel& options) {
    return options.accept(document, global, [this](const std::string& folder) {
      made.insert(folder);
      return folder.rfind("/bad", 0) != 0;
    });
  }

  model::MacroDocument document;
  shell::GlobalSettings global;
  std::set<std::string> made;
};

TEST_F(OptionsOk, HotKeysOnTheEditingShortcutsAreRefusedAndReset) {
  struct Case {
    model::Shortcut playStop, pause;
    Result result;
    std::string message;
    model::Shortcut playStopAfter, pauseAfter;
  };
  const Case cases[] = {
      {key('Z'), {}, Result::Refused, kPlayStopRefused, key('S'), {}},
      {key('S'), key('A'), Result::Refused, kPauseRefused, key('S'), key('P')},
      {key('X'), key('C'), Result::Refused, kPlayStopRefused, key('S'), key('C')},
      // Only the bare Ctrl shortcuts belong to the editor.
      {key('S'), key('A', true, true), Result::Close, "", key('S'), key('A', true, true)},
      {key('V', false, false, true), key('E', false), Result::Close, "",
       key('V', false, false, true), key('E', false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(model::shortcutToText(c.playStop) + " / " + model::shortcutToText(c.pause));
    document = {};
    global.user = {};
    made.clear();
    OptionsModel options(document.settings, global);
    options.file.playStopHotKey = c.playStop;
    options.file.pauseHotKey = c.pause;
    options.file.clickLength = 4;
    options.global.user.form.wav = true;
    const OkOutcome out = accept(options);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(options.file.playStopHotKey, c.playStopAfter);
    EXPECT_EQ(options.file.pauseHotKey, c.pauseAfter);
    if (c.result == Result::Refused) {
      EXPECT_EQ(out.warnings, std::vector<std::string>{c.message});
      EXPECT_EQ(document.settings, model::MacroSettings()) << "nothing is applied";
      EXPECT_FALSE(document.modified);
      EXPECT_FALSE(global.user.form.wav);
      EXPECT_TRUE(made.empty());
    } else {
      EXPECT_TRUE(out.warnings.empty());
      EXPECT_EQ(document.settings.playStopHotKey, c.playStop);
      EXPECT_EQ(document.settings.clickLength, 4);
      EXPECT_TRUE(global.user.form.wav);
    }
  }
}

TEST_F(OptionsOk, OnlyAChangedPerFileValueMarksTheMacroModified) {
  struct Case {
    const char* what;
    void (*change)(OptionsModel&);
    bool modified;
  };
  const Case cases[] = {
      {"nothing", [](OptionsModel&) {}, false},
      {"recent files shown", [](OptionsModel& o) { o.setRecentFilesShown(7); }, false},
      {"beep and result folder",
       [](OptionsModel& o) {
         o.global.user.form.wav = true;
         o.global.machine.dirQuillon = "/r/results";
       },
       false},
      {"click length", [](OptionsModel& o) { o.file.clickLength = 3; }, true},
      {"message text", [](OptionsModel& o) { o.file.messageText = sj("こんにちは"); }, true},
      {"stop-time action",
       [](OptionsModel& o) {
         o.file.stopAllAtStop = false;
         o.file.runEndAtStop = true;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    document = {};
    OptionsModel options(document.settings, global);
    c.change(options);
    EXPECT_EQ(accept(options).result, Result::Close);
    EXPECT_EQ(document.modified, c.modified);
  }
  EXPECT_EQ(global.user.form.his1, 7);
  EXPECT_EQ(global.user.form.his2, 7) << "both menus show the same count";
  EXPECT_EQ(global.machine.dirQuillon, "/r/results/") << "a folder ends with its separator";
}

TEST_F(OptionsOk, FoldersThatCannotBeMadeKeepTheirOldValues) {
  struct Case {
    const char* what;
    shell::MachineSettings wanted;
    Result result;
    std::vector<const char*> messages;
  };
  shell::MachineSettings base = global.machine;
  auto with = [&](std::string shell::MachineSettings::*field, const char* value) {
    shell::MachineSettings m = base;
    m.*field = value;
    return m;
  };
  const Case cases[] = {
      {"macro folder", with(&shell::MachineSettings::dirStv, "/bad/stv"), Result::StayOpen,
       {"「stvファイルのデフォルト保存場所」が作成できません。"}},
      {"result folder", with(&shell::MachineSettings::dirQuillon, "/bad/q"), Result::StayOpen,
       {"「計測結果ファイルの保存場所」が作成できません。"}},
      {"picture folder", with(&shell::MachineSettings::dirLogPicture, "/bad/p"), Result::Close,
       {"「ﾀｲﾑｱｳﾄ時の画像保存場所」が作成できません。"}},
      {"image folder", with(&shell::MachineSettings::dirData, "/bad/i"), Result::Close,
       {"「画像ファイルの保管場所」が作成できません。"}},
      {"empty macro folder", with(&shell::MachineSettings::dirStv, ""), Result::StayOpen,
       {"「stvファイルのデフォルト保存場所」が作成できません。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    global = {};
    global.machine = base;
    document = {};
    OptionsModel options(document.settings, global);
    options.global.machine = c.wanted;
    options.global.machine.fnameQuillon = "r.csv";
    options.global.user.form.backup = true;
    options.file.keyInterval = 9;
    const OkOutcome out = accept(options);
    EXPECT_EQ(out.result, c.result);
    std::vector<std::string> expected;
    for (const char* m : c.messages) expected.push_back(sj(m));
    EXPECT_EQ(out.warnings, expected);
    EXPECT_EQ(global.machine.dirStv, base.dirStv);
    EXPECT_EQ(global.machine.dirQuillon, base.dirQuillon);
    EXPECT_EQ(global.machine.dirLogPicture, base.dirLogPicture);
    EXPECT_EQ(global.machine.dirData, base.dirData);
    // The rest is applied, also when the dialog stays open.
    EXPECT_EQ(global.machine.fnameQuillon, "r.csv");
    EXPECT_TRUE(global.user.form.backup);
    EXPECT_EQ(document.settings.keyInterval, 9);
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(options.global.machine.dirStv, global.machine.dirStv)
        << "the dialog shows what was kept";
  }
}

TEST_F(OptionsOk, TheOptionsPageLeavesWhatTheAdvancedDialogChanged) {
  OptionsModel options(document.settings, global);
  AdvancedOptionsModel advanced(document.settings);
  advanced.setSpeedPosition(0);
  ASSERT_EQ(advanced.accept(document).result, Result::Close);
  document.modified = false;
  EXPECT_EQ(accept(options).result, Result::Close);
  EXPECT_EQ(document.settings.speedRate, 50);
  EXPECT_FALSE(document.modified);
}

TEST(AdvancedOptionsOk, RangesMustRunFromLowToHigh) {
  using Bound = int model::MacroSettings::*;
  struct Case {
    Bound lowField, highField;
    int low, high;
    bool accepted;
  };
  using S = model::MacroSettings;
  const Case cases[] = {
      {&S::randomIntervalLow, &S::randomIntervalHigh, 10, 5, false},
      {&S::randomIntervalLow, &S::randomIntervalHigh, 5, 5, true},
      {&S::randomXLow, &S::randomXHigh, 3, 2, false},
      {&S::randomYLow, &S::randomYHigh, 7, 6, false},
      {&S::randomYLow, &S::randomYHigh, 0, 9999, true},
  };
  const std::string message = sj(
      "範囲の数値に誤りがあります。左側の数値のほうが\r\n"
      "小さくなるように設定してください。");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    model::MacroDocument document;
    AdvancedOptionsModel advanced(document.settings);
    advanced.file.*c.lowField = c.low;
    advanced.file.*c.highField = c.high;
    advanced.file.stepInterval = 20;
    const OkOutcome out = advanced.accept(document);
    if (c.accepted) {
      EXPECT_EQ(out.result, Result::Close);
      EXPECT_TRUE(out.warnings.empty());
      EXPECT_EQ(document.settings.stepInterval, 20);
      EXPECT_EQ(document.settings.*c.lowField, c.low);
      EXPECT_TRUE(document.modified);
    } else {
      EXPECT_EQ(out.result, Result::Refused);
      EXPECT_EQ(out.warnings, std::vector<std::string>{message});
      EXPECT_EQ(document.settings, model::MacroSettings());
      EXPECT_FALSE(document.modified);
    }
  }
}

TEST(AdvancedOptionsOk, SpeedRateIsThePositionPlusFiftyAndDefaultsRestoreTheIntervals) {
  model::MacroDocument document;
  document.settings.randomInterval = true;
  AdvancedOptionsModel advanced(document.settings);
  EXPECT_EQ(advanced.speedPosition(), 50) << "100 % is the middle of 50-300";
  advanced.setSpeedPosition(0);
  advanced.file.stepInterval = 0;
  advanced.file.moveClickInterval = 99;
  advanced.file.mouseInterval = 1;
  advanced.file.conditionInterval = 500;
  advanced.restoreDefaults();
  EXPECT_EQ(advanced.file.stepInterval, 10);
  EXPECT_EQ(advanced.file.moveClickInterval, 50);
  EXPECT_EQ(advanced.file.mouseInterval, 10);
  EXPECT_EQ(advanced.file.conditionInterval, 1);
  EXPECT_EQ(advanced.speedPosition(), 0) << "the other fields stay";
  ASSERT_EQ(advanced.accept(document).result, Result::Close);
  EXPECT_EQ(model::encodeSettingsBlock(document.settings).substr(2, 3), "050");
  EXPECT_TRUE(document.settings.randomInterval);
}

}  // namespace
}  // namespace quillon::ui
