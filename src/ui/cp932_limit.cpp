#include "ui/cp932_limit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>

#include "platform/cp932.h"
#include "ui/item_editor_model.h"

namespace quillon::ui {

QString fitToColumn(const QString& text) {
  const std::string bytes = ItemEditorModel::fitText(cp932::fromUtf8(text.toStdString()));
  return QString::fromStdString(cp932::toUtf8(bytes));
}

void limitToColumn(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& value) {
    const QString fitted = fitToColumn(value);
    if (fitted == value) return;
    const int cursor = edit->cursorPosition();
    edit->setText(fitted);
    edit->setCursorPosition(std::min<int>(cursor, fitted.size()));
  });
}

ColumnMemo::ColumnMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &ColumnMemo::fit);
}

void ColumnMemo::setText(const QString& text) {
  if (text != toPlainText()) setPlainText(text);
}

void ColumnMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ColumnMemo::fit() {
  if (fitting_) return;
  const QString value = toPlainText();
  const QString fitted = fitToColumn(value);
  if (fitted == value) return;
  fitting_ = true;
  const int position = textCursor().position();
  setPlainText(fitted);
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::min<int>(position, fitted.size()));
  setTextCursor(cursor);
  fitting_ = false;
}

}  // namespace quillon::ui
