#include "ui/auto_recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

constexpr QSize kLargeClient(340, 280);
constexpr QSize kSmallClient(67, 39);

struct Hint {
  const char* title;
  const char* text;
};
constexpr std::array<Hint, 5> kHints{{
    {"メニュー操作記録時のポイント",
     "サブメニューを表示させる操作を記録する場合、いったん元になるメニュー部分をクリックすると、"
     "上手く記録できます。"},
    {"起動毎に位置が変わるウィンドウの操作",
     "自動で記録しても、起動毎に位置が変わるウィンドウには有効ではありません。特殊機能の『調整』を"
     "使って位置・サイズを指定する項目も挿入しましょう。"},
    {"キー入れ替えユーティリティ使用時のご注意",
     "各種キー入れ替えユーティリティをご利用の場合でも、自動記録時はデフォルト状態でのキーで記録す"
     "る必要があります。"},
    {"リピートキーの記録",
     "リピートキー(同じキーを押し続けて連続入力する方法)は自動記録できません。同じキーを記録する場"
     "合でも一回一回確実にキーを押して記録します。"},
    {"DOS窓上でのキーボード操作",
     "DOS窓上でのキーボード操作は自動で記録できません。しかし、手動で記録すればDOS窓を自動処理す"
     "ることも可能です。"},
}};

// The pictures of the small window's buttons.
enum class Picture { Record, RecordDim, Pause, Resume };
QIcon picture(Picture which) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  switch (which) {
    case Picture::Record:
    case Picture::RecordDim:
      // A stop square inside a blinking record ring.
      p.setBrush(which == Picture::Record ? QColor(220, 0, 0) : QColor(120, 40, 40));
      p.drawEllipse(QRectF(1, 1, 18, 18));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6.5, 6.5, 7, 7));
      break;
    case Picture::Pause:
      p.setBrush(QColor(40, 40, 40));
      p.drawRect(QRectF(4, 3, 4, 14));
      p.drawRect(QRectF(12, 3, 4, 14));
      break;
    case Picture::Resume: {
      p.setBrush(QColor(0, 140, 0));
      const QPointF triangle[3] = {{5, 3}, {17, 10}, {5, 17}};
      p.drawPolygon(triangle, 3);
      break;
    }
  }
  return QIcon(pixmap);
}

QRect workArea(const QWidget* widget) {
  QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TfrmRecStop::TfrmRecStop(MainWindow& main, Services services)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main), s_(std::move(services)) {
  setObjectName(QStringLiteral("frmRStop"));
  setWindowTitle(text("ﾏｳｽ・ｷｰﾎﾞｰﾄﾞ操作の自動記録"));
  if (s_.registry) settings_ = shell::readRecordWindowSettings(*s_.registry);
  buildLargeForm();

  small_ = new QWidget(this);
  small_->setObjectName(QStringLiteral("pnlSmall"));
  small_->setGeometry(QRect(QPoint(0, 0), kSmallClient));
  btnRecStop_ = new QToolButton(small_);
  btnRecStop_->setObjectName(QStringLiteral("btnRecStop"));
  btnRecStop_->setToolTip(text("記録停止"));
  btnRecStop_->setGeometry(3, 5, 29, 29);
  btnRecStop_->setIconSize(QSize(20, 20));
  btnRecStop_->setIcon(picture(Picture::Record));
  btnRecPause_ = new QToolButton(small_);
  btnRecPause_->setObjectName(QStringLiteral("btnRecPause"));
  btnRecPause_->setToolTip(text("一時停止"));
  btnRecPause_->setGeometry(35, 5, 29, 29);
  btnRecPause_->setIconSize(QSize(20, 20));
  btnRecPause_->setIcon(picture(Picture::Pause));
  connect(btnRecStop_, &QToolButton::clicked, this, [this] { stopRecording(); });
  connect(btnRecPause_, &QToolButton::clicked, this, [this] { pauseOrResume(); });
  small_->hide();

  tmrBmp_ = new QTimer(this);
  tmrBmp_->setInterval(500);
  connect(tmrBmp_, &QTimer::timeout, this, [this] {
    blinkOn_ = !blinkOn_;
    btnRecStop_->setIcon(picture(blinkOn_ ? Picture::RecordDim : Picture::Record));
  });
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    connect(screen, &QScreen::availableGeometryChanged, this, [this] {
      if (recording_) keepInsideWorkArea();
    });
  }
  setWindowClass(this, kRecordWindowClass);
}

TfrmRecStop::~TfrmRecStop() {
  s_.hooks.stop();
}

