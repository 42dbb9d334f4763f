#include "ui/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/cp932.h"
#include "ui/advanced_options_dialog.h"
#include "ui/hot_key_edit.h"
#include "ui/main_window.h"
#include "ui/window_class.h"
#include "ui/qt_text.h"

namespace quillon::ui {
namespace {

constexpr std::size_t kMessageBytes = 256;

template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QSpinBox* spin(QWidget* parent, const char* name, int maximum) {
  auto* box = named(new QSpinBox(parent), name);
  box->setRange(0, maximum);
  return box;
}

QToolButton* browseButton(QWidget* parent, const char* name) {
  auto* button = named(new QToolButton(parent), name);
  button->setText(QStringLiteral("..."));
  button->setToolTip(text("参照"));
  return button;
}

}  // namespace

OptionsDialog::OptionsDialog(model::MacroDocument& document, const shell::GlobalSettings& settings,
                             OptionsServices services, QWidget* parent)
    : QDialog(parent),
      document_(document),
      settings_(settings),
      services_(std::move(services)),
      model_(document.settings, settings) {
  services_.prompts = withQtPrompts(std::move(services_.prompts), this);
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(text("ｵﾌﾟｼｮﾝ設定"));

  auto* layout = new QVBoxLayout(this);
  pages_ = named(new QTabWidget(this), "PageControl1");
  pages_->addTab(createFilePage(), text("ﾌｧｲﾙ別の設定"));
  pages_->addTab(createGlobalPage(), text("全般の設定"));
  layout->addWidget(pages_);

  auto* buttonRow = new QHBoxLayout;
  auto* advanced = named(new QPushButton(text("高度な設定(&A)"), this), "btnHiOption");
  advanced->setAutoDefault(false);
  buttonRow->addWidget(advanced);
  buttonRow->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(text("キャンセル"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  buttonRow->addWidget(buttons);
  layout->addLayout(buttonRow);

  connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(advanced, &QPushButton::clicked, this, &OptionsDialog::openAdvanced);

  showValues();
  setWindowClass(this, "TfrmOption");
}

QWidget* OptionsDialog::createFilePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);

  auto* keys = new QGridLayout;
  hotKey1_ = named(new HotKeyEdit(page), "HotKey1");
  hotKey2_ = named(new HotKeyEdit(page), "HotKey2");
  keys->addWidget(new QLabel(text("次のｷｰを再生・停止の制御ｷｰに設定・・・・"), page), 0, 0);
  keys->addWidget(hotKey1_, 0, 1);
  keys->addWidget(new QLabel(text("次のｷｰを一時停止の制御ｷｰに設定・・・・・"), page), 1, 0);
  keys->addWidget(hotKey2_, 1, 1);
  keys->setColumnStretch(1, 1);
  layout->addLayout(keys);

  auto* timers = new QGridLayout;
  autoStart_ = named(new QCheckBox(text("再生ﾀｲﾏｰを使う(&S)"), page), "chkAutoStart");
  startHour_ = spin(page, "SpinEdit1", 23);
  startMinute_ = spin(page, "SpinEdit2", 59);
  auto* startHourLabel = new QLabel(text("時"), page);
  auto* startMinuteLabel = new QLabel(text("分になったら再生"), page);
  timers->addWidget(autoStart_, 0, 0);
  timers->addWidget(startHour_, 0, 1);
  timers->addWidget(startHourLabel, 0, 2);
  timers->addWidget(startMinute_, 0, 3);
  timers->addWidget(startMinuteLabel, 0, 4, 1, 2);
  autoStop_ = named(new QCheckBox(text("停止ﾀｲﾏｰを使う(&E)"), page), "chkAutoStop");
  stopHour_ = spin(page, "SpinEdit3", 23);
  stopMinute_ = spin(page, "SpinEdit4", 59);
  auto* stopHourLabel = new QLabel(text("時"), page);
  auto* stopMinuteLabel = new QLabel(text("分になったら・・・"), page);
  allStop_ = named(new QRadioButton(text("すべて停止"), page), "rbnAllStop");
  runEnd_ = named(new QRadioButton(text("最後の処理をする"), page), "rbnEnd");
  timers->addWidget(autoStop_, 1, 0);
  timers->addWidget(stopHour_, 1, 1);
  timers->addWidget(stopHourLabel, 1, 2);
  timers->addWidget(stopMinute_, 1, 3);
  timers->addWidget(stopMinuteLabel, 1, 4);
  auto* stopActions = new QHBoxLayout;
  stopActions->addWidget(allStop_);
  stopActions->addWidget(runEnd_);
  stopActions->addStretch(1);
  timers->addLayout(stopActions, 2, 1, 1, 5);
  timers->setColumnStretch(5, 1);
  layout->addLayout(timers);
  startControls_ = {startHour_, startMinute_, startHourLabel, startMinuteLabel};
  stopControls_ = {stopHour_, stopMinute_, stopHourLabel, stopMinuteLabel, allStop_, runEnd_};

  auto* flags = new QGridLayout;
  kidouStart_ = named(new QCheckBox(text("起動と同時に再生(&R)"), page), "chkKidouStart");
  nonMini_ = named(new QCheckBox(text("再生時に最小化しない(&M)"), page), "chkNonMini");
  endStop_ = named(new QCheckBox(text("最後まで再生したら閉じる(&D)"), page), "chkEndStop");
  trayKidou_ = named(new QCheckBox(text("ﾄﾚｲｱｲｺﾝ状態で起動(&T)"), page), "chkTrayKidou");
  repeater_ = named(new QCheckBox(text("繰り返し回数を問い合わせる(&Q)"), page), "chkRepeater");
  flags->addWidget(kidouStart_, 0, 0);
  flags->addWidget(nonMini_, 0, 1);
  flags->addWidget(endStop_, 1, 0);
  flags->addWidget(trayKidou_, 1, 1);
  flags->addWidget(repeater_, 2, 0);
  layout->addLayout(flags);

  auto* timing = new QHBoxLayout;
  auto* keysGrid = new QGridLayout;
  keyInterval_ = spin(page, "speKeyKankaku", 99);
  keyPress_ = spin(page, "speOsu", 99);
  keysGrid->addWidget(new QLabel(text("ｷｰ操作の間隔："), page), 0, 0);
  keysGrid->addWidget(keyInterval_, 0, 1);
  keysGrid->addWidget(new QLabel(text("/10 秒"), page), 0, 2);
  keysGrid->addWidget(new QLabel(text("ｷｰを押す長さ："), page), 1, 0);
  keysGrid->addWidget(keyPress_, 1, 1);
  keysGrid->addWidget(new QLabel(text("/10 秒"), page), 1, 2);
  keysGrid->addWidget(new QLabel(text("ｸﾘｯｸの長さ："), page), 2, 0);
  clickLength_ = named(new QSlider(Qt::Horizontal, page), "TrackBar1");
  clickLength_->setRange(0, 9);
  clickLength_->setPageStep(1);
  clickLength_->setTickPosition(QSlider::TicksBelow);
  clickLength_->setMinimumWidth(120);
  clickShown_ = named(new QLabel(page), "lblClick");
  keysGrid->addWidget(clickLength_, 2, 1);
  keysGrid->addWidget(clickShown_, 2, 2);
  timing->addLayout(keysGrid);

  auto* pasteBox = named(new QGroupBox(text("貼り付け方法"), page), "grpPaste");
  auto* pasteLayout = new QVBoxLayout(pasteBox);
  paste_ = new QButtonGroup(this);
  const char* pasteCaptions[] = {"Shift+Ins", "Ctrl+V", "API"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(text(pasteCaptions[i]), pasteBox);
    radio->setObjectName(QStringLiteral("radPaste%1").arg(i));
    paste_->addButton(radio, i);
    pasteLayout->addWidget(radio);
  }
  timing->addWidget(pasteBox);
  timing->addStretch(1);
  layout->addLayout(timing);

  notivo_ = named(new QCheckBox(text("再生中にﾒｯｾｰｼﾞを表示する(&W)"), page), "chkNotivoOnOff");
  layout->addWidget(notivo_);
  auto* message = new QGridLayout;
  auto* textLabel = new QLabel(text("表示ﾒｯｾｰｼﾞ："), page);
  notivoText_ = named(new QLineEdit(page), "txtNotivoStr");
  notivoText_->setMinimumWidth(260);
  message->addWidget(textLabel, 0, 0);
  message->addWidget(notivoText_, 0, 1);
  auto* posLabel = new QLabel(text("表示位置："), page);
  auto* positions = new QHBoxLayout;
  notivoPos_ = new QButtonGroup(this);
  const char* posCaptions[] = {"中央", "左上", "左下", "右上", "右下"};
  for (int i = 0; i < 5; ++i) {
    auto* radio = new QRadioButton(text(posCaptions[i]), page);
    radio->setObjectName(QStringLiteral("radNotivoPos%1").arg(i));
    notivoPos_->addButton(radio, i);
    positions->addWidget(radio);
    messageControls_.push_back(radio);
  }
  positions->addStretch(1);
  message->addWidget(posLabel, 1, 0);
  message->addLayout(positions, 1, 1);
  notivoTop_ = named(new QCheckBox(text("常に手前に表示する(&S)"), page), "chkNotivoTop");
  message->addWidget(notivoTop_, 2, 1);
  message->setColumnMinimumWidth(0, 0);
  message->setColumnStretch(1, 1);
  auto* indented = new QHBoxLayout;
  indented->addSpacing(20);
  indented->addLayout(message);
  layout->addLayout(indented);
  messageControls_.insert(messageControls_.end(), {textLabel, notivoText_, posLabel, notivoTop_});
  layout->addStretch(1);

  connect(autoStart_, &QCheckBox::toggled, this, [this] { refreshEnabled(); });
  connect(autoStop_, &QCheckBox::toggled, this, [this] { refreshEnabled(); });
  connect(notivo_, &QCheckBox::toggled, this, [this] { refreshEnabled(); });
  connect(clickLength_, &QSlider::valueChanged, this,
          [this](int value) { clickShown_->setText(QStringLiteral("%1/10 ").arg(value) + text("秒")); });
  // The message holds at most 256 bytes as stored.
  connect(notivoText_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    QString kept = typed;
    while (cp932::fromUtf8(kept.toStdString()).size() > kMessageBytes) kept.chop(1);
    if (kept != typed) notivoText_->setText(kept);
  });
  return page;
}

