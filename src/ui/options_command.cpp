#include "ui/options_command.h"

#include "platform/data_folders.h"

namespace quillon::ui {

player::LogSettings logSettingsOf(const std::string& logFolder,
                                  const shell::MachineSettings& machine) {
  player::LogSettings log;
  log.logFolder = logFolder;
  log.resultFolder = machine.dirQuillon;
  log.resultFileName = machine.fnameQuillon;
  log.pictureFolder = machine.dirLogPicture;
  log.timeoutValue = machine.timeoutVal ? 1 : 0;
  return log;
}

OptionsServices optionsServices(
    WindowShellHost& host, player::PlayerAssembly* parts, OptionsPrompts prompts,
    std::function<void(const model::Shortcut&, const model::Shortcut&)> hotKeysChanged) {
  OptionsServices services;
  services.hotKeysChanged = std::move(hotKeysChanged);
  services.makeFolder = platform::makeFolder;
  services.prompts = std::move(prompts);
  services.globalApplied = [&host, parts](const shell::GlobalSettings& settings) {
    host.applyOptions(settings);
    if (!parts) return;
    player::PlayerOptions& options = parts->player().options();
    options.autoSaveBeforePlay = settings.user.form.autoSave;
    options.leftHanded = settings.user.form.lefthand;
    parts->log().setOutputs(logSettingsOf(host.folders().logFolder, settings.machine));
  };
  return services;
}

void openOptions(
    MainWindow& window, WindowShellHost& host, player::PlayerAssembly* parts,
    std::function<void(const model::Shortcut&, const model::Shortcut&)> hotKeysChanged,
    std::function<void()> launcherEditor) {
  OptionsServices services = optionsServices(host, parts, {}, std::move(hotKeysChanged));
  services.launcherEditor = std::move(launcherEditor);
  runOptionsDialog(window, host.settings(), std::move(services));
}

}  // namespace quillon::ui
