#include "ui/options_prompts.h"

#include <QFileDialog>

#include "platform/cp932.h"
#include "platform/data_folders.h"
#include "ui/message_boxes.h"

namespace quillon::ui {
namespace {

QString shown(const std::string& cp932) {
  return QString::fromStdString(cp932::toUtf8(cp932)).replace(QStringLiteral("\r\n"),
                                                              QStringLiteral("\n"));
}

}  // namespace

OptionsPrompts withQtPrompts(OptionsPrompts prompts, QWidget* parent) {
  if (!prompts.warn) {
    prompts.warn = [parent](const std::string& message) {
      askOrTell(parent, QMessageBox::Warning, shown(message), QMessageBox::Ok);
    };
  }
  if (!prompts.inform) {
    prompts.inform = [parent](const std::string& message) {
      askOrTell(parent, QMessageBox::Information, shown(message), QMessageBox::Ok);
    };
  }
  if (!prompts.chooseMacroFile) {
    prompts.chooseMacroFile = [parent](const std::string& initial) -> std::optional<std::string> {
      QFileDialog dialog(parent, QString(), QString::fromStdString(initial));
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setNameFilter(QString::fromUtf8(
          "Quillon Tessaly設定ﾌｧｲﾙ(*.stv);;Quillon Tessaly(UACﾓｰﾄﾞ)設定ﾌｧｲﾙ(*.stvu)"));
      dialog.setDefaultSuffix(QStringLiteral("stv"));
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
      }
      return dialog.selectedFiles().first().toStdString();
    };
  }
  if (!prompts.chooseFolder) {
    prompts.chooseFolder = [parent](const std::string& initial) -> std::optional<std::string> {
      const QString folder = QFileDialog::getExistingDirectory(
          parent, QString::fromUtf8("ﾌｫﾙﾀﾞを選択してください"), QString::fromStdString(initial),
          QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
      if (folder.isEmpty()) return std::nullopt;
      return platform::withTrailingSlash(folder.toStdString());
    };
  }
  return prompts;
}

}  // namespace quillon::ui
