#include "ui/colour_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/cp932.h"
#include "ui/fonts.h"
#include "ui/jump_inputs.h"
#include "ui/qt_text.h"
#include "ui/region_grabber.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

using recognition::kJumpAction;
using recognition::kMagnification;
using recognition::kMagnifierSide;
using recognition::kNothingAction;

constexpr int kDropperTickMs = 100;
constexpr int kLabelList = 3;

QColor qColour(const platform::Rgb& c) {
  return QColor(c.r, c.g, c.b);
}
platform::Rgb rgbOf(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

// A swatch: the colour as background, its text in the inverse colour.
void paintSwatch(QLabel* swatch, const QColor& colour, const QString& caption) {
  const QColor ink = qColour(recognition::inverse(rgbOf(colour)));
  swatch->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid gray; }")
          .arg(colour.name(), ink.name()));
  swatch->setText(caption);
}

QSpinBox* spin(const char* name, int low, int high, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(low, high);
  box->setAlignment(Qt::AlignRight);
  return box;
}

QLabel* dropperIcon(QWidget* parent) {
  QPixmap icon(32, 32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QPoint(16, 16), 10, 10);
  p.drawLine(16, 0, 16, 32);
  p.drawLine(0, 16, 32, 16);
  p.end();
  auto* label = new QLabel(parent);
  label->setPixmap(icon);
  label->setFixedSize(36, 36);
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  return label;
}

}  // namespace

ColourDropper::ColourDropper(platform::Screen& screen, QWidget* owner)
    : QObject(owner), screen_(screen) {
  image2_ = dropperIcon(owner);
  image2_->setObjectName(QStringLiteral("Image2"));
  image2_->setToolTip(text("ここを色取得したい部分にﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟします"));
  image2_->installEventFilter(this);
  kakudai_ = new QLabel(owner);
  kakudai_->setObjectName(QStringLiteral("imgKakudai"));
  kakudai_->setFixedSize(kMagnifierSide * kMagnification, kMagnifierSide * kMagnification);
  kakudai_->setFrameShape(QFrame::Box);
  kakudai_->setCursor(Qt::CrossCursor);
  kakudai_->installEventFilter(this);
  timer1_ = new QTimer(this);
  timer1_->setInterval(kDropperTickMs);
  connect(timer1_, &QTimer::timeout, this, [this] {
    const QPoint at = QCursor::pos();
    last_ = {at.x(), at.y()};
    showMagnified();
  });
}

void ColourDropper::showMagnified() {
  const platform::Rect area{last_.x - kMagnifierSide / 2, last_.y - kMagnifierSide / 2,
                            kMagnifierSide, kMagnifierSide};
  const auto shot = screen_.captureRect(area, true);
  if (!shot) return;
  magnified_ =
      toQImage(*shot).scaled(kMagnifierSide * kMagnification, kMagnifierSide * kMagnification);
  kakudai_->setPixmap(QPixmap::fromImage(magnified_));
}

void ColourDropper::sampleAt(const platform::Point& at) {
  last_ = at;
  const auto pixel = screen_.pixel(at.x, at.y);
  showMagnified();
  emit picked(at.x, at.y, pixel ? qColour(*pixel) : QColor(Qt::white));
}

