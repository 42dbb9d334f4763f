#pragma once
// The main window's Options command: the options dialog over the window's
// document and the global settings the shell host keeps; changed global
// values take effect at once in the window, the player and the run log.
#include <functional>
#include <string>

#include "player/player_assembly.h"
#include "player/run_log.h"
#include "shell/global_settings.h"
#include "ui/options_dialog.h"
#include "ui/window_shell_host.h"

namespace quillon::ui {

// The run log's settings as the settings file names them.
player::LogSettings logSettingsOf(const std::string& logFolder,
                                  const shell::MachineSettings& machine);

// What the dialog needs to apply the global values; `parts` may be null
// (no player yet). Messages and choosers are Qt's unless `prompts` has them.
// The confirmed per-file hot keys go to `hotKeysChanged` (may be empty).
OptionsServices optionsServices(
    WindowShellHost& host, player::PlayerAssembly* parts, OptionsPrompts prompts = {},
    std::function<void(const model::Shortcut&, const model::Shortcut&)> hotKeysChanged = {});

// Opens the dialog (the hook of MainWindowHooks::options).
void openOptions(
    MainWindow& window, WindowShellHost& host, player::PlayerAssembly* parts,
    std::function<void(const model::Shortcut&, const model::Shortcut&)> hotKeysChanged = {},
    std::function<void()> launcherEditor = {});

}  // namespace quillon::ui
