#pragma once
// X-level chores of the program's top-level windows.
#include <QtCore/qnamespace.h>

class QWidget;
struct _XDisplay;

namespace quillon::ui {

// The program's X display; nullptr off X11.
_XDisplay* x11Display();

// How long a busy window manager is given to take a window off the screen or
// put it back; the usual case takes a few ms.
constexpr int kWindowManagerMs = 1000;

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