QWidget* OptionsDialog::createGlobalPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);

  readFile_ = named(new QCheckBox(text("起動時にﾌｧｲﾙを読み込む(&F)"), page), "chkReadFile");
  layout->addWidget(readFile_);
  auto* fileRow = new QHBoxLayout;
  fileRow->addSpacing(20);
  fileRow->addWidget(new QLabel(text("ﾌｧｲﾙ名："), page));
  readFileName_ = named(new QLineEdit(page), "txtReadFile");
  openFile_ = browseButton(page, "btnOpen");
  fileRow->addWidget(readFileName_, 1);
  fileRow->addWidget(openFile_);
  layout->addLayout(fileRow);

  auto* flags = new QGridLayout;
  autoPush_ = named(new QCheckBox(text("子機Ｗｸﾘｯｸで実際にｸﾘｯｸ(&C)"), page), "chkAutoPush");
  wav_ = named(new QCheckBox(text("項目追加時に音を鳴らす(&W)"), page), "chkWav");
  backup_ = named(new QCheckBox(text("ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙを作成する(&B)"), page), "chkBackup");
  single_ = named(new QCheckBox(text("複数起動を許可しない(&P)"), page), "chkSingle");
  autoSave_ =
      named(new QCheckBox(text("更新された内容を再生前に保存する(&S)"), page), "chkAutoSave");
  tuneTray_ = named(new QCheckBox(text("常にﾄﾚｲｱｲｺﾝで起動する(&T)"), page), "chkTuneTray");
  lefthand_ = named(new QCheckBox(text("左利き用の設定にする(&F)"), page), "chkLefthand");
  hisNum_ = spin(page, "speHisNum", 10);
  trayLaunch_ = named(new QCheckBox(text("ﾄﾚｲﾗﾝﾁｬｰを使用(&L)"), page), "chkTrayLaunch");
  launchList_ = named(new QPushButton(text("ﾄﾚｲﾗﾝﾁｬｰ設定"), page), "btnLaunchList");
  launchList_->setAutoDefault(false);
  connect(launchList_, &QPushButton::clicked, this, [this] {
    if (services_.launcherEditor) services_.launcherEditor();
  });
  flags->addWidget(autoPush_, 0, 0);
  flags->addWidget(wav_, 0, 1);
  flags->addWidget(backup_, 1, 0);
  flags->addWidget(single_, 1, 1);
  flags->addWidget(autoSave_, 2, 0);
  flags->addWidget(tuneTray_, 2, 1);
  flags->addWidget(lefthand_, 3, 0);
  auto* hisRow = new QHBoxLayout;
  hisRow->addWidget(new QLabel(text("ﾌｧｲﾙﾒﾆｭｰの履歴表示数"), page));
  hisRow->addWidget(hisNum_);
  hisRow->addStretch(1);
  flags->addLayout(hisRow, 3, 1);
  auto* launcherRow = new QHBoxLayout;
  launcherRow->addWidget(trayLaunch_);
  launcherRow->addWidget(launchList_);
  launcherRow->addStretch(1);
  flags->addLayout(launcherRow, 4, 0, 1, 2);
  layout->addLayout(flags);

  auto* images = named(new QGroupBox(text("画像ﾌｧｲﾙの保管場所"), page), "grpAppData");
  auto* imagesLayout = new QVBoxLayout(images);
  auto* note =
      new QLabel(text("画像認識機能の記録時に生成される画像ﾌｧｲﾙの保管場所を指定します"), images);
  note->setWordWrap(true);
  imagesLayout->addWidget(note);
  auto* imageRow = new QHBoxLayout;
  appData_ = named(new QLineEdit(images), "txtAppData");
  auto* appDataButton = browseButton(images, "btnAppData");
  imageRow->addWidget(appData_, 1);
  imageRow->addWidget(appDataButton);
  imagesLayout->addLayout(imageRow);
  layout->addWidget(images);

  auto* folders = new QGridLayout;
  dirStv_ = named(new QLineEdit(page), "txtDirStv");
  fnameQuillon_ = named(new QLineEdit(page), "txtFNameQuillon");
  dirQuillon_ = named(new QLineEdit(page), "txtDirQuillon");
  dirLogPicture_ = named(new QLineEdit(page), "txtDirLogPicture");
  auto* stvButton = browseButton(page, "SpeedButton1");
  auto* quillonButton = browseButton(page, "SpeedButton2");
  auto* pictureButton = browseButton(page, "SpeedButton3");
  folders->addWidget(new QLabel(text("stvﾌｧｲﾙのﾃﾞﾌｫﾙﾄ保存場所："), page), 0, 0);
  folders->addWidget(dirStv_, 0, 1);
  folders->addWidget(stvButton, 0, 2);
  folders->addWidget(new QLabel(text("計測結果ﾌｧｲﾙ名："), page), 1, 0);
  folders->addWidget(fnameQuillon_, 1, 1);
  folders->addWidget(new QLabel(text("計測結果ﾌｧｲﾙの保存場所："), page), 2, 0);
  folders->addWidget(dirQuillon_, 2, 1);
  folders->addWidget(quillonButton, 2, 2);
  folders->addWidget(new QLabel(text("ﾀｲﾑｱｳﾄ時の画像保存場所："), page), 3, 0);
  folders->addWidget(dirLogPicture_, 3, 1);
  folders->addWidget(pictureButton, 3, 2);
  folders->addWidget(new QLabel(text("ﾀｲﾑｱｳﾄ時の出力表記："), page), 4, 0);
  auto* timeoutRow = new QHBoxLayout;
  timeoutStr_ = named(new QRadioButton(text("&timeout"), page), "radTimeoutStr");
  timeoutVal_ = named(new QRadioButton(text("ﾀｲﾑｱｳﾄ値(&V)"), page), "radTimeoutVal");
  timeoutRow->addWidget(timeoutStr_);
  timeoutRow->addWidget(timeoutVal_);
  timeoutRow->addStretch(1);
  folders->addLayout(timeoutRow, 4, 1, 1, 2);
  folders->setColumnStretch(1, 1);
  // Room for a whole folder path of the usual depth.
  dirStv_->setMinimumWidth(dirStv_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 52);
  layout->addLayout(folders);
  layout->addStretch(1);

  connect(readFile_, &QCheckBox::toggled, this, [this] { refreshEnabled(); });
  connect(trayLaunch_, &QCheckBox::toggled, this, [this] { refreshEnabled(); });
  connect(openFile_, &QToolButton::clicked, this, [this] {
    if (const auto path = services_.prompts.chooseMacroFile(settings_.machine.dirStv)) {
      readFileName_->setText(QString::fromStdString(*path));
    }
  });
  connect(appDataButton, &QToolButton::clicked, this, [this] { chooseFolder(appData_); });
  connect(stvButton, &QToolButton::clicked, this, [this] { chooseFolder(dirStv_); });
  connect(quillonButton, &QToolButton::clicked, this, [this] { chooseFolder(dirQuillon_); });
  connect(pictureButton, &QToolButton::clicked, this, [this] { chooseFolder(dirLogPicture_); });
  single_->installEventFilter(this);
  trayLaunch_->installEventFilter(this);
  return page;
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  // The two options that wait for the next start say so when clicked; the
  // box comes after the click has ticked or cleared them.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      (watched == single_ || watched == trayLaunch_)) {
    const char* info = watched == single_
                           ? "この設定を有効にするには、いったんQuillon Tessalyを終了させて下さい。"
                           : "この設定のON/OFFを切り替えるにはQuillon Tessalyを再起動する必要があります。";
    QTimer::singleShot(0, this, [this, info] { services_.prompts.inform(cp932::sj(info)); });
  }
  return QDialog::eventFilter(watched, event);
}

