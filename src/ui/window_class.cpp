#include "ui/window_class.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include "platform/x11/x11_window_class.h"

namespace quillon::ui {

void setWindowClass(QWidget* window, const char* className) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!window || !x11 || !x11->display()) return;
  const WId id = window->winId();
  QByteArray instance = QCoreApplication::applicationName().toUtf8();
  if (instance.isEmpty()) instance = "stavo";
  platform::x11::setWindowClass(x11->display(), id, instance.constData(), className);
}

}  // namespace quillon::ui
