#pragma once
#include <QtCore/qnamespace.h>

class QWidget;

namespace quillon::ui {

// Gives a top-level window the class part of its WM_CLASS (such as
// "TfrmStav" or "TMessageForm"), so that steps and other instances find it by
// class. Creates the native window when it does not exist yet; does nothing
// off X11.
void setWindowClass(QWidget* window, const char* className);

// Changes a top level's window flags. A shown one is hidden first and the
// window manager given the time to let it go: showing it again before that
// lets the window manager's late release unmap it for good.
void setWindowFlagsWhileHidden(QWidget* window, Qt::WindowFlags flags);

}  // namespace quillon::ui