void OptionsDialog::chooseFolder(QLineEdit* field) {
  if (const auto folder = services_.prompts.chooseFolder(field->text().toStdString())) {
    field->setText(QString::fromStdString(*folder));
  }
}

void OptionsDialog::showValues() {
  const model::MacroSettings& f = model_.file;
  hotKey1_->setShortcut(f.playStopHotKey);
  hotKey2_->setShortcut(f.pauseHotKey);
  autoStart_->setChecked(f.startTimer);
  startHour_->setValue(f.startHour);
  startMinute_->setValue(f.startMinute);
  autoStop_->setChecked(f.stopTimer);
  stopHour_->setValue(f.stopHour);
  stopMinute_->setValue(f.stopMinute);
  (f.runEndAtStop && !f.stopAllAtStop ? runEnd_ : allStop_)->setChecked(true);
  kidouStart_->setChecked(f.playAtLaunch);
  nonMini_->setChecked(f.noMinimise);
  endStop_->setChecked(f.closeAtEnd);
  trayKidou_->setChecked(f.startInTray);
  repeater_->setChecked(f.askRepeatCount);
  keyInterval_->setValue(f.keyInterval);
  keyPress_->setValue(f.keyPressLength);
  clickLength_->setValue(f.clickLength);
  clickShown_->setText(QStringLiteral("%1/10 ").arg(clickLength_->value()) + text("秒"));
  if (QAbstractButton* b = paste_->button(f.pasteMethod)) b->setChecked(true);
  notivo_->setChecked(f.showMessage);
  notivoText_->setText(fromCp932(f.messageText));
  if (QAbstractButton* b = notivoPos_->button(f.messagePosition)) b->setChecked(true);
  notivoTop_->setChecked(f.messageOnTop);

  const shell::UserSettings::Form& form = model_.global.user.form;
  readFile_->setChecked(form.readFile);
  readFileName_->setText(QString::fromStdString(form.readFileName));
  autoPush_->setChecked(form.autoPush);
  wav_->setChecked(form.wav);
  backup_->setChecked(form.backup);
  single_->setChecked(form.single);
  hisNum_->setValue(model_.recentFilesShown());
  trayLaunch_->setChecked(model_.global.user.trayLauncher.on);
  autoSave_->setChecked(form.autoSave);
  tuneTray_->setChecked(form.tuneTray);
  lefthand_->setChecked(form.lefthand);
  const shell::MachineSettings& m = model_.global.machine;
  appData_->setText(QString::fromStdString(m.dirData));
  dirStv_->setText(QString::fromStdString(m.dirStv));
  fnameQuillon_->setText(QString::fromStdString(m.fnameQuillon));
  dirQuillon_->setText(QString::fromStdString(m.dirQuillon));
  dirLogPicture_->setText(QString::fromStdString(m.dirLogPicture));
  (m.timeoutVal ? timeoutVal_ : timeoutStr_)->setChecked(true);
  refreshEnabled();
}

