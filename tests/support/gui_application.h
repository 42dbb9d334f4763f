#pragma once
// The one QGuiApplication of a test program, made on first need: Qt's
// clipboard needs one, and several test files of a program may ask for it.
// Include before Xlib's headers: they define Bool, Status and None as macros.
#include <QCoreApplication>
#include <QGuiApplication>

namespace quillon::desktop_test {

inline void ensureGuiApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "desktop_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace quillon::desktop_test
