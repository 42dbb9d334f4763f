#include "ui/capture_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "ui/item_editor_dialog.h"
#include "ui/qt_text.h"
#include "ui/region_grabber.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

constexpr char kCaptureFilter[] = "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg";

QRadioButton* radio(const char* name, const char* caption, QWidget* parent) {
  auto* r = new QRadioButton(text(caption), parent);
  r->setObjectName(QString::fromLatin1(name));
  return r;
}

}  // namespace

TfrmScrCap::TfrmScrCap(PickerServices services, const std::string& parameter, QWidget* parent)
    : QDialog(parent), s_(std::move(services)) {
  setObjectName(QStringLiteral("TfrmScrCap"));
  setWindowTitle(text("ｷｬﾌﾟﾁｬｵﾌﾟｼｮﾝ"));
  setFont(windowFont());
  setModal(true);
  auto* root = new QVBoxLayout(this);

  auto* type = new QGroupBox(text("ｷｬﾌﾟﾁｬﾀｲﾌﾟ"), this);
  auto* typeRows = new QGridLayout(type);
  radDesktop_ = radio("radDesktop", "ﾃﾞｽｸﾄｯﾌﾟ(&D)", type);
  radActive_ = radio("radActive", "ｱｸﾃｨｳﾞｳｲﾝﾄﾞｳ(&A)", type);
  radRect_ = radio("radRect", "範囲指定(&R)", type);
  typeRows->addWidget(radDesktop_, 0, 0, 1, 6);
  typeRows->addWidget(radActive_, 1, 0, 1, 6);
  typeRows->addWidget(radRect_, 2, 0, 1, 6);
  const char* names[] = {"speLeft", "speTop", "speRight", "speBottom"};
  for (int i = 0; i < 4; ++i) {
    coords_[i] = new QSpinBox(type);
    coords_[i]->setObjectName(QString::fromLatin1(names[i]));
    coords_[i]->setRange(0, recognition::kMaxCaptureCoordinate);
  }
  typeRows->addWidget(new QLabel(text("始点"), type), 3, 0);
  typeRows->addWidget(new QLabel(text("X："), type), 3, 1);
  typeRows->addWidget(coords_[0], 3, 2);
  typeRows->addWidget(new QLabel(text("Y："), type), 3, 3);
  typeRows->addWidget(coords_[1], 3, 4);
  typeRows->addWidget(new QLabel(text("終点"), type), 4, 0);
  typeRows->addWidget(new QLabel(text("X："), type), 4, 1);
  typeRows->addWidget(coords_[2], 4, 2);
  typeRows->addWidget(new QLabel(text("Y："), type), 4, 3);
  typeRows->addWidget(coords_[3], 4, 4);
  btnEasy_ = new QPushButton(text("簡単範囲指定(&E)"), type);
  btnEasy_->setObjectName(QStringLiteral("btnEasy"));
  typeRows->addWidget(btnEasy_, 5, 0, 1, 2);
  auto* easyNote = new QLabel(text("←このボタンを押した後、指定したい範囲をマウスでドラッグ＆ドロッ"
                                   "プすると、簡単に範囲を指定することができます。"),
                              type);
  easyNote->setWordWrap(true);
  typeRows->addWidget(easyNote, 5, 2, 1, 4);
  typeRows->setColumnStretch(5, 1);
  root->addWidget(type);

  auto* cursor = new QGroupBox(text("ﾏｳｽｶｰｿﾙ"), this);
  auto* cursorRow = new QHBoxLayout(cursor);
  radCursorOn_ = radio("radCursorOn", "あり(&Y)", cursor);
  radCursorOff_ = radio("radCursorOff", "なし(&N)", cursor);
  cursorRow->addWidget(radCursorOn_);
  cursorRow->addWidget(radCursorOff_);
  cursorRow->addStretch(1);
  root->addWidget(cursor);

  auto* output = new QGroupBox(text("出力"), this);
  auto* outputRows = new QVBoxLayout(output);
  radClip_ = radio("radClip", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ(&B)", output);
  radFile_ = radio("radFile", "ﾌｧｲﾙで保存(&F)", output);
  outputRows->addWidget(radClip_);
  outputRows->addWidget(radFile_);
  fileBox_ = new QWidget(output);
  auto* fileRows = new QGridLayout(fileBox_);
  fileRows->setContentsMargins(16, 0, 0, 0);
  txtPath_ = new QLineEdit(fileBox_);
  txtPath_->setObjectName(QStringLiteral("txtPath"));
  btnBrowse_ = new QPushButton(text("..."), fileBox_);
  btnBrowse_->setObjectName(QStringLiteral("btnBrowse"));
  fileRows->addWidget(txtPath_, 0, 0, 1, 3);
  fileRows->addWidget(btnBrowse_, 0, 3);
  chkTime_ = new QCheckBox(text("ﾌｧｲﾙ名を日時に変換する(&T)"), fileBox_);
  chkTime_->setObjectName(QStringLiteral("chkTime"));
  fileRows->addWidget(chkTime_, 1, 0, 1, 4);
  fileRows->addWidget(new QLabel(text("色数(bmpのみ)："), fileBox_), 2, 0);
  cmbDepth_ = new QComboBox(fileBox_);
  cmbDepth_->setObjectName(QStringLiteral("cmbDepth"));
  fillCp932Combo(cmbDepth_, recognition::captureDepthCaptions());
  fileRows->addWidget(cmbDepth_, 2, 1, 1, 3);
  fileRows->addWidget(new QLabel(text("ｸｵﾘﾃｨ(jpgのみ)："), fileBox_), 3, 0);
  speQuality_ = new QSpinBox(fileBox_);
  speQuality_->setObjectName(QStringLiteral("speQuality"));
  speQuality_->setRange(1, recognition::kMaxQuality);
  fileRows->addWidget(speQuality_, 3, 1);
  fileRows->setColumnStretch(2, 1);
  outputRows->addWidget(fileBox_);
  root->addWidget(output);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(text("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  connect(radFile_, &QRadioButton::toggled, this, [this] { refreshStates(); });
  connect(radRect_, &QRadioButton::toggled, this, [this] { refreshStates(); });
  connect(btnEasy_, &QPushButton::clicked, this, [this] { grabArea(); });
  connect(btnBrowse_, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QString(), txtPath_->text(),
                                                      qtFileFilter(kCaptureFilter));
    if (!path.isEmpty()) txtPath_->setText(path);
  });
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  form_.load(parameter);
  loadControls();
}

void TfrmScrCap::loadControls() {
  using recognition::CaptureArea;
  (form_.area == CaptureArea::Desktop        ? radDesktop_
   : form_.area == CaptureArea::ActiveWindow ? radActive_
                                             : radRect_)
      ->setChecked(true);
  const int values[] = {form_.left, form_.top, form_.right, form_.bottom};
  for (int i = 0; i < 4; ++i) coords_[i]->setValue(values[i]);
  (form_.cursor ? radCursorOn_ : radCursorOff_)->setChecked(true);
  (form_.toFile ? radFile_ : radClip_)->setChecked(true);
  txtPath_->setText(fromCp932(form_.path));
  chkTime_->setChecked(form_.timeStamp);
  cmbDepth_->setCurrentIndex(form_.depth);
  speQuality_->setValue(form_.quality);
  refreshStates();
}

void TfrmScrCap::refreshStates() {
  fileBox_->setEnabled(radFile_->isChecked());
}

void TfrmScrCap::grabArea() {
  std::optional<QRect> area;
  {
    ScreenClearance clearance(s_.clearanceMs);
    TfrmToumei grabber(s_.screen);
    area = grabber.run();
  }
  if (!area) return;
  radRect_->setChecked(true);
  coords_[0]->setValue(area->left());
  coords_[1]->setValue(area->top());
  coords_[2]->setValue(area->left() + area->width());
  coords_[3]->setValue(area->top() + area->height());
}

void TfrmScrCap::confirm() {
  using recognition::CaptureArea;
  form_.area = radDesktop_->isChecked()  ? CaptureArea::Desktop
               : radActive_->isChecked() ? CaptureArea::ActiveWindow
                                         : CaptureArea::Rectangle;
  form_.left = coords_[0]->value();
  form_.top = coords_[1]->value();
  form_.right = coords_[2]->value();
  form_.bottom = coords_[3]->value();
  form_.cursor = radCursorOn_->isChecked();
  form_.toFile = radFile_->isChecked();
  form_.path = toCp932(txtPath_->text());
  form_.timeStamp = chkTime_->isChecked();
  form_.depth = cmbDepth_->currentIndex();
  form_.quality = speQuality_->value();
  const recognition::ComposedText composed = form_.compose();
  if (!composed.text) {
    tell(s_, this, composed.message);
    return;
  }
  written_ = composed.text;
  accept();
}

std::optional<std::string> TfrmScrCap::run() {
  setWindowClass(this, "TfrmScrCap");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

}  // namespace quillon::ui