bool ColourDropper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image2_) {
    if (event->type() == QEvent::MouseButtonPress) {
      armed_ = true;
      image2_->grabMouse(Qt::CrossCursor);
      timer1_->start();
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && armed_) {
      armed_ = false;
      image2_->releaseMouse();
      timer1_->stop();
      const QPoint at = QCursor::pos();
      sampleAt({at.x(), at.y()});
      return true;
    }
  }
  if (watched == kakudai_ && event->type() == QEvent::MouseButtonPress && !magnified_.isNull()) {
    const QPoint click = static_cast<QMouseEvent*>(event)->position().toPoint();
    const platform::Point at = recognition::magnifiedPoint(last_, click.x(), click.y());
    const QColor colour = magnified_.pixelColor(std::clamp(click.x(), 0, magnified_.width() - 1),
                                                std::clamp(click.y(), 0, magnified_.height() - 1));
    last_ = at;
    emit picked(at.x, at.y, colour);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// The colour search.

TfrmColorSerch::TfrmColorSerch(PickerServices services, const std::string& parameter,
                               QWidget* parent)
    : QDialog(parent), s_(std::move(services)) {
  setObjectName(QStringLiteral("TfrmColorSerch"));
  setWindowTitle(text("ｶﾗｰｻｰﾁｵﾌﾟｼｮﾝの設定"));
  setFont(windowFont());
  setModal(true);
  auto* root = new QVBoxLayout(this);

  root->addWidget(new QLabel(
      text("下のボタンを押し、対象にしたい範囲をドラッグ＆ドロップで指定してください。"), this));
  auto* areaRow = new QHBoxLayout;
  button1_ = new QPushButton(text("範囲指定(&R)"), this);
  button1_->setObjectName(QStringLiteral("Button1"));
  areaRow->addWidget(button1_);
  const char* captions[] = {"指定範囲：(", ",", ")→(", ","};
  auto* coordinate =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("!?-?[0-9]{0,5}")), this);
  for (int i = 0; i < 4; ++i) {
    areaRow->addWidget(new QLabel(text(captions[i]), this));
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edits_[i]->setValidator(coordinate);
    edits_[i]->setMaximumWidth(60);
    areaRow->addWidget(edits_[i]);
  }
  areaRow->addWidget(new QLabel(text(")"), this));
  areaRow->addStretch(1);
  root->addLayout(areaRow);

  root->addWidget(
      new QLabel(text("右の拡大画面から、サーチしたい色をクリックして指定してください。"), this));
  auto* middle = new QHBoxLayout;
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ScrollBox1"));
  scroll->setMinimumSize(260, 160);
  image1_ = new QLabel;
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setCursor(Qt::CrossCursor);
  image1_->installEventFilter(this);
  scroll->setWidget(image1_);
  middle->addWidget(scroll, 1);
  panel1_ = new QLabel(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setFixedSize(90, 60);
  panel1_->setAlignment(Qt::AlignCenter);
  middle->addWidget(panel1_, 0, Qt::AlignTop);
  root->addLayout(middle);

  root->addWidget(new QLabel(text("実行方法を指定してください。"), this));
  root->addWidget(buildGroup("→指定色があった場合...", found_, true));
  root->addWidget(buildGroup("→指定色がなかった場合...", notFound_, false));

  spinEdit1_ = spin("SpinEdit1", 0, recognition::kMaxMatchNumber, this);
  spinEdit1_->setVisible(false);
  auto* buttons = new QHBoxLayout;
  auto* button5 = new QPushButton(text("高度な指定(&H)"), this);
  button5->setObjectName(QStringLiteral("Button5"));
  buttons->addWidget(button5);
  buttons->addStretch(1);
  button2_ = new QPushButton(text("設定(&O)"), this);
  button2_->setObjectName(QStringLiteral("Button2"));
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(button2_);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  connect(button1_, &QPushButton::clicked, this, [this] { grabArea(); });
  connect(button5, &QPushButton::clicked, this, [this] {
    TfrmColorTarget target(spinEdit1_->value(), this);
    if (target.exec() == QDialog::Accepted) spinEdit1_->setValue(target.matchNumber());
  });
  connect(button2_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  form_.load(parameter);
  loadControls();
}

QWidget* TfrmColorSerch::buildGroup(const char* caption, Group& g, bool found) {
  auto* box = new QGroupBox(text(caption), this);
  auto* row = new QHBoxLayout(box);
  g.action = new QComboBox(box);
  g.action->setObjectName(found ? QStringLiteral("ComboBox1") : QStringLiteral("ComboBox2"));
  std::vector<std::string> entries = recognition::imageMouseActions();
  entries.push_back(kJumpAction);
  entries.push_back(kNothingAction);
  fillCp932Combo(g.action, entries);
  g.action->setMaxVisibleItems(24);
  row->addWidget(g.action);
  buildJumpInputs(g, box, found);
  row->addWidget(g.jump);
  row->addStretch(1);
  connect(g.action, &QComboBox::currentIndexChanged, this, [this] { refreshStates(); });
  connect(g.list, &QComboBox::currentIndexChanged, this, [this] { refreshStates(); });
  return box;
}

void TfrmColorSerch::loadControls() {
  const std::string* fields[] = {&form_.left, &form_.top, &form_.right, &form_.bottom};
  for (int i = 0; i < 4; ++i) edits_[i]->setText(fromCp932(*fields[i]));
  for (auto [g, f] : {std::pair{&found_, &form_.found}, std::pair{&notFound_, &form_.notFound}}) {
    selectCp932(g->action, f->action);
    g->list->setCurrentIndex(f->list);
    g->line->setValue(f->line);
    g->label->setText(fromCp932(f->label));
  }
  spinEdit1_->setValue(form_.matchNumber);
  if (const auto colour = recognition::colourOf(form_.colour)) {
    paintSwatch(panel1_, qColour(*colour), fromCp932(form_.colour));
  }
  if (const auto area = form_.fixedArea()) {
    if (const auto shot = s_.screen.captureRect(*area, false)) showArea(toQImage(*shot));
  }
  refreshStates();
}

void TfrmColorSerch::refreshStates() {
  if (!button2_) return;  // still being built
  for (Group* g : {&found_, &notFound_}) {
    const bool jump = currentCp932(g->action) == kJumpAction;
    const bool label = g->list->currentIndex() == kLabelList;
    g->jump->setVisible(jump);
    g->lineBox->setVisible(jump && !label);
    g->labelBox->setVisible(jump && label);
  }
  button2_->setEnabled(form_.canConfirm());
}

void TfrmColorSerch::showArea(const QImage& picture) {
  if (picture.isNull()) return;
  enlarged_ = picture.scaled(picture.width() * kMagnification, picture.height() * kMagnification);
  image1_->setPixmap(QPixmap::fromImage(enlarged_));
  image1_->resize(enlarged_.size());
}

void TfrmColorSerch::setColour(const QColor& colour) {
  form_.colour = recognition::colourText(rgbOf(colour));
  paintSwatch(panel1_, colour, fromCp932(form_.colour));
  refreshStates();
}

bool TfrmColorSerch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image1_ && event->type() == QEvent::MouseButtonPress && !enlarged_.isNull()) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (enlarged_.rect().contains(at)) setColour(enlarged_.pixelColor(at));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmColorSerch::grabArea() {
  std::optional<QRect> area;
  QImage part;
  {
    ScreenClearance clearance(s_.clearanceMs);
    TfrmToumei grabber(s_.screen);
    area = grabber.run();
    part = grabber.grabbed();
  }
  if (!area) return;
  const int values[] = {area->left(), area->top(), area->left() + area->width(),
                        area->top() + area->height()};
  for (int i = 0; i < 4; ++i) edits_[i]->setText(QString::number(values[i]));
  button1_->setEnabled(false);
  showArea(part);
}

