#pragma once
// The region grabber `TfrmToumei`: a frozen picture of the whole screen over
// everything, on which the user drags a rectangle. Esc, or a minute without
// a rectangle, gives up.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <optional>

#include "platform/screen.h"

class QEventLoop;
class QLabel;
class QTimer;

namespace quillon::ui {

class TfrmToumei : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmToumei(platform::Screen& screen, QWidget* parent = nullptr);
  ~TfrmToumei() override;

  // Shows the grabber until a rectangle is dragged or it is given up; the
  // rectangle in the picture's pixels (normalised), or nullopt.
  std::optional<QRect> run();
  // The screen as it was frozen.
  const QImage& picture() const { return picture_; }
  // What was dragged out of it; empty when nothing was.
  QImage grabbed() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void finish(std::optional<QRect> result);
  QPoint toPicture(const QPoint& widgetPoint) const;
  void updateCaption(const QPoint& at);

  platform::Screen& screen_;
  QImage picture_;
  QLabel* caption_ = nullptr;
  QTimer* giveUp_ = nullptr;
  QEventLoop* loop_ = nullptr;
  std::optional<QPoint> start_;  // widget coordinates
  QPoint current_;
  std::optional<QRect> result_;
};

}  // namespace quillon::ui
