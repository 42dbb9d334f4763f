#include "ui/window_class.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
// Xlib after Qt: it defines None, Bool and Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillon::ui {

void setWindowClass(QWidget* window, const char* className) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!window || !x11 || !x11->display()) return;
  const WId id = window->winId();
  QByteArray instance = QCoreApplication::applicationName().toUtf8();
  if (instance.isEmpty()) instance = "stavo";
  QByteArray klass(className);
  XClassHint hint{instance.data(), klass.data()};
  XSetClassHint(x11->display(), static_cast<Window>(id), &hint);
  XFlush(x11->display());
}

}  // namespace quillon::ui
