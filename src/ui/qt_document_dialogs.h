#pragma once
// The document commands' questions and file dialogs as Qt dialogs.
#include <QWidget>

#include "ui/document_dialogs.h"

namespace quillon::ui {

class QtDocumentDialogs : public DocumentDialogs {
 public:
  explicit QtDocumentDialogs(QWidget* parent) : parent_(parent) {}

  SaveAnswer askSave(bool withCancel) override;
  std::optional<std::string> chooseOpenPath(const std::string& initialFolder) override;
  std::optional<std::string> chooseSavePath(const std::string& initialFolder,
                                            const std::string& proposedName) override;
  void warn(const std::string& message) override;
  bool askYesNo(const std::string& message) override;

 private:
  QWidget* parent_;
};

}  // namespace quillon::ui
