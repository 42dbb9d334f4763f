#include "ui/advanced_options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/window_class.h"
#include "ui/qt_text.h"

namespace quillon::ui {
namespace {

QSpinBox* spin(QWidget* parent, const char* name, int maximum) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0, maximum);
  return box;
}

}  // namespace

AdvancedOptionsDialog::AdvancedOptionsDialog(model::MacroDocument& document,
                                             OptionsPrompts prompts, QWidget* parent)
    : QDialog(parent),
      document_(document),
      prompts_(withQtPrompts(std::move(prompts), this)),
      model_(document.settings) {
  setObjectName(QStringLiteral("frmHiOption"));
  setWindowTitle(text("高度な設定"));
  auto* layout = new QVBoxLayout(this);

  auto* intervals = new QGridLayout;
  const struct {
    const char* name;
    const char* caption;
    int maximum;
    QSpinBox** box;
  } rows[] = {
      {"speSpeed", "次の項目へ移動時のｲﾝﾀｰﾊﾞﾙ：", 99, &speSpeed_},
      {"speSpeed2", "ﾎﾟｲﾝﾀ移動・ｸﾘｯｸ間のｲﾝﾀｰﾊﾞﾙ：", 99, &speSpeed2_},
      {"speSpeed3", "その他のﾏｳｽ処理系ｲﾝﾀｰﾊﾞﾙ：", 99, &speSpeed3_},
      {"speIfInterval", "条件判断ﾁｪｯｸのｲﾝﾀｰﾊﾞﾙ：", 999, &speIfInterval_},
  };
  int row = 0;
  for (const auto& r : rows) {
    *r.box = spin(this, r.name, r.maximum);
    intervals->addWidget(new QLabel(text(r.caption), this), row, 0);
    intervals->addWidget(*r.box, row, 1);
    intervals->addWidget(new QLabel(text("/100秒"), this), row, 2);
    ++row;
  }
  intervals->setColumnStretch(3, 1);
  layout->addLayout(intervals);

  auto* restore = new QPushButton(text("初期設定値に戻す(&D)"), this);
  restore->setObjectName(QStringLiteral("btnDefault"));
  restore->setAutoDefault(false);
  auto* restoreRow = new QHBoxLayout;
  restoreRow->addStretch(1);
  restoreRow->addWidget(restore);
  layout->addLayout(restoreRow);

  tenths_ = new QCheckBox(text("間隔秒数を1/10秒単位にする(&V)"), this);
  tenths_->setObjectName(QStringLiteral("CheckBox1"));
  layout->addWidget(tenths_);

  auto* ranges = new QGridLayout;
  randomInterval_ = new QCheckBox(text("間隔秒数をランダムにする(&I)"), this);
  randomInterval_->setObjectName(QStringLiteral("CheckBox2"));
  randomPoint_ = new QCheckBox(text("座標をランダムにする(&P)"), this);
  randomPoint_->setObjectName(QStringLiteral("CheckBox3"));
  const char* boundNames[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3",
                              "SpinEdit4", "SpinEdit5", "SpinEdit6"};
  auto addRange = [&](int at, const char* caption, int first) {
    ranges->addWidget(new QLabel(text(caption), this), at, 1, Qt::AlignRight);
    bounds_[first] = spin(this, boundNames[first], 9999);
    bounds_[first + 1] = spin(this, boundNames[first + 1], 9999);
    ranges->addWidget(bounds_[first], at, 2);
    ranges->addWidget(new QLabel(text("～"), this), at, 3);
    ranges->addWidget(bounds_[first + 1], at, 4);
  };
  ranges->addWidget(randomInterval_, 0, 0, 1, 5);
  addRange(1, "範囲：", 0);
  ranges->addWidget(randomPoint_, 2, 0, 1, 5);
  addRange(3, "範囲(X)：", 2);
  addRange(4, "範囲(Y)：", 4);
  ranges->setColumnMinimumWidth(0, 16);
  ranges->setColumnStretch(5, 1);
  layout->addLayout(ranges);

  auto* speedRow = new QHBoxLayout;
  speedRow->addWidget(new QLabel(text("全体の速度率："), this));
  speed_ = new QSlider(Qt::Horizontal, this);
  speed_->setObjectName(QStringLiteral("TrackBar1"));
  speed_->setRange(0, 250);
  speed_->setPageStep(10);
  speed_->setTickPosition(QSlider::TicksBelow);
  speed_->setTickInterval(25);
  speed_->setMinimumWidth(200);
  speedShown_ = new QLabel(this);
  speedShown_->setObjectName(QStringLiteral("lblSpeed"));
  speedShown_->setMinimumWidth(speedShown_->fontMetrics().horizontalAdvance(QStringLiteral("300%")));
  speedRow->addWidget(speed_, 1);
  speedRow->addWidget(speedShown_);
  layout->addLayout(speedRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(text("キャンセル"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &AdvancedOptionsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(restore, &QPushButton::clicked, this, [this] {
    readValues();
    model_.restoreDefaults();
    showValues();
  });
  connect(randomInterval_, &QCheckBox::toggled, this, [this] { refreshEnabled(); });
  connect(randomPoint_, &QCheckBox::toggled, this, [this] { refreshEnabled(); });
  connect(speed_, &QSlider::valueChanged, this, [this](int position) {
    speedShown_->setText(QStringLiteral("%1%").arg(position + AdvancedOptionsModel::kSpeedOffset));
  });

  showValues();
  setWindowClass(this, "TfrmHiOption");
}

void AdvancedOptionsDialog::showValues() {
  const model::MacroSettings& s = model_.file;
  speSpeed_->setValue(s.stepInterval);
  speSpeed2_->setValue(s.moveClickInterval);
  speSpeed3_->setValue(s.mouseInterval);
  speIfInterval_->setValue(s.conditionInterval);
  tenths_->setChecked(s.intervalInTenths);
  randomInterval_->setChecked(s.randomInterval);
  randomPoint_->setChecked(s.randomCoordinates);
  const int values[] = {s.randomIntervalLow, s.randomIntervalHigh, s.randomXLow,
                        s.randomXHigh,       s.randomYLow,         s.randomYHigh};
  for (int i = 0; i < 6; ++i) bounds_[i]->setValue(values[i]);
  speed_->setValue(model_.speedPosition());
  speedShown_->setText(QStringLiteral("%1%").arg(speed_->value() + AdvancedOptionsModel::kSpeedOffset));
  refreshEnabled();
}

void AdvancedOptionsDialog::readValues() {
  model::MacroSettings& s = model_.file;
  s.stepInterval = speSpeed_->value();
  s.moveClickInterval = speSpeed2_->value();
  s.mouseInterval = speSpeed3_->value();
  s.conditionInterval = speIfInterval_->value();
  s.intervalInTenths = tenths_->isChecked();
  s.randomInterval = randomInterval_->isChecked();
  s.randomCoordinates = randomPoint_->isChecked();
  int* values[] = {&s.randomIntervalLow, &s.randomIntervalHigh, &s.randomXLow,
                   &s.randomXHigh,       &s.randomYLow,         &s.randomYHigh};
  for (int i = 0; i < 6; ++i) *values[i] = bounds_[i]->value();
  model_.setSpeedPosition(speed_->value());
}

void AdvancedOptionsDialog::refreshEnabled() {
  for (int i = 0; i < 2; ++i) bounds_[i]->setEnabled(randomInterval_->isChecked());
  for (int i = 2; i < 6; ++i) bounds_[i]->setEnabled(randomPoint_->isChecked());
}

void AdvancedOptionsDialog::accept() {
  readValues();
  const OkOutcome outcome = model_.accept(document_);
  for (const std::string& warning : outcome.warnings) prompts_.warn(warning);
  if (outcome.result == OkOutcome::Result::Refused) return;
  QDialog::accept();
}

}  // namespace quillon::ui
