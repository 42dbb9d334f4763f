#include "ui/qt_prompter.h"

#include <QAbstractButton>
#include <QColor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>

#include "model/four_digit.h"
#include "platform/cp932.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"
#include "ui/window_class.h"
#include "ui/qt_text.h"

namespace quillon::ui {
namespace {

// A colour as a step names it: a decimal number in the 0x00BBGGRR form of
// the platform's colour values, or a colour name ("clRed" or "red").
std::optional<QColor> colourFrom(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (const std::optional<int> value = model::parseDecimal(text)) {
    return QColor(*value & 0xFF, (*value >> 8) & 0xFF, (*value >> 16) & 0xFF);
  }
  QString name = QString::fromStdString(text).trimmed();
  if (name.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) name = name.mid(2);
  const QColor colour(name.toLower());
  if (!colour.isValid()) return std::nullopt;
  return colour;
}

QMessageBox::StandardButtons buttonsFor(platform::MessageBoxRequest::Buttons buttons) {
  using B = platform::MessageBoxRequest::Buttons;
  switch (buttons) {
    case B::Ok:
      return QMessageBox::Ok;
    case B::Abort:
      return QMessageBox::Abort;
    case B::OkAbort:
      return QMessageBox::Ok | QMessageBox::Abort;
    case B::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case B::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

constexpr int kClosedByProgram = -1;

}  // namespace

platform::MessageBoxAnswer QtPrompter::messageBox(const platform::MessageBoxRequest& request) {
  const QString caption = request.caption.empty() ? programTitle() : fromCp932(request.caption);
  MessageBox box(parent_, request.warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption,
                 fromCp932(request.text), buttonsFor(request.buttons));
  QString style;
  if (const auto colour = colourFrom(request.boxColour)) {
    style += QStringLiteral("QMessageBox { background-color: %1; } ").arg(colour->name());
  }
  if (const auto colour = colourFrom(request.textColour)) {
    style += QStringLiteral("QMessageBox QLabel { color: %1; }").arg(colour->name());
  }
  if (!style.isEmpty()) box.setStyleSheet(style);
  if (!request.warning) {
    // A step's box: its own font, and without a position the middle of the
    // screen across and a little above the middle down.
    box.setFont(listFont());
    box.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, 1024, 768);
    box.move(request.left.value_or(screen.width() / 2 - box.width() / 2),
             request.top.value_or(screen.height() / 2 - 50));
  } else if (request.left || request.top) {
    box.move(request.left.value_or(0), request.top.value_or(0));
  }
  openBox_ = &box;
  const int result = box.exec();
  openBox_ = nullptr;
  // A box closed by closeMessageBox() answers nothing, whatever its buttons.
  if (result == kClosedByProgram) return platform::MessageBoxAnswer::Closed;
  switch (result) {
    case QMessageBox::Ok:
      return platform::MessageBoxAnswer::Ok;
    case QMessageBox::Abort:
      return platform::MessageBoxAnswer::Abort;
    case QMessageBox::Yes:
      return platform::MessageBoxAnswer::Yes;
    case QMessageBox::No:
      return platform::MessageBoxAnswer::No;
    case QMessageBox::Cancel:
      return platform::MessageBoxAnswer::Cancel;
    default:
      return platform::MessageBoxAnswer::Closed;
  }
}

void QtPrompter::closeMessageBox() {
  if (openBox_) openBox_->done(kClosedByProgram);
}

std::optional<std::string> QtPrompter::inputBox(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& initial) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(fromCp932(caption));
  dialog.setLabelText(fromCp932(prompt));
  dialog.setTextValue(fromCp932(initial));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QString::fromUtf8("キャンセル"));
  setWindowClass(&dialog, "TInputQueryForm");
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return cp932::fromUtf8(dialog.textValue().toStdString());
}

}  // namespace quillon::ui
