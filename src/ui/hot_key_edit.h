#pragma once
// The hot key field of the options dialog: a key sequence editor that takes
// one key combination, kept as the stored shortcut (a Win32 virtual key).
#include <QKeySequenceEdit>
#include <optional>

#include "model/shortcut_text.h"

namespace quillon::ui {

// The shortcut of a Qt key combination; nullopt for a key the stored form
// cannot name.
std::optional<model::Shortcut> shortcutOfKey(QKeyCombination combination);
// The Qt key sequence that shows a shortcut; empty for none.
QKeySequence keySequenceOf(const model::Shortcut& shortcut);

class HotKeyEdit : public QKeySequenceEdit {
  Q_OBJECT

 public:
  explicit HotKeyEdit(QWidget* parent = nullptr);

  model::Shortcut shortcut() const { return shortcut_; }
  void setShortcut(const model::Shortcut& shortcut);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  model::Shortcut shortcut_;
};

}  // namespace quillon::ui
