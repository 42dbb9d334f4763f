#include "ui/tray_icon.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <cstdio>

#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/toolbar_icons.h"

namespace quillon::ui {
namespace {

QIcon stateIcon(player::TrayIcon icon) {
  // The busy states share the playing image; idle shows the resting one.
  return applicationIcon(icon != player::TrayIcon::Idle);
}

}  // namespace

TrayController::TrayController(MainWindow& window, TrayHooks hooks, QObject* parent)
    : QObject(parent), window_(window), hooks_(std::move(hooks)) {
  icon_ = new QSystemTrayIcon(stateIcon(player::TrayIcon::Idle), this);
  menu_ = new QMenu(&window_);
  menu_->setObjectName(QStringLiteral("PopupMenu1"));

  auto runAction = [this](const char* name) {
    if (QAction* a = window_.action(name); a && a->isEnabled()) a->trigger();
  };
  open_ = menu_->addAction(text("ﾌｧｲﾙを開く(&F)..."), this, [runAction] { runAction("btnOpen"); });
  recentMenu_ = menu_->addMenu(text("ﾌｧｲﾙを開き直す(&R)"));
  menu_->addSeparator();
  options_ = menu_->addAction(text("ｵﾌﾟｼｮﾝ設定(&O)..."), this,
                              [runAction] { runAction("btnOption"); });
  launcher_ = menu_->addAction(text("ﾄﾚｲﾗﾝﾁｬｰ設定(&T)..."), this, [this] {
    if (hooks_.launcherEditor) hooks_.launcherEditor();
  });
  menu_->addAction(text("ﾀｽｸﾄﾚｲから出す(&I)"), this, [this] { restore(); });
  menu_->addSeparator();
  play_ = menu_->addAction(text("再生(&P)"), this, [runAction] { runAction("btnStart"); });
  pause_ = menu_->addAction(text("一時停止(&A)"), this, [runAction] { runAction("btnPause"); });
  stop_ = menu_->addAction(text("停止(&S)"), this, [runAction] { runAction("btnStop"); });
  menu_->addSeparator();
  help_ = menu_->addAction(text("ﾍﾙﾌﾟ目次(&H)"), this, [this] {
    if (hooks_.help) hooks_.help();
  });
  menu_->addSeparator();
  menu_->addAction(text("閉じる(&X)"), this, [this] { window_.close(); });
  connect(menu_, &QMenu::aboutToShow, this, [this] { refreshMenu(); });
  icon_->setContextMenu(menu_);

  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger) leftClick();
  });
  if (QAction* tray = window_.action("btnTray")) tray->setCheckable(true);
  refreshMenu();
}

TrayController::~TrayController() { delete menu_; }

bool TrayController::hostAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayController::iconVisible() const { return icon_->isVisible(); }

void TrayController::refreshMenu() {
  auto enabled = [this](const char* name) {
    const QAction* a = window_.action(name);
    return a && a->isEnabled();
  };
  const bool playing = window_.action("btnStop") && enabled("btnStop");
  open_->setEnabled(!playing && enabled("btnOpen"));
  recentMenu_->setEnabled(!playing);
  recentMenu_->clear();
  if (hooks_.recentFiles) {
    for (const std::string& path : hooks_.recentFiles()) {
      const QString shown = QString::fromStdString(path);
      recentMenu_->addAction(shown, this, [this, path] {
        window_.documentCommands().openRecent(path);
      });
    }
  }
  options_->setEnabled(enabled("btnOption"));
  launcher_->setEnabled(hooks_.launcherEditor && hooks_.launcherOn && hooks_.launcherOn());
  play_->setEnabled(enabled("btnStart"));
  pause_->setEnabled(enabled("btnPause"));
  if (const QAction* pause = window_.action("btnPause")) pause_->setText(pause->text());
  stop_->setEnabled(enabled("btnStop"));
  help_->setEnabled(static_cast<bool>(hooks_.help));
}

void TrayController::hideToTray() { hide(true); }

void TrayController::hideAtLoad() { hide(false); }

void TrayController::hide(bool fromCommand) {
  if (!hostAvailable()) {
    // Nowhere to put the icon: the taskbar keeps the window reachable.
    std::fprintf(stderr, "Stavo: no notification area on this desktop; minimised instead\n");
    window_.showMinimized();
    return;
  }
  if (fromCommand) {
    if (QAction* tray = window_.action("btnTray")) tray->setChecked(true);
    if (hooks_.hideCompanions) hooks_.hideCompanions();
  }
  icon_->setToolTip(window_.windowTitle());
  icon_->show();
  window_.hide();
  inTray_ = true;
}

void TrayController::restore() {
  window_.showNormal();
  window_.raise();
  window_.activateWindow();
  icon_->hide();
  if (QAction* tray = window_.action("btnTray")) tray->setChecked(false);
  inTray_ = false;
}

void TrayController::setTip(const std::string& tip) { icon_->setToolTip(fromCp932(tip)); }

void TrayController::setIconState(player::TrayIcon icon) { icon_->setIcon(stateIcon(icon)); }

void TrayController::leftClick() {
  // A completed click ends what the launcher's hot key started.
  if (hooks_.clicked) hooks_.clicked();
  if (launcherMenu_) {
    launcherMenu_->popup(QCursor::pos());
    return;
  }
  if (QAction* start = window_.action("btnStart"); start && start->isEnabled()) {
    start->trigger();
  } else if (QAction* stop = window_.action("btnStop"); stop && stop->isEnabled()) {
    stop->trigger();
  }
}

}  // namespace quillon::ui
