#pragma once
// The program's own message boxes: Qt boxes with the window class
// "TMessageForm" and Japanese button captions.
#include <QMessageBox>
#include <QString>

namespace quillon::ui {

// The caption of the program's boxes.
QString programTitle();

// A box prepared but not shown; the caller may adjust it, then exec() it.
// Its window class is set when it is shown.
class MessageBox : public QMessageBox {
 public:
  MessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons);

 protected:
  void showEvent(QShowEvent* event) override;
};

// Shows a modal box and returns the button pressed (Escape or the close
// button give Cancel, No or Ok as Qt decides).
QMessageBox::StandardButton askOrTell(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                      QMessageBox::StandardButtons buttons);

}  // namespace quillon::ui
