#pragma once
// "ｼｮｰﾄｶｯﾄの作成" `TfrmScut`: a desktop entry that opens the current macro
// file, placed in the program group, on the desktop, in the menu or among
// the programs started at log-in.
#include <QDialog>
#include <functional>
#include <string>

#include "shell/shell_link.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace quillon::ui {

class HotKeyEdit;

struct ShortcutServices {
  std::string macroPath;  // native path of the saved document
  std::string program;    // the program's executable
  // Place folders: desktop, $XDG_DATA_HOME, $XDG_CONFIG_HOME.
  std::string desktop, dataHome, configHome;
  // "はい、設定を変更して下さい。": start at launch, close at end, start in
  // the tray, then save; false when the save failed.
  std::function<bool()> changeSettingsAndSave;
  // Messages; none: Qt boxes.
  std::function<void(const QString&)> inform;
  std::function<void(const QString&)> warn;
  // Where the entry's hot key is bound; none: only recorded in the entry.
  platform::DesktopKeybindings* keybindings = nullptr;
};

class TfrmScut : public QDialog {
  Q_OBJECT

 public:
  TfrmScut(ShortcutServices services, QWidget* parent = nullptr);

  QLineEdit* nameBox() const { return name_; }
  QListWidget* placeList() const { return places_; }
  HotKeyEdit* hotKeyBox() const { return hotKey_; }
  QRadioButton* changeSettings() const { return yes_; }

  // "作成": the file written, or empty when nothing was.
  std::string create();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ShortcutServices services_;
  QLineEdit* name_ = nullptr;
  QListWidget* places_ = nullptr;
  HotKeyEdit* hotKey_ = nullptr;
  QRadioButton* yes_ = nullptr;
};

}  // namespace quillon::ui