void OptionsDialog::readValues() {
  model::MacroSettings& f = model_.file;
  f.playStopHotKey = hotKey1_->shortcut();
  f.pauseHotKey = hotKey2_->shortcut();
  f.startTimer = autoStart_->isChecked();
  f.startHour = startHour_->value();
  f.startMinute = startMinute_->value();
  f.stopTimer = autoStop_->isChecked();
  f.stopHour = stopHour_->value();
  f.stopMinute = stopMinute_->value();
  f.stopAllAtStop = allStop_->isChecked();
  f.runEndAtStop = runEnd_->isChecked();
  f.playAtLaunch = kidouStart_->isChecked();
  f.noMinimise = nonMini_->isChecked();
  f.closeAtEnd = endStop_->isChecked();
  f.startInTray = trayKidou_->isChecked();
  f.askRepeatCount = repeater_->isChecked();
  f.keyInterval = keyInterval_->value();
  f.keyPressLength = keyPress_->value();
  f.clickLength = clickLength_->value();
  f.pasteMethod = paste_->checkedId() < 0 ? f.pasteMethod : paste_->checkedId();
  f.showMessage = notivo_->isChecked();
  f.messageText = cp932::fromUtf8(notivoText_->text().toStdString());
  f.messagePosition = notivoPos_->checkedId() < 0 ? f.messagePosition : notivoPos_->checkedId();
  f.messageOnTop = notivoTop_->isChecked();

  shell::UserSettings::Form& form = model_.global.user.form;
  form.readFile = readFile_->isChecked();
  form.readFileName = readFileName_->text().toStdString();
  form.autoPush = autoPush_->isChecked();
  form.wav = wav_->isChecked();
  form.backup = backup_->isChecked();
  form.single = single_->isChecked();
  model_.setRecentFilesShown(hisNum_->value());
  model_.global.user.trayLauncher.on = trayLaunch_->isChecked();
  form.autoSave = autoSave_->isChecked();
  form.tuneTray = tuneTray_->isChecked();
  form.lefthand = lefthand_->isChecked();
  shell::MachineSettings& m = model_.global.machine;
  m.dirData = appData_->text().toStdString();
  m.dirStv = dirStv_->text().toStdString();
  m.fnameQuillon = fnameQuillon_->text().toStdString();
  m.dirQuillon = dirQuillon_->text().toStdString();
  m.dirLogPicture = dirLogPicture_->text().toStdString();
  m.timeoutVal = timeoutVal_->isChecked();
}

