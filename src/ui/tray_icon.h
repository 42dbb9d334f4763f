#pragma once
// The notification-area icon `TrayIcon1`: hiding the main window to the
// tray, restoring it, and the icon's menu `PopupMenu1`. Without a tray host
// (no system tray on the desktop) the window is minimised instead.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "player/player_view.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace quillon::ui {

class MainWindow;

struct TrayHooks {
  // Windows that go with the main window to the tray (the manual recorder
  // and its position window).
  std::function<void()> hideCompanions;
  // "ﾄﾚｲﾗﾝﾁｬｰ設定(&T)...": the launcher editor; enabled while `launcherOn`.
  std::function<void()> launcherEditor;
  std::function<bool()> launcherOn;
  // Help contents; none: the entry stays off.
  std::function<void()> help;
  // The recent files the "ﾌｧｲﾙを開き直す(&R)" submenu lists.
  std::function<std::vector<std::string>()> recentFiles;
  // A click on the icon.
  std::function<void()> clicked;
};

class TrayController : public QObject {
  Q_OBJECT

 public:
  TrayController(MainWindow& window, TrayHooks hooks, QObject* parent = nullptr);
  ~TrayController() override;

  // Whether the desktop has a notification area to put the icon in.
  static bool hostAvailable();

  // "ﾀｽｸﾄﾚｲに入れる": `mnuTray` checked, the recorder windows hidden too.
  void hideToTray();
  // At load and at start-up: neither the check mark nor the other windows.
  void hideAtLoad();
  // "ﾀｽｸﾄﾚｲから出す(&I)".
  void restore();
  bool inTray() const { return inTray_; }
  bool iconVisible() const;

  void setTip(const std::string& tip);
  void setIconState(player::TrayIcon icon);

  // The left button on the icon: the launcher menu when one is attached,
  // otherwise Play when Play is enabled, else Stop.
  void leftClick();
  void attachLauncher(QMenu* menu) { launcherMenu_ = menu; }

  TrayHooks& hooks() { return hooks_; }
  QMenu* menu() const { return menu_; }
  QSystemTrayIcon* icon() const { return icon_; }

 private:
  void hide(bool fromCommand);
  void refreshMenu();

  MainWindow& window_;
  TrayHooks hooks_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QAction* open_ = nullptr;
  QAction* options_ = nullptr;
  QAction* launcher_ = nullptr;
  QAction* play_ = nullptr;
  QAction* pause_ = nullptr;
  QAction* stop_ = nullptr;
  QAction* help_ = nullptr;
  QMenu* launcherMenu_ = nullptr;
  bool inTray_ = false;
};

}  // namespace quillon::ui
