#pragma once
// Text boxes whose text goes into a 200-byte column of an operation line:
// what they show is what the line will hold, measured in CP932 bytes.
#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

namespace quillon::ui {

// The text cut to at most 200 CP932 bytes of whole characters, without line
// breaks; characters CP932 lacks become "?".
QString fitToColumn(const QString& text);

// Keeps a line edit's typed and pasted text fitted.
void limitToColumn(QLineEdit* edit);

// The parameter memo: wraps and scrolls, but Enter inserts no line break
// (the key goes to the dialog) and the text stays fitted.
class ColumnMemo : public QPlainTextEdit {
 public:
  explicit ColumnMemo(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  void setText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fit();
  bool fitting_ = false;
};

}  // namespace quillon::ui
