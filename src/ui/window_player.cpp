#include "ui/window_player.h"

namespace quillon::ui {

WindowPlayer::WindowPlayer(MainWindow& window, player::PlayerBackends backends,
                           ops::VariableTable* variables)
    : window_(window),
      prompter_(&window),
      parts_(backends,
             player::PlayerHost{window, window, prompter_,
                                static_cast<platform::WindowId>(window.winId())},
             variables) {
  window_.setPlayer(&parts_.player());
  pathWatch_ = QObject::connect(&window_, &MainWindow::documentPathChanged, &window_,
                                [this] { parts_.setMacroPath(window_.document().path); });
}

WindowPlayer::~WindowPlayer() {
  QObject::disconnect(pathWatch_);
  window_.setPlayer(nullptr);
}

}  // namespace quillon::ui
