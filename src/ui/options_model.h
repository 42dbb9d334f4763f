#pragma once
// What the options dialog ("ｵﾌﾟｼｮﾝ設定") and the advanced dialog ("高度な設定")
// hold and what their OK does, without Qt: the widgets only show and edit
// these values.
#include <functional>
#include <string>
#include <vector>

#include "model/macro_document.h"
#include "model/macro_settings.h"
#include "shell/global_settings.h"

namespace quillon::ui {

// Copies only the fields that a page owns, so that one dialog never writes
// back what the other changed meanwhile.
void copyFilePage(const model::MacroSettings& from, model::MacroSettings& to);
void copyAdvancedPage(const model::MacroSettings& from, model::MacroSettings& to);
// The global page, the folders included.
void copyGlobalPage(const shell::GlobalSettings& from, shell::GlobalSettings& to);

// Creates a folder with its missing parents; true when it is a folder then.
using FolderMaker = std::function<bool(const std::string& folder)>;

struct OkOutcome {
  enum class Result {
    Refused,   // nothing applied; the dialog stays open
    StayOpen,  // applied, but the dialog stays open
    Close,
  };
  Result result = Result::Close;
  std::vector<std::string> warnings;  // CP932, in the order they are shown
};

// The options dialog: the macro's per-file values and the global values.
class OptionsModel {
 public:
  OptionsModel(const model::MacroSettings& fileValues, const shell::GlobalSettings& globalValues)
      : file(fileValues), global(globalValues) {}

  // The values the dialog edits (only the page's fields of `file` count).
  model::MacroSettings file;
  shell::GlobalSettings global;

  bool startTimeEnabled() const { return file.startTimer; }
  bool stopTimeEnabled() const { return file.stopTimer; }
  bool messageEnabled() const { return file.showMessage; }
  bool readFileEnabled() const { return global.user.form.readFile; }
  bool launcherButtonEnabled() const { return global.user.trayLauncher.on; }

  // "ﾌｧｲﾙﾒﾆｭｰの履歴表示数" sets both recent-file counts.
  int recentFilesShown() const { return global.user.form.his1; }
  void setRecentFilesShown(int count);

  // OK. A play/stop or pause key that is one of the editing shortcuts is
  // refused with its message and reset to Ctrl+S or Ctrl+P here. Otherwise
  // the per-file values go into `document` (marking it modified when one
  // differs) and the global values into `settings`; each folder that cannot
  // be created keeps its old value and adds its message; the dialog stays
  // open when the macro folder or the result folder failed.
  OkOutcome accept(model::MacroDocument& document, shell::GlobalSettings& settings,
                   const FolderMaker& makeFolder);
};

// The advanced dialog: per-file values only.
class AdvancedOptionsModel {
 public:
  explicit AdvancedOptionsModel(const model::MacroSettings& fileValues) : file(fileValues) {}

  model::MacroSettings file;

  static constexpr int kSpeedOffset = 50;  // the slider's position 0 is 50 %
  int speedPosition() const { return file.speedRate - kSpeedOffset; }
  void setSpeedPosition(int position) { file.speedRate = position + kSpeedOffset; }

  // "初期設定値に戻す(&D)": the three intervals and the condition interval.
  void restoreDefaults();

  // OK: every range must run from low to high (equal bounds are fine).
  OkOutcome accept(model::MacroDocument& document);
};

}  // namespace quillon::ui
