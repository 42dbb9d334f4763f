#include "ui/qt_document_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/cp932.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"

namespace quillon::ui {
namespace {

QString macroFilter() {
  return QString::fromUtf8(
      "Quillon Tessaly設定ﾌｧｲﾙ(*.stv);;Quillon Tessaly(UACﾓｰﾄﾞ)設定ﾌｧｲﾙ(*.stvu)");
}

std::optional<std::string> runFileDialog(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(macroFilter());
  dialog.setDefaultSuffix(QStringLiteral("stv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

SaveAnswer QtDocumentDialogs::askSave(bool withCancel) {
  const QString text = QString::fromUtf8("ﾌｧｲﾙや設定が更新されています。ｾｰﾌﾞしますか?\n");
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  switch (askOrTell(parent_, QMessageBox::Question, text, buttons)) {
    case QMessageBox::Yes:
      return SaveAnswer::Yes;
    case QMessageBox::No:
      return SaveAnswer::No;
    default:
      return withCancel ? SaveAnswer::Cancel : SaveAnswer::No;
  }
}

std::optional<std::string> QtDocumentDialogs::chooseOpenPath(const std::string& initialFolder) {
  QFileDialog dialog(parent_, QString(), QString::fromStdString(initialFolder));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return runFileDialog(dialog);
}

std::optional<std::string> QtDocumentDialogs::chooseSavePath(const std::string& initialFolder,
                                                             const std::string& proposedName) {
  const QFileInfo proposed(QString::fromStdString(proposedName));
  const QString folder =
      proposed.isAbsolute() ? proposed.absolutePath() : QString::fromStdString(initialFolder);
  QFileDialog dialog(parent_, QString(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(proposed.fileName());
  return runFileDialog(dialog);
}

void QtDocumentDialogs::warn(const std::string& message) {
  askOrTell(parent_, QMessageBox::Warning, fromCp932(message), QMessageBox::Ok);
}

bool QtDocumentDialogs::askYesNo(const std::string& message) {
  return askOrTell(parent_, QMessageBox::Question, fromCp932(message),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace quillon::ui
