#include "ui/region_grabber.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "recognition/image_search_form.h"
#include "ui/picker_support.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

constexpr int kFreezeDelayMs = 50;
constexpr int kGiveUpMs = 60000;

}  // namespace

TfrmToumei::TfrmToumei(platform::Screen& screen, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      screen_(screen) {
  setObjectName(QStringLiteral("TfrmToumei"));
  // Above the dialog that called it, which keeps every other window from
  // the user while it waits.
  setWindowModality(Qt::ApplicationModal);
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("lblCaption"));
  caption_->setStyleSheet(
      QStringLiteral("QLabel { background: #ffff00; color: black; padding: 2px; }"));
  caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  giveUp_ = new QTimer(this);
  giveUp_->setSingleShot(true);
  giveUp_->setInterval(kGiveUpMs);
  connect(giveUp_, &QTimer::timeout, this, [this] { finish(std::nullopt); });
}

TfrmToumei::~TfrmToumei() = default;

std::optional<QRect> TfrmToumei::run() {
  pause(kFreezeDelayMs);
  if (auto shot = screen_.captureScreen()) picture_ = toQImage(*shot);
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRect area = primary ? primary->geometry() : QRect(0, 0, 640, 480);
  setGeometry(area);
  updateCaption(QCursor::pos() - area.topLeft());
  setWindowClass(this, "TfrmToumei");
  show();
  raise();
  activateWindow();
  grabKeyboard();
  giveUp_->start();
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
  releaseKeyboard();
  hide();
  return result_;
}

QImage TfrmToumei::grabbed() const {
  if (!result_ || result_->width() <= 0 || result_->height() <= 0) return {};
  return picture_.copy(*result_);
}

QPoint TfrmToumei::toPicture(const QPoint& p) const {
  // The picture has the screen's device pixels; the widget logical ones.
  if (width() <= 0 || height() <= 0 || picture_.isNull()) return p;
  return {p.x() * picture_.width() / width(), p.y() * picture_.height() / height()};
}

void TfrmToumei::updateCaption(const QPoint& at) {
  const QPoint p = toPicture(at);
  std::optional<std::pair<int, int>> start;
  if (start_) {
    const QPoint s = toPicture(*start_);
    start = std::pair{s.x(), s.y()};
  }
  caption_->setText(fromCp932(recognition::grabberCaption(start, p.x(), p.y())));
  caption_->adjustSize();
  caption_->move((width() - caption_->width()) / 2, 0);
}

void TfrmToumei::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.isNull()) {
    painter.fillRect(rect(), Qt::gray);
  } else {
    painter.drawImage(rect(), picture_);
  }
  if (start_) {
    QPen pen(Qt::blue, 1, Qt::DashDotDotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(*start_, current_).normalized());
  }
}

void TfrmToumei::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  start_ = event->position().toPoint();
  current_ = *start_;
  updateCaption(current_);
  update();
}

void TfrmToumei::mouseMoveEvent(QMouseEvent* event) {
  current_ = event->position().toPoint();
  updateCaption(current_);
  if (start_) update();
}

void TfrmToumei::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !start_) return;
  const QPoint a = toPicture(*start_);
  const QPoint b = toPicture(event->position().toPoint());
  const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
  start_.reset();
  finish(r);
}

void TfrmToumei::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    finish(std::nullopt);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfrmToumei::finish(std::optional<QRect> result) {
  result_ = result;
  giveUp_->stop();
  if (loop_) loop_->quit();
}

}  // namespace quillon::ui
