// Stavo: the recorder, editor and player in one window.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/data_folders.h"
#include "platform/posix/alsa_mixer.h"
#include "platform/posix/file_registry.h"
#include "platform/posix/posix_companions.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_processes.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/lazy_sound_player.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_speech.h"
#include "platform/qt/qt_timers.h"
#include "platform/webdriver/webdriver_browser.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_display_modes.h"
#include "platform/x11/x11_input_hooks.h"
#include "shell/close_query.h"
#include "shell/command_line.h"
#include "shell/instance_lock.h"
#include "shell/registry_settings.h"
#include "shell/single_instance.h"
#include "shell/startup_sequence.h"
#include "ui/auto_recorder.h"
#include "ui/desktop_wallpaper.h"
#include "ui/fonts.h"
#include "ui/item_editor_dialog.h"
#include "ui/main_window.h"
#include "ui/manual_recorder.h"
#include "ui/object_browser_dialog.h"
#include "ui/options_command.h"
#include "ui/picker_support.h"
#include "ui/qt_prompter.h"
#include "ui/qt_translations.h"
#include "ui/registry_recent_files.h"
#include "ui/window_player.h"
#include "ui/window_shell_host.h"
// Xlib's macros after every Qt header.
#include "platform/x11/x11_screen_marker.h"
#include "recognition/image_preview.h"

