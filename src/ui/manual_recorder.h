#pragma once
// The manual mouse recorder: the child window `TfrmKoki`, a 22 x 22 yellow
// marker whose top-left pixel is the point of the next mouse step, and the
// position window `TfrmZahyo` under it.
#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/input.h"

class QAction;
class QMenu;
class QTimer;

namespace quillon::ui {

class MainWindow;

inline constexpr char kMarkerWindowClass[] = "TfrmKoki";
inline constexpr char kMarkerPointWindowClass[] = "TfrmZahyo";

// The position window: the marker's point as "x,y".
class TfrmZahyo : public QLabel {
 public:
  TfrmZahyo();
};

class TfrmKoki : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    // Presses the left button where the pointer is ("子機ﾀﾞﾌﾞﾙｸﾘｯｸで実際にｸﾘｯｸ").
    platform::Input* input = nullptr;
    std::function<bool()> autoPush;
    // Whether the program sits in the notification area, and bringing it out.
    std::function<bool()> inTray;
    std::function<void()> leaveTray;
  };
  TfrmKoki(MainWindow& main, Services services);
  ~TfrmKoki() override;

  // The delay modes of the context menu.
  enum class Mode { Zero, One, Three, Five, Ten, Auto };
  void setMode(Mode mode);
  bool autoInterval() const { return auto_; }
  // The caption: the delay in whole seconds the next line gets.
  int caption() const { return caption_; }
  void setCaption(int seconds);
  // The settings' caption text and auto flag (section "Koki").
  void restore(const std::string& caption, bool autoInterval);

  // `popKoki`: at the pointer, its middle under it. `popIdo`: at (x, y).
  void showAtPointer();
  void showAt(int x, int y);
  void hideMarker();

  // The point a line gets: the window's top-left, negatives as 0.
  QPoint recordedPoint() const;
  // A mouse line of `kindTag` at the marker (the context menu's items).
  void addLine(std::string_view kindTag);
  // The double click (and "左ｸﾘｯｸ"): undoable, never edited, may click for real.
  void addLeftClick();
  // After any new line: in auto-interval mode the count starts again at 0.
  void lineAdded();
  // One tick of the auto interval timer.
  void autoTick();

  QMenu* menu() const { return popKoki_; }
  QAction* menuAction(const char* name) const;
  TfrmZahyo* pointWindow() const { return zahyo_; }
  void updatePointWindow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void buildMenu();
  void tickFixedMode();

  MainWindow& main_;
  Services s_;
  TfrmZahyo* zahyo_ = nullptr;
  QMenu* popKoki_ = nullptr;
  QTimer* tmrKoki_ = nullptr;
  QTimer* tmrXY_ = nullptr;
  int caption_ = 1;
  bool auto_ = false;
  bool yellow_ = true;
  QPoint dragOffset_;
  bool dragging_ = false;
};

}  // namespace quillon::ui
