#include "ui/window_class.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include "platform/x11/x11_window_class.h"
#include "platform/x11/x11_withdrawal.h"

namespace quillon::ui {
namespace {

QNativeInterface::QX11Application* x11() {
  return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

// Long enough for a busy window manager; the usual case takes a few ms.
constexpr int kWindowManagerMs = 1000;

}  // namespace

void setWindowFlagsWhileHidden(QWidget* window, Qt::WindowFlags flags) {
  if (window->isVisible() && window->testAttribute(Qt::WA_WState_Created)) {
    const WId id = window->winId();
    window->hide();
    if (auto* x = x11(); x && x->display()) {
      platform::x11::waitUntilReleased(x->display(), id, kWindowManagerMs);
    }
  }
  window->setWindowFlags(flags);
}

void setWindowClass(QWidget* window, const char* className) {
  auto* x11 = ::quillon::ui::x11();
  if (!window || !x11 || !x11->display()) return;
  const WId id = window->winId();
  QByteArray instance = QCoreApplication::applicationName().toUtf8();
  if (instance.isEmpty()) instance = "stavo";
  platform::x11::setWindowClass(x11->display(), id, instance.constData(), className);
}

}  // namespace quillon::ui