void TfrmRecStop::buildLargeForm() {
  large_ = new QWidget(this);
  large_->setObjectName(QStringLiteral("pnlLarge"));
  large_->setGeometry(QRect(QPoint(0, 0), kLargeClient));
  auto* layout = new QVBoxLayout(large_);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);

  auto* groups = new QHBoxLayout;
  auto* interval = new QGroupBox(text("間隔の設定方法"), large_);
  auto* intervalLayout = new QVBoxLayout(interval);
  radAuto_ = new QRadioButton(text("自動(&A)"), interval);
  radAuto_->setObjectName(QStringLiteral("radAuto"));
  radKotei_ = new QRadioButton(text("固定(&F)"), interval);
  radKotei_->setObjectName(QStringLiteral("radKotei"));
  speKankaku_ = new QSpinBox(interval);
  speKankaku_->setObjectName(QStringLiteral("speKankaku"));
  speKankaku_->setRange(0, 9999);
  // The seconds under their choice, indented as belonging to it.
  auto* fixedRow = new QHBoxLayout;
  fixedRow->addSpacing(22);
  fixedRow->addWidget(speKankaku_);
  fixedRow->addWidget(new QLabel(text("秒"), interval));
  fixedRow->addStretch(1);
  intervalLayout->addWidget(radAuto_);
  intervalLayout->addWidget(radKotei_);
  intervalLayout->addLayout(fixedRow);
  auto enableInterval = [this] {
    const bool fixed = radKotei_->isChecked();
    speKankaku_->setEnabled(fixed);
    // White only while it can be typed in.
    speKankaku_->setStyleSheet(fixed ? QStringLiteral("QSpinBox { background: white; }")
                                     : QString());
  };
  connect(radKotei_, &QRadioButton::toggled, this, enableInterval);

  auto* content = new QGroupBox(text("自動記録する内容"), large_);
  auto* contentLayout = new QVBoxLayout(content);
  radAll_ = new QRadioButton(text("全て(&W)"), content);
  radAll_->setObjectName(QStringLiteral("radAll"));
  radMouse_ = new QRadioButton(text("ﾏｳｽ操作のみ(&M)"), content);
  radMouse_->setObjectName(QStringLiteral("radMouse"));
  radKey_ = new QRadioButton(text("ｷｰﾎﾞｰﾄﾞ操作のみ(&K)"), content);
  radKey_->setObjectName(QStringLiteral("radKey"));
  contentLayout->addWidget(radAll_);
  contentLayout->addWidget(radMouse_);
  contentLayout->addWidget(radKey_);
  groups->addWidget(interval);
  groups->addWidget(content);
  layout->addLayout(groups);

  auto* hintBox = new QGroupBox(large_);
  hintBox->setObjectName(QStringLiteral("pnlHint"));
  auto* hintLayout = new QVBoxLayout(hintBox);
  auto* hintHead = new QHBoxLayout;
  hintTitle_ = new QLabel(hintBox);
  hintTitle_->setObjectName(QStringLiteral("lblHintTitle"));
  QFont bold = hintTitle_->font();
  bold.setBold(true);
  hintTitle_->setFont(bold);
  auto* imgNext = new QToolButton(hintBox);
  imgNext->setObjectName(QStringLiteral("imgNext"));
  imgNext->setArrowType(Qt::RightArrow);
  imgNext->setAutoRaise(true);
  imgNext->setToolTip(text("次のﾋﾝﾄへ"));
  connect(imgNext, &QToolButton::clicked, this, [this] { nextHint(); });
  hintHead->addWidget(hintTitle_, 1);
  hintHead->addWidget(imgNext);
  hintText_ = new QLabel(hintBox);
  hintText_->setObjectName(QStringLiteral("lblHintText"));
  hintText_->setWordWrap(true);
  hintText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  hintLayout->addLayout(hintHead);
  hintLayout->addWidget(hintText_, 1);
  layout->addWidget(hintBox, 1);

  chkNoShow_ = new QCheckBox(text("今後このｳｨﾝﾄﾞｳを表示しない(&N)"), large_);
  chkNoShow_->setObjectName(QStringLiteral("chkNoShow"));
  connect(chkNoShow_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) {
      askOrTell(
          this, QMessageBox::Information,
          text("このｳｨﾝﾄﾞｳを再び表示するにはShiftｷｰを\r\n押しながら呼び出す必要があります。\r\n"),
          QMessageBox::Ok);
    }
  });
  layout->addWidget(chkNoShow_);

  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(text("ﾍﾙﾌﾟ(&H)"), large_);
  help->setObjectName(QStringLiteral("btnHelp"));
  connect(help, &QPushButton::clicked, this, [this] {
    askOrTell(this, QMessageBox::Information,
              text("記録開始後、操作を行い、終わったら小さなｳｨﾝﾄﾞｳの停止ﾎﾞﾀﾝを押してください。"),
              QMessageBox::Ok);
  });
  btnKaisi_ = new QPushButton(text("記録開始(&R)"), large_);
  btnKaisi_->setObjectName(QStringLiteral("btnKaisi"));
  btnKaisi_->setDefault(true);
  btnCancel_ = new QPushButton(text("ｷｬﾝｾﾙ(&C)"), large_);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(btnKaisi_);
  buttons->addWidget(btnCancel_);
  layout->addLayout(buttons);
  connect(btnKaisi_, &QPushButton::clicked, this, [this] { startRecording(); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { cancel(); });

  (settings_.autoInterval ? radAuto_ : radKotei_)->setChecked(true);
  speKankaku_->setValue(settings_.interval);
  contentButton(settings_.content)->setChecked(true);
  chkNoShow_->setChecked(settings_.noShow);
  enableInterval();
}