void OptionsDialog::refreshEnabled() {
  for (QWidget* w : startControls_) w->setEnabled(autoStart_->isChecked());
  for (QWidget* w : stopControls_) w->setEnabled(autoStop_->isChecked());
  for (QWidget* w : messageControls_) w->setEnabled(notivo_->isChecked());
  readFileName_->setEnabled(readFile_->isChecked());
  openFile_->setEnabled(readFile_->isChecked());
  launchList_->setEnabled(trayLaunch_->isChecked() && static_cast<bool>(services_.launcherEditor));
}

void OptionsDialog::openAdvanced() {
  AdvancedOptionsDialog advanced(document_, services_.prompts, this);
  advanced.exec();
}

void OptionsDialog::accept() {
  readValues();
  const FolderMaker noFolders = [](const std::string&) { return false; };
  const OkOutcome outcome =
      model_.accept(document_, settings_, services_.makeFolder ? services_.makeFolder : noFolders);
  for (const std::string& warning : outcome.warnings) services_.prompts.warn(warning);
  if (outcome.result == OkOutcome::Result::Refused) {
    hotKey1_->setShortcut(model_.file.playStopHotKey);
    hotKey2_->setShortcut(model_.file.pauseHotKey);
    return;
  }
  if (services_.globalApplied) services_.globalApplied(settings_);
  if (services_.hotKeysChanged) {
    services_.hotKeysChanged(document_.settings.playStopHotKey, document_.settings.pauseHotKey);
  }
  // Folders that could not be made show their kept values again.
  appData_->setText(QString::fromStdString(settings_.machine.dirData));
  dirStv_->setText(QString::fromStdString(settings_.machine.dirStv));
  dirQuillon_->setText(QString::fromStdString(settings_.machine.dirQuillon));
  dirLogPicture_->setText(QString::fromStdString(settings_.machine.dirLogPicture));
  if (outcome.result == OkOutcome::Result::Close) QDialog::accept();
}

void runOptionsDialog(MainWindow& window, const shell::GlobalSettings& settings,
                      OptionsServices services) {
  window.setOptionsOpen(true);
  OptionsDialog dialog(window.document(), settings, std::move(services), &window);
  dialog.exec();
  window.setOptionsOpen(false);
}

}  // namespace quillon::ui
