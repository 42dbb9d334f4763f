#include "ui/manual_recorder.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "platform/cp932.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

constexpr int kSide = 22;
const QColor kYellow(255, 255, 0);

struct MouseItem {
  const char* name;
  const char* caption;
  const char* tag;  // UTF-8; CP932 when used
  int submenu;      // 0: top level; 1 drag & drop; 2 Shift; 3 Ctrl; 4 middle
};
constexpr std::array<MouseItem, 21> kMouseItems{{
    {"mnuLeftClick", "左ｸﾘｯｸ(&L)", "左ｸﾘｯｸ", 0},   {"mnuRightClick", "右ｸﾘｯｸ(&R)", "右ｸﾘｯｸ", 0},
    {"mnuDoubleClick", "Ｗｸﾘｯｸ(&W)", "Ｗｸﾘｯｸ", 0}, {"mnuRWClick", "右Ｗｸﾘｯｸ(&I)", "RWｸﾘｯｸ", 0},
    {"mnuNon", "ﾉﾝｸﾘｯｸ(&N)", "ﾉﾝｸﾘｯｸ", 0},         {"mnuDrug", "ﾄﾞﾗｯｸﾞ(&G)", "ﾄﾞﾗｯｸﾞ", 1},
    {"mnuDrop", "ﾄﾞﾛｯﾌﾟ(&P)", "ﾄﾞﾛｯﾌﾟ", 1},        {"mnuRDrag", "右Drag(&D)", "右Drag", 1},
    {"mnuRDrop", "右Drop(&J)", "右Drop", 1},       {"mnuS", "S+ｸﾘｯｸ(&I)", "S+ｸﾘｯｸ", 2},
    {"mnuI", "S+Drag(&J)", "S+Drag", 2},           {"mnuJ", "S+Drop(&Q)", "S+Drop", 2},
    {"mnuU", "S+ﾉﾝｸﾘ(&U)", "S+ﾉﾝｸﾘ", 2},           {"mnuC", "C+ｸﾘｯｸ(&I)", "C+ｸﾘｯｸ", 3},
    {"mnuK", "C+Drag(&J)", "C+Drag", 3},           {"mnuL", "C+Drop(&Q)", "C+Drop", 3},
    {"mnuU2", "C+ﾉﾝｸﾘ(&U)", "C+ﾉﾝｸﾘ", 3},          {"mnuMidClick", "中ｸﾘｯｸ(&C)", "中ｸﾘｯｸ", 4},
    {"mnuMWClick", "中Ｗｸﾘｯｸ(&W)", "MWｸﾘｯｸ", 4},   {"mnuMDrag", "中Drag(&G)", "中Drag", 4},
    {"mnuMDrop", "中Drop(&P)", "中Drop", 4},
}};

struct ModeItem {
  const char* name;
  const char* caption;
  TfrmKoki::Mode mode;
  int seconds;
};
constexpr std::array<ModeItem, 6> kModes{{
    {"mnu0", "間隔を0秒に固定(&Z)", TfrmKoki::Mode::Zero, 0},
    {"mnu3", "間隔を1秒に固定(&O)", TfrmKoki::Mode::One, 1},
    {"mnu5", "間隔を3秒に固定(&T)", TfrmKoki::Mode::Three, 3},
    {"mnu10", "間隔を5秒に固定(&F)", TfrmKoki::Mode::Five, 5},
    {"mnu11", "間隔を10秒に固定(&E)", TfrmKoki::Mode::Ten, 10},
    {"mnuAuto", "自動間隔ﾀｲﾏｰ使用(&A)", TfrmKoki::Mode::Auto, 0},
}};

void pause(int ms) {
  QTimer wait;
  wait.setSingleShot(true);
  QEventLoop loop;
  QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
  wait.start(ms);
  loop.exec();
}

}  // namespace

TfrmZahyo::TfrmZahyo()
    : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("frmZahyo"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(255, 255, 225));
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setFrameShape(QFrame::Box);
  setMargin(1);
  setText(QStringLiteral("0,0"));
  adjustSize();
  setWindowClass(this, kMarkerPointWindowClass);
}

