#include "ui/options_model.h"

#include <algorithm>
#include <array>

#include "platform/cp932.h"
#include "platform/data_folders.h"

namespace quillon::ui {
namespace {

using Result = OkOutcome::Result;

// The main menu's fixed editing shortcuts: a hot key on one of them would
// take the key from the editor.
bool editingShortcut(const model::Shortcut& key) {
  static constexpr std::array<int, 6> kKeys = {'X', 'C', 'V', 'E', 'Z', 'A'};
  return key.ctrl && !key.shift && !key.alt &&
         std::find(kKeys.begin(), kKeys.end(), key.key) != kKeys.end();
}

model::Shortcut ctrlKey(char key) {
  model::Shortcut shortcut;
  shortcut.ctrl = true;
  shortcut.key = key;
  return shortcut;
}

// Creates `wanted` and stores it with its trailing separator; on failure the
// stored value stays and the message is added.
bool storeFolder(const std::string& wanted, std::string& stored, const char* message,
                 const FolderMaker& makeFolder, std::vector<std::string>& warnings) {
  const std::string folder = wanted.empty() ? wanted : platform::withTrailingSlash(wanted);
  if (folder.empty() || !makeFolder(folder)) {
    warnings.push_back(cp932::sj(message));
    return false;
  }
  stored = folder;
  return true;
}

}  // namespace

void copyFilePage(const model::MacroSettings& from, model::MacroSettings& to) {
  to.playStopHotKey = from.playStopHotKey;
  to.pauseHotKey = from.pauseHotKey;
  to.startTimer = from.startTimer;
  to.startHour = from.startHour;
  to.startMinute = from.startMinute;
  to.stopTimer = from.stopTimer;
  to.stopHour = from.stopHour;
  to.stopMinute = from.stopMinute;
  to.stopAllAtStop = from.stopAllAtStop;
  to.runEndAtStop = from.runEndAtStop;
  to.playAtLaunch = from.playAtLaunch;
  to.noMinimise = from.noMinimise;
  to.closeAtEnd = from.closeAtEnd;
  to.startInTray = from.startInTray;
  to.askRepeatCount = from.askRepeatCount;
  to.keyInterval = from.keyInterval;
  to.keyPressLength = from.keyPressLength;
  to.clickLength = from.clickLength;
  to.pasteMethod = from.pasteMethod;
  to.showMessage = from.showMessage;
  to.messageText = from.messageText;
  to.messagePosition = from.messagePosition;
  to.messageOnTop = from.messageOnTop;
}

void copyAdvancedPage(const model::MacroSettings& from, model::MacroSettings& to) {
  to.stepInterval = from.stepInterval;
  to.moveClickInterval = from.moveClickInterval;
  to.mouseInterval = from.mouseInterval;
  to.conditionInterval = from.conditionInterval;
  to.intervalInTenths = from.intervalInTenths;
  to.randomInterval = from.randomInterval;
  to.randomIntervalLow = from.randomIntervalLow;
  to.randomIntervalHigh = from.randomIntervalHigh;
  to.randomCoordinates = from.randomCoordinates;
  to.randomXLow = from.randomXLow;
  to.randomXHigh = from.randomXHigh;
  to.randomYLow = from.randomYLow;
  to.randomYHigh = from.randomYHigh;
  to.speedRate = from.speedRate;
}

void copyGlobalPage(const shell::GlobalSettings& from, shell::GlobalSettings& to) {
  const shell::UserSettings::Form& f = from.user.form;
  shell::UserSettings::Form& t = to.user.form;
  t.readFile = f.readFile;
  t.readFileName = f.readFileName;
  t.autoPush = f.autoPush;
  t.wav = f.wav;
  t.backup = f.backup;
  t.single = f.single;
  t.his1 = f.his1;
  t.his2 = f.his2;
  t.autoSave = f.autoSave;
  t.tuneTray = f.tuneTray;
  t.lefthand = f.lefthand;
  to.user.trayLauncher.on = from.user.trayLauncher.on;
  to.machine = from.machine;
}

void OptionsModel::setRecentFilesShown(int count) {
  global.user.form.his1 = global.user.form.his2 = std::clamp(count, 0, 10);
}

OkOutcome OptionsModel::accept(model::MacroDocument& document, shell::GlobalSettings& settings,
                               const FolderMaker& makeFolder) {
  OkOutcome out;
  if (editingShortcut(file.playStopHotKey)) {
    out.warnings.push_back(
        cp932::sj("再生・停止の制御ｷｰにCtrl+Z,X,C,V,E,Aを使用する\r\n"
                  "ことはできません。制御ｷｰの設定を変更し直して下さい。"));
    file.playStopHotKey = ctrlKey('S');
    out.result = Result::Refused;
    return out;
  }
  if (editingShortcut(file.pauseHotKey)) {
    out.warnings.push_back(
        cp932::sj("一時停止の制御ｷｰにCtrl+Z,X,C,V,E,Aを使用すること\r\n"
                  "はできません。制御ｷｰの設定を変更し直して下さい。"));
    file.pauseHotKey = ctrlKey('P');
    out.result = Result::Refused;
    return out;
  }

  model::MacroSettings updated = document.settings;
  copyFilePage(file, updated);
  if (!(updated == document.settings)) document.modified = true;
  document.settings = updated;

  // The folders go in only once they exist; the old ones stay otherwise.
  const shell::MachineSettings wanted = global.machine;
  shell::MachineSettings kept = settings.machine;
  copyGlobalPage(global, settings);
  settings.machine.fnameQuillon = wanted.fnameQuillon;
  settings.machine.timeoutVal = wanted.timeoutVal;
  settings.machine.dirStv = kept.dirStv;
  settings.machine.dirQuillon = kept.dirQuillon;
  settings.machine.dirLogPicture = kept.dirLogPicture;
  settings.machine.dirData = kept.dirData;
  const bool stv = storeFolder(wanted.dirStv, settings.machine.dirStv,
                               "「stvファイルのデフォルト保存場所」が作成できません。", makeFolder,
                               out.warnings);
  const bool result = storeFolder(wanted.dirQuillon, settings.machine.dirQuillon,
                                  "「計測結果ファイルの保存場所」が作成できません。", makeFolder,
                                  out.warnings);
  storeFolder(wanted.dirLogPicture, settings.machine.dirLogPicture,
              "「ﾀｲﾑｱｳﾄ時の画像保存場所」が作成できません。", makeFolder, out.warnings);
  storeFolder(wanted.dirData, settings.machine.dirData, "「画像ファイルの保管場所」が作成できません。",
              makeFolder, out.warnings);
  // What the dialog shows from now on is what was stored.
  global.machine = settings.machine;
  out.result = (stv && result) ? Result::Close : Result::StayOpen;
  return out;
}

void AdvancedOptionsModel::restoreDefaults() {
  const model::MacroSettings defaults;
  file.stepInterval = defaults.stepInterval;
  file.moveClickInterval = defaults.moveClickInterval;
  file.mouseInterval = defaults.mouseInterval;
  file.conditionInterval = defaults.conditionInterval;
}

OkOutcome AdvancedOptionsModel::accept(model::MacroDocument& document) {
  OkOutcome out;
  if (file.randomIntervalLow > file.randomIntervalHigh || file.randomXLow > file.randomXHigh ||
      file.randomYLow > file.randomYHigh) {
    out.warnings.push_back(
        cp932::sj("範囲の数値に誤りがあります。左側の数値のほうが\r\n"
                  "小さくなるように設定してください。"));
    out.result = Result::Refused;
    return out;
  }
  model::MacroSettings updated = document.settings;
  copyAdvancedPage(file, updated);
  if (!(updated == document.settings)) document.modified = true;
  document.settings = updated;
  return out;
}

}  // namespace quillon::ui
