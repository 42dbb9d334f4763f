#pragma once
// The main window's player: the core's assembly given the window as its view
// and document host, the Qt prompts and the window's own id.
#include <QMetaObject>

#include "player/player_assembly.h"
#include "ui/main_window.h"
#include "ui/qt_prompter.h"

namespace quillon::ui {

class WindowPlayer {
 public:
  // Gives the window its player; the window must outlive this.
  // `variables`: the program's table when start-up filled one already.
  WindowPlayer(MainWindow& window, player::PlayerBackends backends,
               ops::VariableTable* variables = nullptr);
  ~WindowPlayer();
  WindowPlayer(const WindowPlayer&) = delete;
  WindowPlayer& operator=(const WindowPlayer&) = delete;

  player::Player& player() { return parts_.player(); }
  player::PlayerAssembly& parts() { return parts_; }

 private:
  MainWindow& window_;
  QtPrompter prompter_;
  player::PlayerAssembly parts_;
  QMetaObject::Connection pathWatch_;
};

}  // namespace quillon::ui
