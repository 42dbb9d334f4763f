#pragma once
// The user-assignable shortcuts of 65 recording and insert commands, and
// their dialog `TfrmSCutKey`.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/shortcut_text.h"
#include "shell/global_settings.h"

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace quillon::ui {

class HotKeyEdit;
class MainWindow;

// The commands' captions (UTF-8), in the order of their stored values
// ShortCutKey/mnu[i].
extern const std::array<const char*, shell::kAssignableCommands> kAssignableCaptions;

// The window's action of command `index`; nullptr for a command the window
// does not offer (never visible).
QAction* assignableAction(MainWindow& window, int index);

// Gives each command its stored shortcut text (empty: none) and reads them
// back, as they are kept in the settings.
void applyShortcutKeys(MainWindow& window,
                       const std::array<std::string, shell::kAssignableCommands>& keys);
std::array<std::string, shell::kAssignableCommands> shortcutKeysOf(MainWindow& window);

class TfrmSCutKey : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSCutKey(MainWindow& window, QWidget* parent = nullptr);

  QTreeWidget* list() const { return list_; }
  HotKeyEdit* keyBox() const { return key_; }
  QPushButton* updateButton() const { return update_; }

  // Double-click on a row: the row's key into the key box.
  void pick(int row);
  // "更新(&R)": the key box into the picked row, unless another row or a
  // fixed key of the main window holds that key (a warning then).
  void updateRow();
  // The refusal's message; none: a Qt box.
  void setWarn(std::function<void(const QString&)> warn) { warn_ = std::move(warn); }

 protected:
  void done(int result) override;

 private:
  // The caption of what already answers to `key`, other than the picked row.
  std::optional<QString> ownerOf(const model::Shortcut& key) const;

  MainWindow& window_;
  std::vector<int> commands_;  // the command of each row
  QTreeWidget* list_ = nullptr;
  QLabel* function_ = nullptr;
  QLabel* keyLabel_ = nullptr;
  HotKeyEdit* key_ = nullptr;
  QPushButton* update_ = nullptr;
  int picked_ = -1;
  std::function<void(const QString&)> warn_;
};

}  // namespace quillon::ui