void TfrmColorSerch::confirm() {
  std::string* fields[] = {&form_.left, &form_.top, &form_.right, &form_.bottom};
  for (int i = 0; i < 4; ++i) *fields[i] = toCp932(edits_[i]->text());
  for (auto [g, f] : {std::pair{&found_, &form_.found}, std::pair{&notFound_, &form_.notFound}}) {
    f->action = currentCp932(g->action);
    f->list = g->list->currentIndex();
    f->line = g->line->value();
    f->label = toCp932(g->label->text());
  }
  form_.matchNumber = spinEdit1_->value();
  if (!form_.canConfirm()) return;
  written_ = form_.compose();
  accept();
}

std::optional<std::string> TfrmColorSerch::run() {
  setWindowClass(this, "TfrmColorSerch");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

TfrmColorTarget::TfrmColorTarget(int matchNumber, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmColorTarget"));
  setWindowTitle(text("高度な指定"));
  setFont(windowFont());
  auto* root = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(text("同色の場合何番目をｻｰﾁﾀｰｹﾞｯﾄにしますか? "), this));
  spin_ = spin("SpinEdit1", 0, recognition::kMaxMatchNumber, this);
  spin_->setValue(matchNumber);
  row->addWidget(spin_);
  root->addLayout(row);
  root->addWidget(new QLabel(text("(0を指定するとﾀｰｹﾞｯﾄをﾗﾝﾀﾞﾑに選択します)"), this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(text("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmColorTarget::matchNumber() const {
  return spin_->value();
}

// The colour picker of the colour conditions.

TfrmColor::TfrmColor(PickerServices services, const std::string& conditionParameter,
                     QWidget* parent)
    : QDialog(parent), s_(std::move(services)) {
  setObjectName(QStringLiteral("TfrmColor"));
  setWindowTitle(text("ｶﾗｰﾋﾟｯｶｰ"));
  setFont(windowFont());
  setModal(true);
  dropper_ = new ColourDropper(s_.screen, this);
  auto* root = new QHBoxLayout(this);
  auto* left = new QGridLayout;
  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setFixedSize(60, 40);
  left->addWidget(image1_, 0, 0);
  left->addWidget(dropper_->dropper(), 0, 1);
  auto* speed = new QToolButton(this);
  speed->setObjectName(QStringLiteral("SpeedButton1"));
  speed->setText(text("..."));
  speed->setToolTip(text("手動で色を選択します"));
  left->addWidget(speed, 0, 2);
  left->addWidget(new QLabel(text("RGB："), this), 1, 0);
  edit1_ = new QLineEdit(QStringLiteral("FFFFFF"), this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setMaxLength(6);
  left->addWidget(edit1_, 1, 1, 1, 2);
  left->addWidget(new QLabel(text("座標："), this), 2, 0);
  lblZahyo_ = new QLabel(QStringLiteral("0,0"), this);
  lblZahyo_->setObjectName(QStringLiteral("lblZahyo"));
  left->addWidget(lblZahyo_, 2, 1, 1, 2);
  chkZahyo_ = new QCheckBox(text("座標も指定する(&P)"), this);
  chkZahyo_->setObjectName(QStringLiteral("chkZahyo"));
  chkZahyo_->setToolTip(text("ﾁｪｯｸしない場合は再生時にﾏｳｽｶｰｿﾙのある座標の色で判断します"));
  left->addWidget(chkZahyo_, 3, 0, 1, 3);
  auto* button1 = new QPushButton(text("設定する(&O)"), this);
  button1->setObjectName(QStringLiteral("Button1"));
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  left->addWidget(button1, 4, 0, 1, 2);
  left->addWidget(cancel, 4, 2);
  left->setRowStretch(5, 1);
  root->addLayout(left);
  root->addWidget(dropper_->magnifier(), 0, Qt::AlignTop);

  connect(dropper_, &ColourDropper::picked, this, [this](int x, int y, QColor c) {
    display({x, y}, c);
  });
  connect(speed, &QToolButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(Qt::white, this);
    if (!chosen.isValid()) return;
    edit1_->setText(fromCp932(recognition::colourText(rgbOf(chosen))));
    paintSwatch(image1_, chosen, QString());
  });
  connect(button1, &QPushButton::clicked, this, [this] {
    form_.colour = toCp932(edit1_->text());
    form_.withPoint = chkZahyo_->isChecked();
    written_ = form_.compose();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  form_.load(conditionParameter);
  edit1_->setText(fromCp932(form_.colour));
  chkZahyo_->setChecked(form_.withPoint);
  if (form_.samplePoint) {
    QCursor::setPos(form_.samplePoint->x, form_.samplePoint->y);
    dropper_->sampleAt(*form_.samplePoint);
  } else if (const auto c = recognition::colourOf(form_.colour)) {
    paintSwatch(image1_, qColour(*c), QString());
  }
}

void TfrmColor::display(const platform::Point& at, const QColor& colour) {
  form_.sampled(at, rgbOf(colour));
  edit1_->setText(fromCp932(form_.colour));
  lblZahyo_->setText(fromCp932(form_.pointText()));
  paintSwatch(image1_, colour, QString());
}

std::optional<std::string> TfrmColor::run() {
  setWindowClass(this, "TfrmColor");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

// The colour get step.

TfrmColorGet::TfrmColorGet(PickerServices services, const std::string& parameter, QWidget* parent)
    : QDialog(parent), s_(std::move(services)) {
  setObjectName(QStringLiteral("TfrmColorGet"));
  setWindowTitle(text("「指定座標のRGB値を取得」の設定"));
  setFont(windowFont());
  setModal(true);
  dropper_ = new ColourDropper(s_.screen, this);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(text("右上のｽﾎﾟｲﾄをﾀｰｹﾞｯﾄにﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟするか、"), this));
  left->addWidget(new QLabel(text("手動でRGB値を取得したいXY座標の位置を設定してください"), this));
  auto* point = new QHBoxLayout;
  point->addWidget(new QLabel(text("X："), this));
  speZahyoX_ = spin("speZahyoX", -999, 9999, this);
  point->addWidget(speZahyoX_);
  point->addWidget(new QLabel(text("Y："), this));
  speZahyoY_ = spin("speZahyoY", -999, 9999, this);
  point->addWidget(speZahyoY_);
  point->addStretch(1);
  left->addLayout(point);
  auto* note = new QLabel(
      text("※ XとYをともに9999に設定すると、その時点のｶｰｿﾙ座標　　のRGB値を取得します。"), this);
  note->setWordWrap(true);
  left->addWidget(note);
  auto* swatch = new QHBoxLayout;
  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setFixedSize(60, 30);
  swatch->addWidget(image1_);
  edit1_ = new QLineEdit(this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setReadOnly(true);
  edit1_->setMaximumWidth(90);
  swatch->addWidget(edit1_);
  swatch->addStretch(1);
  left->addLayout(swatch);
  top->addLayout(left, 1);
  auto* right = new QGridLayout;
  right->addWidget(dropper_->dropper(), 0, 0, Qt::AlignTop);
  right->addWidget(dropper_->magnifier(), 0, 1);
  right->setRowMinimumHeight(1, 4);
  right->addWidget(new QLabel(text("↑ｸﾘｯｸで座標の微調整可能"), this), 2, 1);
  top->addLayout(right);
  root->addLayout(top);
  root->addWidget(new QLabel(text("取得したRGB値の保存先を指定："), this));
  txtVar_ = new QLineEdit(this);
  txtVar_->setObjectName(QStringLiteral("txtVar"));
  root->addWidget(txtVar_);
  auto* hint = new QLabel(text("※ "
                               "保存先として$変数名$を指定してください。!CLIP!"
                               "と指定　　すると戻り値をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ送ります。"),
                          this);
  hint->setWordWrap(true);
  root->addWidget(hint);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  button1_ = new QPushButton(text("設定する(&O)"), this);
  button1_->setObjectName(QStringLiteral("Button1"));
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(button1_);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  connect(dropper_, &ColourDropper::picked, this, [this](int x, int y, QColor c) {
    display({x, y}, c);
  });
  connect(txtVar_, &QLineEdit::textChanged, this,
          [this] { button1_->setEnabled(!txtVar_->text().isEmpty()); });
  connect(button1_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  form_.load(parameter);
  speZahyoX_->setValue(form_.x);
  speZahyoY_->setValue(form_.y);
  txtVar_->setText(fromCp932(form_.destination));
  button1_->setEnabled(form_.canConfirm());
}

void TfrmColorGet::display(const platform::Point& at, const QColor& colour) {
  speZahyoX_->setValue(at.x);
  speZahyoY_->setValue(at.y);
  edit1_->setText(fromCp932(recognition::colourText(rgbOf(colour))));
  paintSwatch(image1_, colour, QString());
  const QColor ink = qColour(recognition::inverse(rgbOf(colour)));
  edit1_->setStyleSheet(
      QStringLiteral("QLineEdit { color: %1; background: %2; }").arg(ink.name(), colour.name()));
}

void TfrmColorGet::confirm() {
  form_.x = speZahyoX_->value();
  form_.y = speZahyoY_->value();
  form_.destination = toCp932(txtVar_->text());
  const recognition::ComposedText composed = form_.compose();
  if (!composed.text) {
    tell(s_, this, composed.message);
    return;
  }
  written_ = composed.text;
  accept();
}

std::optional<std::string> TfrmColorGet::run() {
  setWindowClass(this, "TfrmColorGet");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

}  // namespace quillon::ui
