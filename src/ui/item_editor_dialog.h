#pragma once
// The item editor `TfrmEdit`: one step of a list, field by field, with
// previous and next to walk the list; a thin dialog over ItemEditorModel.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/form_dialog.h"
#include "ui/item_editor_model.h"
#include "ui/picker_support.h"
#include "ui/step_edit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace quillon::platform {
class Registry;
}

namespace quillon::ui {

class ColumnMemo;

class TfrmEdit : public QDialog {
  Q_OBJECT

 public:
  // `registry`: where the editor's place is kept; none: centred each time.
  TfrmEdit(const StepEditRequest& request, platform::Registry* registry, QWidget* parent = nullptr);
  ~TfrmEdit() override;

  // Shows the editor modally; the list to write back on OK.
  std::optional<StepEditResult> run();

  // The editor's messages; by default modal boxes. Texts are CP932.
  void setTell(std::function<void(const std::string& message)> tell) { tell_ = std::move(tell); }
  // The file chooser of the option and "..." buttons: a filter in the
  // "description|patterns|..." form, the chosen native path or nullopt.
  void setChooseFile(std::function<std::optional<std::string>(const std::string& filter)> choose) {
    chooseFile_ = std::move(choose);
  }

  // The object browser of the "高　度" steps: opened on the parameter, it
  // gives back the parameter written, or nullopt; none: btnIntelli stays
  // disabled for those steps.
  using ObjectBrowser =
      std::function<std::optional<std::string>(QWidget* parent, const std::string& parameter)>;
  void setObjectBrowser(ObjectBrowser browse);

  // What the kinds' own dialogs (ui/forms) need; empty members: the built-in
  // key text, nothing hidden, espeak-ng's voices and Qt's dialogs.
  struct FormServices {
    std::function<std::string()> cipherKey;
    std::function<bool(const std::string& cp932DialogName)> changeUserHidden;
    std::function<std::vector<std::string>()> voices;
    forms::FormHooks hooks;
  };
  void setFormServices(FormServices services) { formServices_ = std::move(services); }

  // The desktop of the window, image, colour and capture dialogs; none:
  // their buttons stay disabled.
  void setPickers(const PickerServices& services);

  const ItemEditorModel& model() const { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  QWidget* buildKeyButtons();
  void connectControls();
  void loadControls();
  void refreshStates();
  void syncTimeout();
  void insertToken(const QString& token);
  void openOption();
  void openPicker();
  void showMoreKeys();
  forms::FormContext formContext() const;
  std::optional<std::string> runForm(const forms::Form& form, const forms::FormContext& context,
                                     const std::string& stored);
  void walk(bool forward);
  void acceptEdit();
  void tell(const std::string& message);
  std::optional<std::string> chooseFile(const std::string& filter);
  void place();

  ItemEditorModel model_;
  std::function<void(int)> currentChanged_;
  platform::Registry* registry_;
  std::function<void(const std::string&)> tell_;
  std::function<std::optional<std::string>(const std::string&)> chooseFile_;
  ObjectBrowser objectBrowser_;
  FormServices formServices_;
  std::unique_ptr<PickerServices> pickers_;
  bool loading_ = false;
  bool placed_ = false;

  QComboBox* cmbClick_ = nullptr;
  QSpinBox* speTime_ = nullptr;
  QSpinBox* speKokiX_ = nullptr;
  QSpinBox* speKokiY_ = nullptr;
  QLabel* lblKey_ = nullptr;
  ColumnMemo* txtKey_ = nullptr;
  QToolButton* btnIntelli_ = nullptr;
  QWidget* keyButtons_ = nullptr;
  std::vector<QLabel*> positionLabels_;
  std::vector<QLabel*> passLabels_;
  QCheckBox* chkPara_ = nullptr;
  QSpinBox* speParaX_ = nullptr;
  QSpinBox* speParaY_ = nullptr;
  QLineEdit* txtComment_ = nullptr;
  QCheckBox* chkTitle_ = nullptr;
  QComboBox* cmbJyoken_ = nullptr;
  QLabel* lblTitle_ = nullptr;
  QLineEdit* txtTitle_ = nullptr;
  QPushButton* btnMini_ = nullptr;
  QSpinBox* speSaidai_ = nullptr;
  QCheckBox* chkTPoint_ = nullptr;
  QLineEdit* txtTPoint_ = nullptr;
  QLabel* lblComment_ = nullptr;
  QPushButton* btnPrev_ = nullptr;
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

// Filters of the file choosers, "description|patterns" pairs (UTF-8).
inline constexpr char kSoundFilter[] = "ｻｳﾝﾄﾞﾌｧｲﾙ(*.WAV,*.MID)|*.WAV;*.MID";
inline constexpr char kTextFilter[] = "すべてのﾃｷｽﾄﾌｧｲﾙ(*.*)|*.*";
inline constexpr char kMacroFilter[] =
    "Quillon Tessaly設定ﾌｧｲﾙ(*.stv)|*.stv|Quillon Tessaly(UACﾓｰﾄﾞ)設定ﾌｧｲﾙ(*.stvu)|*.stvu";
inline constexpr char kAllFilesFilter[] = "すべてのﾌｧｲﾙ(*.*)|*.*";

// A "description|patterns|..." filter as Qt's file dialog takes it.
QString qtFileFilter(const std::string& filter);

}  // namespace quillon::ui
