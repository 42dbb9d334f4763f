#pragma once
// The options dialog `TfrmOption` ("ｵﾌﾟｼｮﾝ設定"): the open macro's per-file
// options on "ﾌｧｲﾙ別の設定", the program's global options on "全般の設定",
// and the way to the advanced dialog.
#include <QDialog>
#include <functional>
#include <vector>

#include "model/macro_document.h"
#include "shell/global_settings.h"
#include "ui/options_model.h"
#include "ui/options_prompts.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace quillon::ui {

class HotKeyEdit;

struct OptionsServices {
  FolderMaker makeFolder;
  // The global values changed: they take effect at once (they are written
  // to the store when the main window closes).
  std::function<void(const shell::GlobalSettings&)> globalApplied;
  // The system-wide play/stop and pause keys are to be registered anew.
  std::function<void(const model::Shortcut& playStop, const model::Shortcut& pause)>
      hotKeysChanged;
  OptionsPrompts prompts;
  // "ﾄﾚｲﾗﾝﾁｬｰ設定": the launcher editor; none: the button stays off.
  std::function<void()> launcherEditor;
};

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  OptionsDialog(model::MacroDocument& document, const shell::GlobalSettings& settings,
                OptionsServices services, QWidget* parent = nullptr);

  QTabWidget* pages() const { return pages_; }
  // The global values as last applied.
  const shell::GlobalSettings& settings() const { return settings_; }

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* createFilePage();
  QWidget* createGlobalPage();
  void showValues();
  void readValues();
  void refreshEnabled();
  void chooseFolder(QLineEdit* field);
  void openAdvanced();

  model::MacroDocument& document_;
  shell::GlobalSettings settings_;
  OptionsServices services_;
  OptionsModel model_;
  QTabWidget* pages_ = nullptr;

  // "ﾌｧｲﾙ別の設定".
  HotKeyEdit* hotKey1_ = nullptr;
  HotKeyEdit* hotKey2_ = nullptr;
  QCheckBox* autoStart_ = nullptr;
  QSpinBox* startHour_ = nullptr;
  QSpinBox* startMinute_ = nullptr;
  QCheckBox* autoStop_ = nullptr;
  QSpinBox* stopHour_ = nullptr;
  QSpinBox* stopMinute_ = nullptr;
  QRadioButton* allStop_ = nullptr;
  QRadioButton* runEnd_ = nullptr;
  QCheckBox* kidouStart_ = nullptr;
  QCheckBox* nonMini_ = nullptr;
  QCheckBox* endStop_ = nullptr;
  QCheckBox* trayKidou_ = nullptr;
  QCheckBox* repeater_ = nullptr;
  QSpinBox* keyInterval_ = nullptr;
  QSpinBox* keyPress_ = nullptr;
  QSlider* clickLength_ = nullptr;
  QLabel* clickShown_ = nullptr;
  QButtonGroup* paste_ = nullptr;
  QCheckBox* notivo_ = nullptr;
  QLineEdit* notivoText_ = nullptr;
  QButtonGroup* notivoPos_ = nullptr;
  QCheckBox* notivoTop_ = nullptr;
  std::vector<QWidget*> messageControls_;
  std::vector<QWidget*> startControls_;
  std::vector<QWidget*> stopControls_;

  // "全般の設定".
  QCheckBox* readFile_ = nullptr;
  QLineEdit* readFileName_ = nullptr;
  QToolButton* openFile_ = nullptr;
  QCheckBox* autoPush_ = nullptr;
  QCheckBox* wav_ = nullptr;
  QCheckBox* backup_ = nullptr;
  QCheckBox* single_ = nullptr;
  QSpinBox* hisNum_ = nullptr;
  QCheckBox* trayLaunch_ = nullptr;
  QPushButton* launchList_ = nullptr;
  QCheckBox* autoSave_ = nullptr;
  QCheckBox* tuneTray_ = nullptr;
  QCheckBox* lefthand_ = nullptr;
  QLineEdit* appData_ = nullptr;
  QLineEdit* dirStv_ = nullptr;
  QLineEdit* fnameQuillon_ = nullptr;
  QLineEdit* dirQuillon_ = nullptr;
  QLineEdit* dirLogPicture_ = nullptr;
  QRadioButton* timeoutStr_ = nullptr;
  QRadioButton* timeoutVal_ = nullptr;
};

// Opens the options dialog over the main window's document, with Play
// disabled while it is open. `settings`: the global values it starts from.
class MainWindow;
void runOptionsDialog(MainWindow& window, const shell::GlobalSettings& settings,
                      OptionsServices services);

}  // namespace quillon::ui
