#pragma once
// The toolbar and window icons, drawn rather than loaded, so the program
// needs no icon theme.
#include <QIcon>
#include <string_view>

namespace quillon::ui {

// By the name of the toolbar button ("btnNew", "btnStart", ...); a null icon
// for an unknown name.
QIcon toolbarIcon(std::string_view button);

// The application icon: on while playing or idle, off while held by a pause.
QIcon applicationIcon(bool on);

}  // namespace quillon::ui
