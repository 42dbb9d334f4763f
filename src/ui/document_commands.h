#pragma once
// New, Open, Open recent, Open by path, Save, Save as and Edit template, with
// their questions, dialogs and messages.
#include <functional>
#include <string>

#include "model/macro_document.h"
#include "model/macro_save.h"
#include "platform/files.h"
#include "platform/system.h"
#include "ui/document_dialogs.h"
#include "ui/recent_files.h"

namespace quillon::ui {

struct DocumentCommandHooks {
  // The document was replaced (loaded, new, template): the lists must be
  // shown afresh and the selection commands disabled.
  std::function<void()> replaced;
  // The path or the name shown changed (a save gave the document a path).
  std::function<void()> titleChanged;
  // The play button, off while the save question is open and during a save.
  std::function<void(bool)> setPlayEnabled;
  // The macro folder setting (initial folder of the dialogs); empty: none.
  std::function<std::string()> macroFolder;
  // Every load path calls it right after a settings block was read (the
  // command line's forced flags).
  std::function<void(model::MacroSettings&)> settingsRead;
  // New and the template creation bring per-file hot keys of their own: the
  // system-wide keys follow. Loading a file does not call it.
  std::function<void()> hotKeysRenewed;
};

class DocumentCommands {
 public:
  DocumentCommands(model::MacroDocument& document, platform::Files& files, platform::System& system,
                   DocumentDialogs& dialogs, RecentFiles& recent, DocumentCommandHooks hooks = {});

  // "ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙを作成する": Save to a named file first moves the old file aside.
  void setMakeBackups(bool on) { makeBackups_ = on; }
  void setSettingsRead(std::function<void(model::MacroSettings&)> hook) {
    hooks_.settingsRead = std::move(hook);
  }

  // The save question when the document is modified: false when the user
  // cancelled or the save was abandoned (then the command must stop).
  bool confirmDiscard();

  // Each returns false when it was abandoned or failed.
  bool newDocument();
  bool open();
  bool openRecent(const std::string& path);
  // The load of Open without the question (command line, start-up file): on
  // failure the warning and a new document.
  bool openPath(const std::string& path);
  // Start-up's loads, which show nothing: false when the file could not be
  // read or parsed, and the document is then untitled. The template is
  // loaded as an untitled document.
  bool loadSilently(const std::string& path);
  bool loadTemplateSilently(const std::string& path);
  // For links and returns: Yes/No question, load; on failure the link warning
  // and a new document.
  bool openByPath(const std::string& path);
  bool save();
  bool saveAs();
  bool editTemplate();

  // "Template.stv" in the program's folder.
  std::string templatePath();

 private:
  // Loads `path`; on success takes the document, the folder and the recent list.
  bool load(const std::string& path, bool remember, std::string* failureMessage);
  void resetToNew();
  model::LoadOutcome readFile(const std::string& path);
  // Saves under `path`; a new path is shown and, with `remember`, listed.
  bool writeTo(const std::string& path, bool backup, bool remember = true);
  void replaceWith(model::MacroDocument document);
  void afterNamed(bool remember);

  model::MacroDocument& document_;
  platform::Files& files_;
  platform::System& system_;
  DocumentDialogs& dialogs_;
  RecentFiles& recent_;
  DocumentCommandHooks hooks_;
  bool makeBackups_ = false;
};

}  // namespace quillon::ui
