#pragma once
class QWidget;

namespace quillon::ui {

// Gives a top-level window the class part of its WM_CLASS (such as
// "TfrmStav" or "TMessageForm"), so that steps and other instances find it by
// class. Creates the native window when it does not exist yet; does nothing
// off X11.
void setWindowClass(QWidget* window, const char* className);

}  // namespace quillon::ui
