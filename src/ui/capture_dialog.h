#pragma once
// The capture dialog `TfrmScrCap` ("ｷｬﾌﾟﾁｬｵﾌﾟｼｮﾝ") of a "ｷｬﾌﾟﾁｬ" step; a thin
// layer over recognition::CaptureForm.
#include <QDialog>
#include <optional>
#include <string>

#include "recognition/capture_form.h"
#include "ui/picker_support.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quillon::ui {

class TfrmScrCap : public QDialog {
  Q_OBJECT

 public:
  TfrmScrCap(PickerServices services, const std::string& parameter, QWidget* parent = nullptr);
  std::optional<std::string> run();

 private:
  void loadControls();
  void refreshStates();
  void grabArea();
  void confirm();

  PickerServices s_;
  recognition::CaptureForm form_;
  std::optional<std::string> written_;
  QRadioButton* radDesktop_ = nullptr;
  QRadioButton* radActive_ = nullptr;
  QRadioButton* radRect_ = nullptr;
  QSpinBox* coords_[4] = {};
  QPushButton* btnEasy_ = nullptr;
  QRadioButton* radCursorOn_ = nullptr;
  QRadioButton* radCursorOff_ = nullptr;
  QRadioButton* radClip_ = nullptr;
  QRadioButton* radFile_ = nullptr;
  QLineEdit* txtPath_ = nullptr;
  QPushButton* btnBrowse_ = nullptr;
  QCheckBox* chkTime_ = nullptr;
  QComboBox* cmbDepth_ = nullptr;
  QSpinBox* speQuality_ = nullptr;
  QWidget* fileBox_ = nullptr;
};

}  // namespace quillon::ui
