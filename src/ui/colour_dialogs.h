#pragma once
// The colour dialogs: `TfrmColorSerch` ("ｶﾗｰｻｰﾁｵﾌﾟｼｮﾝの設定") with its
// `TfrmColorTarget` ("高度な指定"), `TfrmColor` ("ｶﾗｰﾋﾟｯｶｰ", the colour
// conditions) and `TfrmColorGet` ("「指定座標のRGB値を取得」の設定"); thin
// layers over the forms of recognition/colour_forms.h.
#include <QDialog>
#include <QImage>
#include <optional>
#include <string>

#include "recognition/colour_forms.h"
#include "ui/picker_support.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quillon::ui {

// The dropper and the magnifier the colour picker and the colour get dialog
// share: press on the dropper, release over the pixel wanted; a click on
// the magnifier moves to a neighbouring pixel.
class ColourDropper : public QObject {
  Q_OBJECT

 public:
  ColourDropper(platform::Screen& screen, QWidget* owner);
  QLabel* dropper() const { return image2_; }
  QLabel* magnifier() const { return kakudai_; }
  void sampleAt(const platform::Point& at);
  platform::Point last() const { return last_; }

 signals:
  void picked(int x, int y, QColor colour);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showMagnified();

  platform::Screen& screen_;
  QLabel* image2_ = nullptr;
  QLabel* kakudai_ = nullptr;
  QTimer* timer1_ = nullptr;
  QImage magnified_;
  platform::Point last_;
  bool armed_ = false;
};

class TfrmColorSerch : public QDialog {
  Q_OBJECT

 public:
  TfrmColorSerch(PickerServices services, const std::string& parameter, QWidget* parent = nullptr);
  std::optional<std::string> run();
  const recognition::ColourSearchForm& form() const { return form_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Group {
    QComboBox* action = nullptr;
    QWidget* jump = nullptr;
    QComboBox* list = nullptr;
    QWidget* lineBox = nullptr;
    QSpinBox* line = nullptr;
    QWidget* labelBox = nullptr;
    QLineEdit* label = nullptr;
  };
  QWidget* buildGroup(const char* caption, Group& g, bool found);
  void loadControls();
  void refreshStates();
  void showArea(const QImage& picture);
  void setColour(const QColor& colour);
  void grabArea();
  void confirm();

  PickerServices s_;
  recognition::ColourSearchForm form_;
  std::optional<std::string> written_;
  QImage enlarged_;
  QPushButton* button1_ = nullptr;
  QLineEdit* edits_[4] = {};
  QLabel* image1_ = nullptr;
  QLabel* panel1_ = nullptr;
  Group found_, notFound_;
  QSpinBox* spinEdit1_ = nullptr;
  QPushButton* button2_ = nullptr;
};

class TfrmColorTarget : public QDialog {
  Q_OBJECT

 public:
  TfrmColorTarget(int matchNumber, QWidget* parent = nullptr);
  int matchNumber() const;

 private:
  QSpinBox* spin_ = nullptr;
};

class TfrmColor : public QDialog {
  Q_OBJECT

 public:
  TfrmColor(PickerServices services, const std::string& conditionParameter,
            QWidget* parent = nullptr);
  std::optional<std::string> run();
  const recognition::ColourPickerForm& form() const { return form_; }

 private:
  void display(const platform::Point& at, const QColor& colour);

  PickerServices s_;
  recognition::ColourPickerForm form_;
  std::optional<std::string> written_;
  ColourDropper* dropper_ = nullptr;
  QLabel* image1_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLabel* lblZahyo_ = nullptr;
  QCheckBox* chkZahyo_ = nullptr;
};

class TfrmColorGet : public QDialog {
  Q_OBJECT

 public:
  TfrmColorGet(PickerServices services, const std::string& parameter, QWidget* parent = nullptr);
  std::optional<std::string> run();

 private:
  void display(const platform::Point& at, const QColor& colour);
  void confirm();

  PickerServices s_;
  recognition::ColourGetForm form_;
  std::optional<std::string> written_;
  ColourDropper* dropper_ = nullptr;
  QLabel* image1_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QSpinBox* speZahyoX_ = nullptr;
  QSpinBox* speZahyoY_ = nullptr;
  QLineEdit* txtVar_ = nullptr;
  QPushButton* button1_ = nullptr;
};

}  // namespace quillon::ui
