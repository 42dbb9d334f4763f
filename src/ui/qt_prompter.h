#pragma once
// The dialogs that steps and the player show, as Qt dialogs.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "platform/prompter.h"

namespace quillon::ui {

class QtPrompter : public platform::Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

  // Modal; timers keep firing in the box's own event loop.
  platform::MessageBoxAnswer messageBox(const platform::MessageBoxRequest& request) override;
  void closeMessageBox() override;
  std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) override;

 private:
  QWidget* parent_;
  QPointer<QDialog> openBox_;
};

}  // namespace quillon::ui
