#pragma once
// The object browser `TfrmMenuID`: picks a window, one of its controls and an
// operation (or one of its menu commands) and writes the "高　度" parameter;
// a thin dialog over targeting::ObjectBrowserModel.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"
#include "targeting/object_browser.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillon::ui {

struct ObjectBrowserServices {
  platform::Windows& windows;
  platform::Controls& controls;
  // The key text of encrypted texts; none: the default key.
  std::function<std::string()> cipherKey = {};
  // Runs a parameter at once as the test button does and returns what is to
  // be told (empty: nothing); none: the test button stays disabled.
  std::function<std::string(const std::string& parameter)> test = {};
};

class TfrmMenuID : public QDialog {
  Q_OBJECT

 public:
  // `parameter`: the step's current parameter (CP932), shown where the
  // desktop still has what it names.
  TfrmMenuID(ObjectBrowserServices services, const std::string& parameter,
             QWidget* parent = nullptr);
  ~TfrmMenuID() override;

  // Shows the browser modally; the parameter written on OK.
  std::optional<std::string> run();
  // The parameter accepted by OK (after exec() returned Accepted).
  const std::string& written() const { return written_; }

  // The browser's messages; by default modal boxes. Texts are CP932.
  void setTell(std::function<void(const std::string& message)> tell) { tell_ = std::move(tell); }
  // The number questions of the scroll and wheel operations: caption and
  // prompt, the answer or nullopt; by default an input box.
  void setAsk(std::function<std::optional<std::string>(const std::string& caption,
                                                       const std::string& prompt)>
                  ask) {
    ask_ = std::move(ask);
  }
  // Where an export goes: the proposed file name, the chosen native path or
  // nullopt; by default a save dialog.
  void setChooseSavePath(
      std::function<std::optional<std::string>(const std::string& proposed)> choose) {
    chooseSavePath_ = std::move(choose);
  }

  const targeting::ObjectBrowserModel& model() const { return model_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  QWidget* buildWindowPart();
  QWidget* buildObjectPage();
  QWidget* buildMenuPage();
  void connectControls();
  void loadFromModel();
  void fillWindows();
  void fillTargets();
  void fillMenu();
  void showWay();
  void showOperation();
  void showParameter();
  void onWindowPicked();
  void onOperationClicked(QAbstractButton* button);
  void onMenuPicked(QTreeWidgetItem* item);
  void runTest();
  void acceptParameter();
  void exportList(const std::string& text, const std::string& proposed);
  void tell(const std::string& message);
  std::optional<std::string> ask(const std::string& caption, const std::string& prompt,
                                 const std::string& initial);

  ObjectBrowserServices services_;
  targeting::ObjectBrowserModel model_;
  std::string written_;
  bool loading_ = false;
  std::function<void(const std::string&)> tell_;
  std::function<std::optional<std::string>(const std::string&, const std::string&)> ask_;
  std::function<std::optional<std::string>(const std::string&)> chooseSavePath_;

  QTreeWidget* lstWindow_ = nullptr;
  QCheckBox* chkVisible_ = nullptr;
  QPushButton* btnRefresh_ = nullptr;
  QPushButton* btnSaveWindows_ = nullptr;
  QRadioButton* optTitle_ = nullptr;
  QRadioButton* optClass_ = nullptr;
  QRadioButton* optBoth_ = nullptr;
  QCheckBox* chkHidden_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTreeWidget* lstControl_ = nullptr;
  QPushButton* btnSaveTargets_ = nullptr;
  QButtonGroup* operations_ = nullptr;
  QTreeWidget* treeMenu_ = nullptr;
  QLabel* lblValue_ = nullptr;
  QLineEdit* txtValue_ = nullptr;
  QLineEdit* txtParam_ = nullptr;
  QPushButton* btnTest_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace quillon::ui
