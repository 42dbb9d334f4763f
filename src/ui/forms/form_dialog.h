#pragma once
// One dialog for every form of ui/forms/form_rules: the inputs, the browse
// buttons, OK enabled while the form allows it, and a message box for a
// refused check with the dialog left open.
#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/form_rules.h"

class QAbstractButton;
class QLabel;
class QPushButton;

namespace quillon::ui::forms {

// What the dialog asks of the desktop; each empty member has a default
// (Qt's own file dialogs, colour dialog and message boxes).
struct FormHooks {
  // Filter "description|patterns|...", title (UTF-8); the chosen native path.
  std::function<std::optional<std::string>(const std::string& filter, const std::string& title)>
      chooseFile;
  std::function<std::optional<std::string>(const std::string& title)> chooseFolder;
  std::function<void(const std::string& cp932Message)> tell;
};

// The speech engines: espeak-ng's voices by language ("ja", "en-us", ...),
// CP932; empty when espeak-ng is missing.
std::vector<std::string> speechVoices();

class FormDialog : public QDialog {
  Q_OBJECT

 public:
  FormDialog(Form form, FormContext context, std::string_view stored, FormHooks hooks = {},
             QWidget* parent = nullptr);

  // Shows the dialog modally; the composed text on OK.
  std::optional<std::string> run();

  const Values& values() const { return values_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  QWidget* buildField(const Field& field);
  void setValue(const std::string& name, const std::string& cp932Value);
  void refresh();
  void confirm();
  void tell(const std::string& cp932Message);
  std::optional<std::string> chooseFile(const std::string& filter, const std::string& title);
  std::optional<std::string> chooseFolder(const std::string& title);

  Form form_;
  FormContext context_;
  FormHooks hooks_;
  Values values_;
  std::vector<std::string> pendingMessages_;
  std::optional<std::string> result_;
  bool loading_ = false;
  // Per input: the widgets shown or hidden with it, its label, its loader.
  struct Row {
    std::vector<QWidget*> widgets;
    QLabel* label = nullptr;
    std::function<void()> load;
  };
  std::map<std::string, Row> rows_;
  QPushButton* ok_ = nullptr;
};

}  // namespace quillon::ui::forms