QRadioButton* TfrmRecStop::contentButton(int content) const {
  return content == 1 ? radMouse_ : content == 2 ? radKey_ : radAll_;
}

void TfrmRecStop::nextHint() {
  // A number past the last hint shows the first, and the rotation goes on at 1.
  const int n = settings_.nextHint;
  const bool past = n < 0 || n > 4;
  const Hint& hint = kHints[past ? 0 : static_cast<std::size_t>(n)];
  hintTitle_->setText(text(hint.title));
  hintText_->setText(text(hint.text));
  settings_.nextHint = past ? 1 : n + 1;
}

void TfrmRecStop::open() {
  if (recording_) return;
  if (s_.hideManualRecorder) s_.hideManualRecorder();
  main_.setRecording(true);
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  if (chkNoShow_->isChecked() && !shift) {
    main_.hide();
    startRecording();
    return;
  }
  // The main window goes first, so that the options form keeps the focus.
  main_.hide();
  showLargeForm();
  nextHint();
}

void TfrmRecStop::showLargeForm() {
  small_->hide();
  large_->show();
  setWindowFlagsWhileHidden(this, Qt::Tool | Qt::WindowStaysOnTopHint);
  setFixedSize(kLargeClient);
  const QRect area = workArea(this);
  move(area.center() - QPoint(kLargeClient.width() / 2, kLargeClient.height() / 2));
  setWindowTitle(text("ﾏｳｽ・ｷｰﾎﾞｰﾄﾞ操作の自動記録"));
  show();
  setWindowClass(this, kRecordWindowClass);
  raise();
  activateWindow();
  // Once mapped, ask again: the window manager takes no focus request before.
  QTimer::singleShot(100, this, [this] {
    if (isVisible() && !recording_) activateWindow();
  });
  btnKaisi_->setFocus();
}

void TfrmRecStop::showSmallForm() {
  large_->hide();
  small_->show();
  setWindowFlagsWhileHidden(this, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                                      Qt::WindowDoesNotAcceptFocus);
  setFixedSize(kSmallClient);
  setWindowTitle(text("終了"));
  const QRect area = workArea(this);
  const shell::RecordWindowSettings stored =
      s_.registry ? shell::readRecordWindowSettings(*s_.registry) : settings_;
  const int left = stored.left.value_or(area.right() + 1 - kSmallClient.width());
  const int top = stored.top.value_or(area.bottom() + 1 - kSmallClient.height());
  placeAt({left, top});
  keepInsideWorkArea();
  show();
  setWindowClass(this, kRecordWindowClass);
  updateIgnoredArea();
}

void TfrmRecStop::keepInsideWorkArea() {
  const QRect area = workArea(this);
  // The small form has no frame and a fixed size; Qt's idea of the frame
  // lags behind the switch from the options form.
  const QSize size = kSmallClient;
  const int x = std::clamp(placedAt_.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - size.width()));
  const int y = std::clamp(placedAt_.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - size.height()));
  if (QPoint(x, y) != placedAt_) placeAt({x, y});
}

void TfrmRecStop::placeAt(QPoint topLeft) {
  placedAt_ = topLeft;
  move(topLeft);
  updateIgnoredArea();
}

void TfrmRecStop::updateIgnoredArea() {
  if (!recording_ && !paused_) return;
  // Where the small form was placed, not pos(): after the switch to the
  // frameless form, Qt may take the window manager's frame-relative (0,0)
  // for the window's place.
  recorder_.setIgnoredArea(recording::ScreenArea{placedAt_.x(), placedAt_.y(), kSmallClient.width(),
                                                 kSmallClient.height()});
}

