#include "ui/window_class.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include "platform/x11/x11_window_class.h"
#include "platform/x11/x11_withdrawal.h"

namespace quillon::ui {

_XDisplay* x11Display() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

void setWindowFlagsWhileHidden(QWidget* window, Qt::WindowFlags flags) {
  if (window->isVisible() && window->testAttribute(Qt::WA_WState_Created)) {
    const WId id = window->winId();
    window->hide();
    platform::x11::waitUntilReleased(x11Display(), id, kWindowManagerMs);
  }
  window->setWindowFlags(flags);
}

void setWindowClass(QWidget* window, const char* className) {
  _XDisplay* display = x11Display();
  if (!window || !display) return;
  const WId id = window->winId();
  QByteArray instance = QCoreApplication::applicationName().toUtf8();
  if (instance.isEmpty()) instance = "stavo";
  platform::x11::setWindowClass(display, id, instance.constData(), className);
}

}  // namespace quillon::ui
