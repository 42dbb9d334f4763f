#include "ui/message_boxes.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QShowEvent>

#include "ui/window_class.h"

namespace quillon::ui {

QString programTitle() {
  return QStringLiteral("Quillon Tessaly");
}

MessageBox::MessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                       const QString& text, QMessageBox::StandardButtons buttons)
    : QMessageBox(icon, title, text, buttons, parent) {
  const struct {
    StandardButton button;
    const char* caption;
  } captions[] = {{Yes, "はい(&Y)"},
                  {No, "いいえ(&N)"},
                  {Cancel, "キャンセル"},
                  {Ok, "OK"},
                  {Abort, "中止(&A)"}};
  for (const auto& c : captions) {
    if (QAbstractButton* b = button(c.button)) b->setText(QString::fromUtf8(c.caption));
  }
}

void MessageBox::showEvent(QShowEvent* event) {
  setWindowClass(this, "TMessageForm");
  QMessageBox::showEvent(event);
}

QMessageBox::StandardButton askOrTell(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                      QMessageBox::StandardButtons buttons) {
  MessageBox box(parent, icon, programTitle(), text, buttons);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace quillon::ui
