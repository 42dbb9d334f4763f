#pragma once
// The image recognition dialogs: `TfrmImageSearch` ("画像認識のｵﾌﾟｼｮﾝ") for a
// "画認識" step and `TfrmImageSearchMini` for the conditions "!" and "#";
// a thin layer over recognition::ImageSearchForm. The window picker
// `TfrmTitleImage` fills their window target.
#include <QDialog>
#include <optional>
#include <string>

#include "recognition/image_search_form.h"
#include "ui/picker_support.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTreeWidget;

namespace quillon::ui {

class TfrmImageSearch : public QDialog {
  Q_OBJECT

 public:
  // `parameter`: the editor's parameter (a step) or condition parameter.
  TfrmImageSearch(PickerServices services, const std::string& parameter, QWidget* parent = nullptr)
      : TfrmImageSearch(std::move(services), parameter, false, parent) {}
  ~TfrmImageSearch() override;

  // Shows the dialog modally; the text written by "設定(&O)".
  std::optional<std::string> run();
  const recognition::ImageSearchForm& form() const { return form_; }

 protected:
  TfrmImageSearch(PickerServices services, const std::string& parameter, bool condition,
                  QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ActionWidgets {
    QComboBox* action = nullptr;
    QWidget* offsets = nullptr;
    QSpinBox* offsetX = nullptr;
    QSpinBox* offsetY = nullptr;
    QWidget* jump = nullptr;
    QComboBox* list = nullptr;
    QWidget* lineBox = nullptr;
    QSpinBox* line = nullptr;
    QWidget* labelBox = nullptr;
    QLineEdit* label = nullptr;
  };
  void build();
  QWidget* buildGroup(const char* title, ActionWidgets& w, bool found);
  void loadControls();
  void syncForm();
  void refreshStates();
  void pathChanged();
  void loadPreview();
  void browse();
  void grabRegion();
  void pickWindow();
  void confirm(bool test);
  void tellUser(const std::string& message);

  PickerServices s_;
  recognition::ImageSearchForm form_;
  bool loading_ = false;
  std::optional<std::string> written_;

  QLineEdit* txtFName_ = nullptr;
  QPushButton* btnOpen_ = nullptr;
  QPushButton* button1_ = nullptr;
  QRadioButton* radAll_ = nullptr;
  QRadioButton* radWindow_ = nullptr;
  QLineEdit* txtClass_ = nullptr;
  QPushButton* btnSelectWin_ = nullptr;
  ActionWidgets found_, notFound_;
  QRadioButton* radEg_[3] = {};
  QWidget* levelBox_ = nullptr;
  QSlider* barLevel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* image1_ = nullptr;
  QPushButton* btnTest_ = nullptr;
  QPushButton* button2_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

class TfrmImageSearchMini : public TfrmImageSearch {
  Q_OBJECT

 public:
  TfrmImageSearchMini(PickerServices services, const std::string& conditionParameter,
                      QWidget* parent = nullptr)
      : TfrmImageSearch(std::move(services), conditionParameter, true, parent) {}
};

// The image dialogs' window picker ("ｳｨﾝﾄﾞｳ一覧").
class TfrmTitleImage : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTitleImage(platform::Windows& windows, QWidget* parent = nullptr);
  // The target written by "指定する", or nullopt.
  std::optional<std::string> run();

 private:
  void refresh();
  void setKey(int key);
  void confirm();

  platform::Windows& windows_;
  std::vector<platform::WindowInfo> rows_;
  int key_ = 0;
  std::optional<std::string> written_;
  QTreeWidget* list_ = nullptr;
  QButtonGroup* keys_ = nullptr;
  QPushButton* btnZettai_ = nullptr;
};

}  // namespace quillon::ui
