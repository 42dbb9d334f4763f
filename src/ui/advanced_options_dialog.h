#pragma once
// The advanced dialog `TfrmHiOption` ("高度な設定"): the macro's intervals,
// random delays and offsets, and its overall speed rate.
#include <QDialog>

#include "model/macro_document.h"
#include "ui/options_model.h"
#include "ui/options_prompts.h"

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace quillon::ui {

class AdvancedOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the document's values; OK writes them back into it.
  AdvancedOptionsDialog(model::MacroDocument& document, OptionsPrompts prompts,
                        QWidget* parent = nullptr);

  void accept() override;

 private:
  void showValues();
  void readValues();
  void refreshEnabled();

  model::MacroDocument& document_;
  OptionsPrompts prompts_;
  AdvancedOptionsModel model_;
  QSpinBox* speSpeed_ = nullptr;
  QSpinBox* speSpeed2_ = nullptr;
  QSpinBox* speSpeed3_ = nullptr;
  QSpinBox* speIfInterval_ = nullptr;
  QCheckBox* tenths_ = nullptr;
  QCheckBox* randomInterval_ = nullptr;
  QCheckBox* randomPoint_ = nullptr;
  QSpinBox* bounds_[6] = {};
  QSlider* speed_ = nullptr;
  QLabel* speedShown_ = nullptr;
};

}  // namespace quillon::ui
