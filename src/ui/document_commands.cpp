#include "ui/document_commands.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "model/macro_save.h"
#include "platform/cp932.h"

namespace quillon::ui {
namespace {

const std::string& linkFileMissing() {
  static const std::string text = cp932::sj(
      "連携に指定した設定ﾌｧｲﾙが見つかりません。\r\nもう一度ご確認の上、設定し直して下さい。");
  return text;
}

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

DocumentCommands::DocumentCommands(model::MacroDocument& document, platform::Files& files,
                                   platform::System& system, DocumentDialogs& dialogs,
                                   RecentFiles& recent, DocumentCommandHooks hooks)
    : document_(document),
      files_(files),
      system_(system),
      dialogs_(dialogs),
      recent_(recent),
      hooks_(std::move(hooks)) {}

std::string DocumentCommands::templatePath() {
  return (std::filesystem::path(system_.programFolder()) / "Template.stv").string();
}

bool DocumentCommands::confirmDiscard() {
  if (!document_.modified) return true;
  if (hooks_.setPlayEnabled) hooks_.setPlayEnabled(false);
  const SaveAnswer answer = dialogs_.askSave(true);
  if (hooks_.setPlayEnabled) hooks_.setPlayEnabled(true);
  switch (answer) {
    case SaveAnswer::Yes:
      return save();
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Cancel:
      break;
  }
  return false;
}

bool DocumentCommands::newDocument() {
  if (!confirmDiscard()) return false;
  resetToNew();
  if (hooks_.hotKeysRenewed) hooks_.hotKeysRenewed();
  return true;
}

// Template or defaults, untitled; no question.
void DocumentCommands::resetToNew() {
  const std::string path = templatePath();
  if (files_.exists(path)) {
    model::LoadOutcome outcome = readFile(path);
    outcome.document.path.clear();
    outcome.document.modified = false;
    replaceWith(std::move(outcome.document));
    if (!outcome.loaded) {
      static const std::string kTemplateNotRead =
          cp932::sj("ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが正常に読み込めませんでした。");
      dialogs_.warn(kTemplateNotRead);
    }
    return;
  }
  model::MacroDocument fresh;
  fresh.settings = model::newDocumentSettings(document_.settings);
  replaceWith(std::move(fresh));
}

bool DocumentCommands::open() {
  if (!confirmDiscard()) return false;
  const std::optional<std::string> path =
      dialogs_.chooseOpenPath(hooks_.macroFolder ? hooks_.macroFolder() : std::string());
  if (!path) return false;
  return openPath(*path);
}

bool DocumentCommands::openRecent(const std::string& path) {
  if (!confirmDiscard()) return false;
  return openPath(path);
}

bool DocumentCommands::openByPath(const std::string& path) {
  if (document_.modified) {
    if (hooks_.setPlayEnabled) hooks_.setPlayEnabled(false);
    const SaveAnswer answer = dialogs_.askSave(false);
    if (hooks_.setPlayEnabled) hooks_.setPlayEnabled(true);
    if (answer == SaveAnswer::Yes) save();
  }
  if (load(files_.absolutePath(path), true, nullptr)) return true;
  dialogs_.warn(linkFileMissing());
  resetToNew();
  return false;
}

bool DocumentCommands::openPath(const std::string& path) {
  std::string message;
  if (load(path, true, &message)) return true;
  dialogs_.warn(message);
  resetToNew();
  return false;
}

bool DocumentCommands::loadSilently(const std::string& path) {
  return load(path, true, nullptr);
}

bool DocumentCommands::loadTemplateSilently(const std::string& path) {
  model::LoadOutcome outcome = readFile(path);
  outcome.document.path.clear();
  outcome.document.modified = false;
  replaceWith(std::move(outcome.document));
  return outcome.loaded;
}

model::LoadOutcome DocumentCommands::readFile(const std::string& path) {
  model::LoadOutcome outcome = model::loadMacroFile(files_, path, document_.settings);
  if (hooks_.settingsRead) hooks_.settingsRead(outcome.document.settings);
  return outcome;
}

bool DocumentCommands::load(const std::string& path, bool remember, std::string* failureMessage) {
  model::LoadOutcome outcome = readFile(path);
  if (!outcome.loaded) {
    if (failureMessage) *failureMessage = outcome.message;
    // What was read so far, never under the failing file's name.
    outcome.document.path.clear();
    replaceWith(std::move(outcome.document));
    return false;
  }
  outcome.document.modified = false;
  replaceWith(std::move(outcome.document));
  if (remember) recent_.add(document_.path);
  files_.setCurrentFolder(folderOf(document_.path));
  return true;
}

bool DocumentCommands::save() {
  if (!document_.untitled()) return writeTo(document_.path, makeBackups_);
  static const std::string kUntitled = cp932::toUtf8(cp932::sj("無題"));
  const std::optional<std::string> path =
      dialogs_.chooseSavePath(hooks_.macroFolder ? hooks_.macroFolder() : std::string(), kUntitled);
  if (!path) return false;
  return writeTo(*path, false);
}

bool DocumentCommands::saveAs() {
  static const std::string kUntitled = cp932::toUtf8(cp932::sj("無題"));
  const std::optional<std::string> path =
      dialogs_.chooseSavePath(hooks_.macroFolder ? hooks_.macroFolder() : std::string(),
                              document_.untitled() ? kUntitled : document_.path);
  if (!path) return false;
  return writeTo(*path, false);
}

bool DocumentCommands::writeTo(const std::string& path, bool backup, bool remember) {
  const std::string previousPath = document_.path;
  const bool renamed = files_.absolutePath(path) != previousPath;
  document_.path = files_.absolutePath(path);
  if (hooks_.setPlayEnabled) hooks_.setPlayEnabled(false);
  const model::SaveOutcome outcome = model::saveMacro(files_, document_, backup);
  if (hooks_.setPlayEnabled) hooks_.setPlayEnabled(true);
  if (!outcome.saved) {
    document_.path = previousPath;
    // The modified flag stays set, and the user must know the file is not written.
    static const std::string kNotSaved = cp932::sj("を保存できませんでした。");
    dialogs_.warn(cp932::fromUtf8(path) + kNotSaved + "\r\n" + cp932::fromUtf8(outcome.reason));
    return false;
  }
  if (renamed) afterNamed(remember);
  return true;
}

void DocumentCommands::afterNamed(bool remember) {
  if (remember) recent_.add(document_.path);
  files_.setCurrentFolder(folderOf(document_.path));
  if (hooks_.titleChanged) hooks_.titleChanged();
}

bool DocumentCommands::editTemplate() {
  if (!confirmDiscard()) return false;
  const std::string path = templatePath();
  if (files_.exists(path)) {
    model::LoadOutcome outcome = readFile(path);
    if (outcome.loaded) {
      outcome.document.modified = false;
      replaceWith(std::move(outcome.document));
      files_.setCurrentFolder(folderOf(document_.path));
      return true;
    }
    outcome.document.path.clear();
    replaceWith(std::move(outcome.document));
    static const std::string kNotRead = cp932::sj("は正常に読み込めませんでした。");
    dialogs_.warn(cp932::fromUtf8(path) + kNotRead);
    return false;
  }
  static const std::string kCreate = cp932::sj("ﾃﾝﾌﾟﾚｰﾄがありません。今すぐ作成しますか?");
  if (!dialogs_.askYesNo(kCreate)) return false;
  model::MacroDocument fresh;
  fresh.settings = model::newDocumentSettings(document_.settings);
  fresh.settings.playStopHotKey = {};
  fresh.settings.pauseHotKey = {};
  replaceWith(std::move(fresh));
  if (hooks_.hotKeysRenewed) hooks_.hotKeysRenewed();
  return writeTo(path, false, false);
}

void DocumentCommands::replaceWith(model::MacroDocument document) {
  document_ = std::move(document);
  if (hooks_.replaced) hooks_.replaced();
}

}  // namespace quillon::ui