using namespace quillon;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Stavo"));
  QApplication::setFont(ui::windowFont());
  ui::installQtTranslations(app);

  std::unique_ptr<platform::X11Desktop> desktop = platform::X11Desktop::open();
  if (!desktop) {
    std::fprintf(stderr, "Stavo: cannot open the X display (or it lacks XTest and XKB)\n");
    return 1;
  }
  platform::PosixFiles files;
  platform::PosixSystem system;
  platform::QtClipboard clipboard;
  platform::QtTimers timers;
  platform::PosixProcesses processes;
  const platform::DataFolders folders = platform::resolveDataFolders(system);
  platform::FileRegistry registry(platform::FileRegistry::userHiveFileFor(system),
                                  platform::FileRegistry::machineHiveFileFor(folders.dataRoot),
                                  system);

  // With "Single" on, a later start brings the running window to the front.
  const shell::InstanceClaim claim =
      shell::claimInstance(shell::readUserSettings(registry).form.single,
                           shell::instanceLockFile(system), desktop->windows());
  if (!claim.runThisInstance) return 0;

  ui::RegistryRecentFiles recentFiles(registry);
  ui::MainWindow window({files, system, clipboard, nullptr, &recentFiles});
  ui::WindowShellHost host(window, registry);
  ui::MainWindowHooks hooks;
  ops::VariableTable variables;
  ops::Placeholders placeholders(system);
  ops::Substituter expander(variables, clipboard, placeholders);
  shell::StartupSequence startup({host, files, system, clipboard, registry, variables, &expander,
                                  platform::makeFolder, platform::defaultQuillonFolder()});
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  window.show();
  startup.run(folders, shell::parseCommandLine(arguments));

  const shell::GlobalSettings& settings = host.settings();
  const player::LogSettings log = ui::logSettingsOf(host.folders().logFolder, settings.machine);
  platform::makeFolder(log.logFolder);
  platform::X11DisplayModes displayModes;
  platform::AlsaMixer mixer;
  platform::LazySoundPlayer sound;
  platform::QtSpeech speech;
  ui::DesktopWallpaper wallpaper;
  platform::PosixCompanions companions(system.programFolder(), processes);
  // The browser's waits hold the player and let the window's events through.
  platform::WebDriverBrowser webBrowser({system.programFolder() + "/WebGuard",
                                         "chromedriver",
                                         "",
                                         std::chrono::milliseconds(60000),
                                         {},
                                         [] { QCoreApplication::processEvents(); }});
  ui::WindowPlayer parts(
      window,
      {files, system, clipboard, timers, desktop->input(), desktop->windows(), desktop->screen(),
       log, registry, &desktop->controls(),
       platform::SystemDevices{&displayModes, &mixer, &sound, &speech, &wallpaper, &companions},
       &processes, &webBrowser},
      &variables);
  player::PlayerOptions& options = parts.player().options();
  options.autoSaveBeforePlay = settings.user.form.autoSave;
  options.debugMode = settings.user.form.debug;
  options.leftHanded = settings.user.form.lefthand;
  parts.parts().setCipherKey(settings.user.cipher.key);
  parts.parts().setKeepOperaTable(settings.user.form.btnOpera);
  if (const auto delay = host.playAtLaunch()) parts.player().armStartAtLaunch(*delay);
  hooks.options = [&] { ui::openOptions(window, host, &parts.parts()); };
  const auto objectBrowser = [&](QWidget* parent, const std::string& parameter) {
    ui::TfrmMenuID browser(
        {desktop->windows(), desktop->controls(), [&parts] { return parts.parts().cipherKey(); },
         [&parts](const std::string& p) { return parts.parts().runAdvancedStepNow(p); }},
        parameter, parent);
    return browser.run();
  };
  platform::X11ScreenMarker screenMarker(platform::x11::X11Connection::open());
  ui::QtPrompter prompter(&window);
  recognition::ImagePreview preview({parts.parts().images(), prompter, screenMarker});
  const auto folderOf = [&system](platform::SpecialFolder folder) {
    return cp932::fromUtf8(system.specialFolder(folder));
  };
  const ui::PickerServices pickers{
      desktop->windows(),
      desktop->screen(),
      &desktop->controls(),
      &displayModes,
      [&host] { return cp932::fromUtf8(host.settings().machine.dirData); },
      {folderOf(platform::SpecialFolder::AppData),
       folderOf(platform::SpecialFolder::CommonDocuments)},
      [&preview](const std::string& p) { preview.testStep(p); },
      [&preview](const std::string& p) { preview.testCondition(p); },
      "Quillon Tessaly"};
  hooks.editStep = [&window, &registry, &host, &parts, objectBrowser,
                    &pickers](const ui::StepEditRequest& request) {
    ui::TfrmEdit editor(request, &registry, &window);
    editor.setObjectBrowser(objectBrowser);
    editor.setPickers(pickers);
    editor.setFormServices({[&parts] { return parts.parts().cipherKey(); },
                            [&host](const std::string& dialogName) {
                              return host.interfaceSettings().hidesChangeUser(dialogName);
                            },
                            {},
                            {}});
    return editor.run();
  };
  // The recorders.
  ui::TfrmKoki marker(window,
                      {&desktop->input(), [&host] { return host.settings().user.form.autoPush; },
                       [&window] { return window.isMinimized(); },
                       [&window] {
                         window.showNormal();
                         window.raise();
                       }});
  marker.restore(host.settings().user.recorder.caption, host.settings().user.recorder.autoInterval);
  host.setMarkerSettings([&marker] {
    shell::UserSettings::Recorder r;
    r.caption = std::to_string(marker.caption());
    r.autoInterval = marker.autoInterval();
    return r;
  });
  platform::X11InputHooks inputHooks;
  ui::TfrmRecStop recordWindow(window, {inputHooks, &registry, platform::steadyMilliseconds,
                                        [&marker] { marker.hideMarker(); }});
  hooks.autoRecorder = [&recordWindow] { recordWindow.open(); };
  hooks.manualMouseRecorder = [&marker] { marker.showAtPointer(); };
  hooks.moveMarker = [&marker](int x, int y) { marker.showAt(x, y); };
  hooks.hideManualRecorder = [&marker] { marker.hideMarker(); };
  hooks.stepLineAdded = [&marker] { marker.lineAdded(); };
  window.setHooks(std::move(hooks));

  shell::CloseQuery closeQuery({host, desktop->windows(), registry, files,
                                host.folders().settingsFile, host.folders().programFolder});
  window.setCloseQuery([&closeQuery] { return closeQuery.run(); });
  host.setSpreadsheetRelease([&parts] { parts.parts().releaseSpreadsheets(); });
  host.setBrowser(&webBrowser);
  const int status = QApplication::exec();
  host.setBrowser(nullptr);
  window.setCloseQuery({});
  host.setSpreadsheetRelease({});
  return status;
}