recording::RecorderOptions TfrmRecStop::options() const {
  recording::RecorderOptions o;
  o.content = radMouse_->isChecked() ? recording::Content::MouseOnly
              : radKey_->isChecked() ? recording::Content::KeysOnly
                                     : recording::Content::All;
  o.fixedInterval = radKotei_->isChecked();
  o.fixedSeconds = speKankaku_->value();
  o.doubleClickMs = QApplication::doubleClickInterval();
  const model::MacroSettings& macro = main_.document().settings;
  for (const model::Shortcut& key : {macro.playStopHotKey, macro.pauseHotKey}) {
    if (!key.none()) o.ignoredKeys.push_back({key.key, key.shift, key.ctrl, key.alt});
  }
  return o;
}

bool TfrmRecStop::startHooks() {
  const bool started = s_.hooks.start([this] {
    QMetaObject::invokeMethod(
        this, [this] { takeEvents(); }, Qt::QueuedConnection);
  });
  if (!started) {
    askOrTell(this, QMessageBox::Warning,
              text("ﾏｳｽ・ｷｰﾎﾞｰﾄﾞの操作を監視できません（X RECORD 拡張がありません）。"),
              QMessageBox::Ok);
  }
  return started;
}

void TfrmRecStop::endHooks() {
  // Everything that happened up to now is handled before the lines go in.
  s_.hooks.stop();
  takeEvents();
}

void TfrmRecStop::takeEvents() {
  for (const platform::HookEvent& e : s_.hooks.take()) recorder_.handle(e);
}

void TfrmRecStop::startRecording() {
  if (recording_) return;
  recording_ = true;
  paused_ = false;
  recorder_.begin(options(), s_.now());
  // The watch is running before the small form shows: whatever the user
  // does once it is there is recorded.
  const bool watching = startHooks();
  showSmallForm();
  updateIgnoredArea();
  if (!watching) {
    recording_ = false;
    recorder_.stop();
    hide();
    main_.setRecording(false);
    main_.show();
    return;
  }
  btnRecPause_->setIcon(picture(Picture::Pause));
  btnRecPause_->setToolTip(text("一時停止"));
  blinkOn_ = false;
  tmrBmp_->start();
}

void TfrmRecStop::pauseOrResume() {
  if (!recording_) return;
  if (!paused_) {
    endHooks();
    main_.insertRecordedLines(recorder_.stop(s_.now()));
    paused_ = true;
    btnRecPause_->setIcon(picture(Picture::Resume));
    btnRecPause_->setToolTip(text("再開"));
    tmrBmp_->stop();
    btnRecStop_->setIcon(picture(Picture::Record));
    return;
  }
  // Still paused when the watch cannot start again: the core stays stopped.
  if (!startHooks()) return;
  recorder_.resume(s_.now());
  updateIgnoredArea();
  paused_ = false;
  btnRecPause_->setIcon(picture(Picture::Pause));
  btnRecPause_->setToolTip(text("一時停止"));
  tmrBmp_->start();
}

void TfrmRecStop::stopRecording() {
  if (!recording_) return;
  tmrBmp_->stop();
  btnRecStop_->setIcon(picture(Picture::Record));
  settings_ = currentSettings();
  if (s_.registry) shell::writeRecordWindowSettings(*s_.registry, settings_);
  endHooks();
  const std::vector<std::string> lines = recorder_.stop(s_.now());
  recording_ = false;
  paused_ = false;
  recorder_.setIgnoredArea(std::nullopt);
  hide();
  main_.setRecording(false);
  main_.show();
  main_.insertRecordedLines(lines);
}

void TfrmRecStop::cancel() {
  if (recording_) return;
  hide();
  main_.setRecording(false);
  main_.show();
}

shell::RecordWindowSettings TfrmRecStop::currentSettings() const {
  shell::RecordWindowSettings s = settings_;
  s.interval = speKankaku_->value();
  s.autoInterval = radAuto_->isChecked();
  s.content = radMouse_->isChecked() ? 1 : radKey_->isChecked() ? 2 : 0;
  s.noShow = chkNoShow_->isChecked();
  if (recording_) {
    s.left = placedAt_.x();
    s.top = placedAt_.y();
  }
  return s;
}

void TfrmRecStop::mousePressEvent(QMouseEvent* event) {
  if (recording_ && event->button() == Qt::LeftButton) {
    dragOffset_ = event->globalPosition().toPoint() - placedAt_;
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TfrmRecStop::mouseMoveEvent(QMouseEvent* event) {
  if (recording_ && (event->buttons() & Qt::LeftButton)) {
    placeAt(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void TfrmRecStop::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  updateIgnoredArea();
}

void TfrmRecStop::closeEvent(QCloseEvent* event) {
  // The window manager's close: as Cancel before a recording, as Stop during one.
  if (recording_) {
    stopRecording();
  } else {
    cancel();
  }
  event->ignore();
}

}  // namespace quillon::ui
