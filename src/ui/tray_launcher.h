#pragma once
// The tray launcher: the menu `popTrayLaunch` built from "Launch.txt", the
// editor `TfrmTreeView` and its entry dialog `TfrmTreeItem`.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/shortcut_text.h"
#include "shell/launcher_file.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillon::ui {

class HotKeyEdit;

// Replaces the menu's items with the entries: a submenu for an entry with
// sub-entries, otherwise an item whose status tip is its path (field 2) and
// whose click calls `launch` with that path.
void fillLauncherMenu(QMenu* menu, const std::vector<shell::LauncherEntry>& entries,
                      const std::function<void(const std::string& path)>& launch);

// "ﾒﾆｭｰ内容": a display name and a macro file.
class TfrmTreeItem : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTreeItem(QWidget* parent = nullptr);
  void setFields(const QString& name, const QString& file);
  // The entry text: the name as typed, then ";" and the file when given.
  QString entryText() const;

  QLineEdit* nameBox() const { return name_; }
  QLineEdit* fileBox() const { return file_; }

  void accept() override;

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* file_ = nullptr;
};

struct LauncherSettings {
  std::vector<shell::LauncherEntry> entries;
  std::string popupHotkey;  // shortcut text
  bool popupEnabled = false;
};

// "ﾄﾚｲﾗﾝﾁｬｰ設定".
class TfrmTreeView : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTreeView(const LauncherSettings& settings, QWidget* parent = nullptr);
  LauncherSettings settings() const;

  // Runs the entry dialog; a test may stand in for it (the text, or nothing
  // on Cancel).
  using EntryPrompt = std::function<std::optional<QString>(const QString& name, const QString& file)>;
  void setEntryPrompt(EntryPrompt prompt) { prompt_ = std::move(prompt); }

  QTreeWidget* tree() const { return tree_; }
  void addEntry();
  void addSubEntry();
  void editEntry();
  void deleteEntry();
  void moveUp();
  void moveDown();

 private:
  std::optional<QString> ask(const QString& name, const QString& file);
  void refreshButtons();

  QTreeWidget* tree_ = nullptr;
  HotKeyEdit* hotKey_ = nullptr;
  QCheckBox* popup_ = nullptr;
  std::vector<QWidget*> needSelection_;
  EntryPrompt prompt_;
};

}  // namespace quillon::ui
