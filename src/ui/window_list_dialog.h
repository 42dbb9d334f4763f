#pragma once
// The window list `TfrmTitle` ("ｳｨﾝﾄﾞｳ一覧") of the close, activate, adjust
// and resolution steps and the window conditions, and the button list
// `TfrmSearchButton` ("ﾎﾞﾀﾝ一覧") of the button conditions; thin layers over
// targeting::WindowListModel and targeting::ButtonListModel.
#include <QDialog>
#include <optional>
#include <string>

#include "targeting/window_list.h"
#include "ui/picker_support.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace quillon::ui {

class TfrmTitle : public QDialog {
  Q_OBJECT

 public:
  TfrmTitle(PickerServices services, targeting::WindowListUse use, QWidget* parent = nullptr);
  // The parameter written by OK, or nullopt.
  std::optional<std::string> run();
  const targeting::WindowListModel& model() const { return model_; }

 private:
  void refresh();
  void refreshStates();
  void confirm();

  PickerServices s_;
  targeting::WindowListModel model_;
  std::optional<std::string> written_;
  QTreeWidget* list_ = nullptr;
  QCheckBox* chkVisible_ = nullptr;
  QButtonGroup* keys_ = nullptr;
  QRadioButton* radExact_ = nullptr;
  QRadioButton* radPartial_ = nullptr;
  QCheckBox* chkPosition_ = nullptr;
  QCheckBox* chkTitle_ = nullptr;
  QPushButton* btnOK_ = nullptr;
};

class TfrmSearchButton : public QDialog {
  Q_OBJECT

 public:
  TfrmSearchButton(PickerServices services, QWidget* parent = nullptr);
  std::optional<std::string> run();

 private:
  void refresh();
  void showButtons();
  void confirm();

  PickerServices s_;
  targeting::ButtonListModel model_;
  std::optional<std::string> written_;
  QButtonGroup* parents_ = nullptr;
  QTreeWidget* windows_ = nullptr;
  QTreeWidget* buttons_ = nullptr;
};

}  // namespace quillon::ui