TfrmKoki::TfrmKoki(MainWindow& main, Services services)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      main_(main),
      s_(std::move(services)) {
  setObjectName(QStringLiteral("frmKoki"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kSide, kSide);
  zahyo_ = new TfrmZahyo;
  tmrKoki_ = new QTimer(this);
  tmrKoki_->setInterval(500);
  connect(tmrKoki_, &QTimer::timeout, this, [this] { autoTick(); });
  tmrXY_ = new QTimer(this);
  tmrXY_->setInterval(100);
  connect(tmrXY_, &QTimer::timeout, this, [this] { updatePointWindow(); });
  buildMenu();
  setMode(Mode::One);
  setWindowClass(this, kMarkerWindowClass);
}

TfrmKoki::~TfrmKoki() {
  delete zahyo_;
}

void TfrmKoki::buildMenu() {
  popKoki_ = new QMenu(this);
  popKoki_->setObjectName(QStringLiteral("popKoki"));
  std::array<QMenu*, 5> menus{popKoki_, nullptr, nullptr, nullptr, nullptr};
  auto item = [](QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(text(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  auto* zahyo = item(popKoki_, "mnuZahyo", "選択行の座標を変換(&Y)");
  connect(zahyo, &QAction::triggered, this, [this] {
    const QPoint p = recordedPoint();
    main_.setSelectedPoints(p.x(), p.y());
  });
  popKoki_->addSeparator();
  for (const MouseItem& m : kMouseItems) {
    if (m.submenu != 0 && !menus[static_cast<std::size_t>(m.submenu)]) {
      static constexpr std::array<const char*, 5> kSubmenus{
          nullptr, "ﾄﾞﾗｯｸﾞ&&ﾄﾞﾛｯﾌﾟ(&D)...", "Shiftを押しながら(&S)...", "Ctrlを押しながら(&C)...",
          "中ﾎﾞﾀﾝ(&M)..."};
      menus[static_cast<std::size_t>(m.submenu)] =
          popKoki_->addMenu(text(kSubmenus[static_cast<std::size_t>(m.submenu)]));
    }
    QAction* a = item(menus[static_cast<std::size_t>(m.submenu)], m.name, m.caption);
    const std::string tag = cp932::sj(m.tag);
    if (std::string_view(m.name) == "mnuLeftClick") {
      connect(a, &QAction::triggered, this, [this] { addLeftClick(); });
    } else {
      connect(a, &QAction::triggered, this, [this, tag] { addLine(tag); });
    }
  }
  const std::string back = cp932::sj("戻ｸﾘｯｸ"), forward = cp932::sj("進ｸﾘｯｸ");
  connect(item(popKoki_, "mnuBack", "戻るｸﾘｯｸ"), &QAction::triggered, this,
          [this, back] { addLine(back); });
  connect(item(popKoki_, "mnuNext", "進むｸﾘｯｸ"), &QAction::triggered, this,
          [this, forward] { addLine(forward); });
  popKoki_->addSeparator();
  auto* modes = new QActionGroup(this);
  modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const ModeItem& m : kModes) {
    QAction* a = item(popKoki_, m.name, m.caption);
    a->setCheckable(true);
    modes->addAction(a);
    const Mode mode = m.mode;
    connect(a, &QAction::triggered, this, [this, mode] { setMode(mode); });
  }
  popKoki_->addSeparator();
  connect(item(popKoki_, "mnuOyaHide", "親機を非表示(&B)"), &QAction::triggered, this,
          [this] { main_.hide(); });
  connect(item(popKoki_, "mnuOyaShow", "親機を表示(&V)"), &QAction::triggered, this, [this] {
    if (s_.inTray && s_.inTray() && s_.leaveTray) s_.leaveTray();
    main_.show();
    main_.raise();
  });
  connect(item(popKoki_, "mnuKokiHide", "子機を閉じる(&X)"), &QAction::triggered, this, [this] {
    hideMarker();
    if (!(s_.inTray && s_.inTray())) main_.show();
  });
  connect(popKoki_, &QMenu::aboutToShow, this, [this] {
    const QAction* cut = main_.action("btnCut");
    menuAction("mnuZahyo")->setEnabled(cut && cut->isEnabled());
    menuAction("mnuOyaHide")->setEnabled(main_.isVisible());
    menuAction("mnuOyaShow")->setEnabled(!main_.isVisible());
  });
}

QAction* TfrmKoki::menuAction(const char* name) const {
  return popKoki_->findChild<QAction*>(QString::fromLatin1(name));
}

void TfrmKoki::setMode(Mode mode) {
  for (const ModeItem& m : kModes) menuAction(m.name)->setChecked(m.mode == mode);
  auto_ = mode == Mode::Auto;
  yellow_ = true;
  if (auto_) {
    setCaption(0);
    tmrKoki_->start();
    return;
  }
  tmrKoki_->stop();
  for (const ModeItem& m : kModes) {
    if (m.mode == mode) setCaption(m.seconds);
  }
}

void TfrmKoki::tickFixedMode() {
  // Ticks the fixed item whose value the caption holds; none for another value.
  for (const ModeItem& m : kModes) {
    if (m.mode != Mode::Auto) menuAction(m.name)->setChecked(m.seconds == caption_);
  }
}

void TfrmKoki::setCaption(int seconds) {
  caption_ = std::clamp(seconds, 0, 99);
  update();
}

void TfrmKoki::restore(const std::string& caption, bool autoInterval) {
  bool ok = false;
  const int value = QString::fromStdString(caption).trimmed().toInt(&ok);
  setCaption(ok ? value : 1);
  auto_ = autoInterval;
}

void TfrmKoki::autoTick() {
  yellow_ = !yellow_;
  if (yellow_) setCaption(caption_ + 1 > 99 ? 0 : caption_ + 1);
  update();
}

void TfrmKoki::showAtPointer() {
  const QPoint at = QCursor::pos() - QPoint(kSide / 2, kSide / 2);
  showAt(at.x(), at.y());
}

void TfrmKoki::showAt(int x, int y) {
  move(x, y);
  if (auto_) setCaption(0);
  show();
  raise();
  setWindowClass(this, kMarkerWindowClass);
  updatePointWindow();
  zahyo_->show();
  zahyo_->raise();
}

void TfrmKoki::hideMarker() {
  hide();
  zahyo_->hide();
}

QPoint TfrmKoki::recordedPoint() const {
  return {std::max(0, x()), std::max(0, y())};
}

void TfrmKoki::updatePointWindow() {
  const QPoint p = recordedPoint();
  zahyo_->setText(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
  zahyo_->adjustSize();
  zahyo_->move(x() - (zahyo_->width() - width()) / 2, y() + 24);
}

void TfrmKoki::lineAdded() {
  if (auto_) {
    setCaption(0);
    yellow_ = true;
    tmrKoki_->start();
  }
}

void TfrmKoki::addLine(std::string_view kindTag) {
  const QPoint p = recordedPoint();
  MainWindow::NewLineOptions o;
  o.delay = caption_;
  o.x = p.x();
  o.y = p.y();
  if (main_.addStepLine(kindTag, o)) lineAdded();
}

void TfrmKoki::addLeftClick() {
  const QPoint p = recordedPoint();
  MainWindow::NewLineOptions o;
  o.delay = caption_;
  o.x = p.x();
  o.y = p.y();
  o.undoable = true;
  o.neverEdit = true;
  if (!main_.addStepLine(cp932::sj("左ｸﾘｯｸ"), o)) return;
  lineAdded();
  if (s_.autoPush && s_.autoPush() && s_.input) {
    // The click goes to the window under the marker.
    hide();
    pause(100);
    s_.input->buttonDown(platform::MouseButton::Left);
    s_.input->buttonUp(platform::MouseButton::Left);
    pause(100);
    show();
  }
}

void TfrmKoki::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), yellow_ ? kYellow : palette().color(QPalette::Button));
  p.setPen(Qt::black);
  QFont f = font();
  f.setPixelSize(11);
  p.setFont(f);
  p.drawText(rect(), Qt::AlignCenter, QString::number(caption_));
  p.fillRect(QRect(0, 0, 2, 2), Qt::red);
}

void TfrmKoki::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - pos();
  }
  QWidget::mousePressEvent(event);
}

void TfrmKoki::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
    updatePointWindow();
    return;
  }
  dragging_ = false;
  QWidget::mouseMoveEvent(event);
}

void TfrmKoki::mouseDoubleClickEvent(QMouseEvent* event) {
  dragging_ = false;
  if (event->button() == Qt::LeftButton) addLeftClick();
}

void TfrmKoki::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 120 && caption_ < 99) setCaption(caption_ + 1);
  if (delta == -120 && caption_ > 0) setCaption(caption_ - 1);
  if (!auto_) tickFixedMode();
  event->accept();
}

void TfrmKoki::contextMenuEvent(QContextMenuEvent* event) {
  popKoki_->popup(event->globalPos());
}

void TfrmKoki::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  tmrXY_->start();
  if (auto_) {
    for (const ModeItem& m : kModes) menuAction(m.name)->setChecked(m.mode == Mode::Auto);
    setCaption(0);
    yellow_ = true;
    tmrKoki_->start();
  } else {
    menuAction("mnuAuto")->setChecked(false);
    tickFixedMode();
  }
}

void TfrmKoki::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  tmrXY_->stop();
}

}  // namespace quillon::ui
