#pragma once
// The CPU monitor `TfrmCPU`: a small borderless window with the load of
// processor 0, refreshed once a second while sampling is on.
#include <QWidget>
#include <functional>

#include "player/cpu_monitor.h"

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace quillon::ui {

// What the monitor's menu does to the main window.
struct CpuMonitorHooks {
  std::function<bool()> mainWindowVisible;
  std::function<void()> hideMainWindow;
  // Shows the main window; out of the tray when the icon is there.
  std::function<void()> showMainWindow;
  std::function<bool()> trayIconVisible;
  // Show and hide (the toolbar button and menu entry follow).
  std::function<void(bool shown)> shownChanged;
  // A sampling tick failed.
  std::function<void(const std::string& message)> error;
};

class TfrmCPU : public QWidget {
  Q_OBJECT

 public:
  TfrmCPU(player::CpuMonitor& monitor, CpuMonitorHooks hooks, QWidget* parent = nullptr);
  ~TfrmCPU() override;

  // Inside the work area, shown, sampling on.
  void showMonitor();
  // Sampling off, hidden.
  void hideMonitor();

  QLabel* valueLabel() const { return value_; }
  QProgressBar* bar() const { return bar_; }
  QPushButton* startButton() const { return start_; }
  QPushButton* endButton() const { return end_; }
  QMenu* contextMenu() const { return menu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void refresh();

  player::CpuMonitor& monitor_;
  CpuMonitorHooks hooks_;
  QLabel* value_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* end_ = nullptr;
  QMenu* menu_ = nullptr;
};

}  // namespace quillon::ui
