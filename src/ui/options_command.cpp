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

OptionsServices optionsServices(WindowShellHost& host, player::PlayerAssembly* parts,
                                OptionsPrompts prompts) {
  OptionsServices services;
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

void openOptions(MainWindow& window, WindowShellHost& host, player::PlayerAssembly* parts) {
  runOptionsDialog(window, host.settings(), optionsServices(host, parts));
}

}  // namespace quillon::ui
