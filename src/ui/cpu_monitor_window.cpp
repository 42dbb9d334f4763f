#include "ui/cpu_monitor_window.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "shell/window_placement.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {

TfrmCPU::TfrmCPU(player::CpuMonitor& monitor, CpuMonitorHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      monitor_(monitor),
      hooks_(std::move(hooks)) {
  setWindowClass(this, "TfrmCPU");
  setWindowTitle(text("CPUﾓﾆﾀｰ"));
  setFixedSize(108, 36);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(0, 0, 108, 36);
  auto* caption = new QLabel(text("CPU負荷率 :"), panel);
  caption->setGeometry(4, 3, 68, 14);
  value_ = new QLabel(QStringLiteral("100"), panel);
  value_->setObjectName(QStringLiteral("lblValue"));
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value_->setGeometry(72, 3, 20, 14);
  auto* percent = new QLabel(QStringLiteral("%"), panel);
  percent->setGeometry(93, 3, 12, 14);
  bar_ = new QProgressBar(panel);
  bar_->setRange(0, 100);
  bar_->setValue(100);
  bar_->setTextVisible(false);
  bar_->setGeometry(6, 19, 96, 12);

  // The sampling switch: never shown, pressed by the program.
  start_ = new QPushButton(text("開始(&S)"), this);
  start_->setObjectName(QStringLiteral("btnStart"));
  end_ = new QPushButton(text("終了(&X)"), this);
  end_->setObjectName(QStringLiteral("btnEnd"));
  start_->hide();
  end_->hide();
  connect(start_, &QPushButton::clicked, this, [this] { monitor_.samplingOn(); });
  connect(end_, &QPushButton::clicked, this, [this] { monitor_.samplingOff(); });

  menu_ = new QMenu(this);
  QAction* hideMain = menu_->addAction(text("親機を非表示(&B)"));
  QAction* showMain = menu_->addAction(text("親機を表示(&V)"));
  QAction* close = menu_->addAction(text("CPUﾓﾆﾀｰを閉じる(&X)"));
  connect(menu_, &QMenu::aboutToShow, this, [this, hideMain, showMain] {
    const bool visible = hooks_.mainWindowVisible && hooks_.mainWindowVisible();
    hideMain->setEnabled(visible);
    showMain->setEnabled(!visible);
  });
  connect(hideMain, &QAction::triggered, this, [this] {
    if (hooks_.hideMainWindow) hooks_.hideMainWindow();
  });
  connect(showMain, &QAction::triggered, this, [this] {
    if (hooks_.showMainWindow) hooks_.showMainWindow();
  });
  connect(close, &QAction::triggered, this, [this] {
    hideMonitor();
    const bool inTray = hooks_.trayIconVisible && hooks_.trayIconVisible();
    if (!inTray && hooks_.showMainWindow) hooks_.showMainWindow();
  });

  // A press anywhere drags the window.
  for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(caption),
                     static_cast<QWidget*>(value_), static_cast<QWidget*>(percent),
                     static_cast<QWidget*>(bar_)}) {
    w->installEventFilter(this);
  }
  installEventFilter(this);

  monitor_.setChanged([this] { refresh(); });
  monitor_.setError([this](const std::string& message) {
    if (hooks_.error) hooks_.error(message);
  });
  refresh();
}

TfrmCPU::~TfrmCPU() {
  monitor_.setChanged({});
  monitor_.setError({});
}

void TfrmCPU::refresh() {
  const bool on = monitor_.sampling();
  start_->setEnabled(!on);
  end_->setEnabled(on);
  value_->setText(QString::number(monitor_.load()));
  bar_->setValue(monitor_.load());
}

void TfrmCPU::showMonitor() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const platform::Point p = shell::keepInsideWorkArea(
        {x(), y(), width(), height()}, {area.left(), area.top(), area.width(), area.height()});
    move(p.x, p.y);
  }
  monitor_.setShown(true);
  show();
  if (start_->isEnabled()) start_->click();
  if (hooks_.shownChanged) hooks_.shownChanged(true);
}

void TfrmCPU::hideMonitor() {
  if (end_->isEnabled()) end_->click();
  monitor_.setShown(false);
  hide();
  if (hooks_.shownChanged) hooks_.shownChanged(false);
}

bool TfrmCPU::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (QWindow* handle = windowHandle()) handle->startSystemMove();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmCPU::contextMenuEvent(QContextMenuEvent* event) { menu_->exec(event->globalPos()); }

}  // namespace quillon::ui
