// Stavo: the recorder, editor and player in one window.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSocketNotifier>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/data_folders.h"
#include "platform/native_path.h"
#include "platform/posix/alsa_mixer.h"
#include "platform/posix/file_registry.h"
#include "platform/posix/gsettings_keybindings.h"
#include "platform/posix/nmcli_dial_up.h"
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
#include "shell/launcher_file.h"
#include "shell/main_hot_keys.h"
#include "shell/registry_settings.h"
#include "shell/single_instance.h"
#include "shell/startup_sequence.h"
#include "ui/auto_recorder.h"
#include "ui/cpu_monitor_window.h"
#include "ui/desktop_wallpaper.h"
#include "ui/fonts.h"
#include "ui/item_editor_dialog.h"
#include "ui/main_window.h"
#include "ui/manual_recorder.h"
#include "ui/message_boxes.h"
#include "ui/object_browser_dialog.h"
#include "ui/options_command.h"
#include "ui/picker_support.h"
#include "ui/qt_prompter.h"
#include "ui/qt_translations.h"
#include "ui/registry_recent_files.h"
#include "ui/shortcut_dialog.h"
#include "ui/shortcut_keys_dialog.h"
#include "ui/tray_icon.h"
#include "ui/tray_launcher.h"
#include "ui/window_player.h"
#include "ui/window_shell_host.h"
// Xlib's macros after every Qt header.
#include "platform/x11/x11_hot_keys.h"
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
  ui::TrayHooks trayHooks;
  trayHooks.recentFiles = [&window] { return window.recentFiles().first(10); };
  ui::TrayController tray(window, std::move(trayHooks));
  host.setTrayHide([&tray] { tray.hideAtLoad(); });
  hooks.toTray = [&tray] { tray.hideToTray(); };
  hooks.trayTipChanged = [&tray](const std::string& tip) { tray.setTip(tip); };
  hooks.trayIconChanged = [&tray](player::TrayIcon icon) { tray.setIconState(icon); };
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
  platform::NmcliOptions nmcli;
  nmcli.pump = [] { QCoreApplication::processEvents(); };
  nmcli.listReuse = std::chrono::milliseconds(1000);
  platform::NmcliDialUp dialUp(processes, nmcli);
  ui::WindowPlayer parts(
      window,
      {files, system, clipboard, timers, desktop->input(), desktop->windows(), desktop->screen(),
       log, registry, &desktop->controls(),
       platform::SystemDevices{&displayModes, &mixer, &sound, &speech, &wallpaper, &companions},
       &processes, &webBrowser, &dialUp},
      &variables);
  player::PlayerOptions& options = parts.player().options();
  options.autoSaveBeforePlay = settings.user.form.autoSave;
  options.debugMode = settings.user.form.debug;
  options.leftHanded = settings.user.form.lefthand;
  parts.parts().setCipherKey(settings.user.cipher.key);
  parts.parts().setKeepOperaTable(settings.user.form.btnOpera);
  if (const auto delay = host.playAtLaunch()) parts.player().armStartAtLaunch(*delay);
  // The tray launcher: its menu, and what slot 2 remembers.
  QMenu popTrayLaunch;
  popTrayLaunch.setObjectName(QStringLiteral("popTrayLaunch"));
  popTrayLaunch.addAction(QString::fromUtf8("現在開いているﾌｧｲﾙの再生・停止"));
  bool openedByHotKey = false;
  std::optional<platform::WindowId> rememberedWindow;
  const std::string launchFile =
      (std::filesystem::path(host.folders().programFolder) / "Launch.txt").string();
  const auto readLauncherFile = [&launchFile]() -> std::optional<std::string> {
    std::ifstream in(launchFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const auto launch = [&](const std::string& cp932Path) {
    if (openedByHotKey && rememberedWindow &&
        desktop->windows().activeWindow() != rememberedWindow) {
      desktop->windows().activate(*rememberedWindow);
    }
    QThread::msleep(static_cast<unsigned long>(window.document().settings.stepInterval) * 10);
    openedByHotKey = false;
    const std::string path = platform::nativePath(cp932Path);
    if (cp932Path.empty() || !std::filesystem::is_regular_file(path)) return;
    window.documentCommands().openRecent(path);
    if (QAction* start = window.action("btnStart"); start && start->isEnabled()) start->trigger();
  };
  const auto buildLauncher = [&] {
    if (const auto bytes = readLauncherFile()) {
      ui::fillLauncherMenu(&popTrayLaunch, shell::parseLauncherFile(*bytes), launch);
    }
  };

  // The system-wide hot keys, on an X connection of their own.
  std::unique_ptr<platform::x11::X11HotKeys> grabs = platform::x11::X11HotKeys::open();
  std::unique_ptr<shell::MainHotKeys> hotKeys;
  if (grabs) {
    auto* notifier = new QSocketNotifier(grabs->fd(), QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, [&grabs] { grabs->dispatch(); });
    // Events read during a registration's round trip wait in Xlib's queue.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [&grabs] { grabs->dispatch(); });
    shell::HotKeyActions actions;
    actions.pauseToggle = [&parts] { parts.player().pauseHotKey(); };
    actions.playStop = [&window, &parts] {
      if (QAction* start = window.action("btnStart"); start && start->isEnabled()) {
        start->trigger();
      } else if (QAction* stop = window.action("btnStop"); stop && stop->isEnabled()) {
        parts.player().startStopHotKey();  // also clears the link flag
      }
    };
    actions.launcherMenu = [&] {
      openedByHotKey = true;
      rememberedWindow = desktop->windows().activeWindow();
      window.activateWindow();
      popTrayLaunch.popup(QCursor::pos());
    };
    actions.refused = [](int slot, const std::string& key) {
      std::fprintf(stderr, "Stavo: hot key %s (slot %d) is held by another program\n", key.c_str(),
                   slot);
    };
    hotKeys = std::make_unique<shell::MainHotKeys>(*grabs, std::move(actions));
  }
  const auto playKeysChanged = [&hotKeys](const model::Shortcut& playStop,
                                          const model::Shortcut& pause) {
    if (hotKeys) hotKeys->registerPlayKeys(playStop, pause);
  };
  hooks.hotKeysChanged = playKeysChanged;
  const shell::UserSettings::TrayLauncher& launcherSettings = host.settings().user.trayLauncher;
  if (launcherSettings.on) {
    tray.attachLauncher(&popTrayLaunch);
    buildLauncher();
  }
  if (hotKeys && launcherSettings.popupEnabled) {
    hotKeys->registerLauncherKey(true, launcherSettings.popupHotkey);
  }
  tray.hooks().clicked = [&openedByHotKey] { openedByHotKey = false; };
  tray.hooks().launcherOn = [&host] { return host.settings().user.trayLauncher.on; };
  tray.hooks().launcherEditor = [&] {
    ui::LauncherSettings current;
    if (const auto bytes = readLauncherFile()) current.entries = shell::parseLauncherFile(*bytes);
    current.popupHotkey = host.settings().user.trayLauncher.popupHotkey;
    current.popupEnabled = host.settings().user.trayLauncher.popupEnabled;
    ui::TfrmTreeView editor(current, &window);
    if (editor.exec() != QDialog::Accepted) return;
    const ui::LauncherSettings chosen = editor.settings();
    host.setLauncherHotKey(chosen.popupHotkey, chosen.popupEnabled);
    if (hotKeys) hotKeys->registerLauncherKey(chosen.popupEnabled, chosen.popupHotkey);
    std::ofstream(launchFile, std::ios::binary | std::ios::trunc)
        << shell::writeLauncherFile(chosen.entries);
    buildLauncher();
  };
  hooks.startStopHotKeyEnabled = [&hotKeys](bool on) {
    if (hotKeys) hotKeys->setPlayStopEnabled(on);
  };
  ui::CpuMonitorHooks cpuHooks;
  cpuHooks.mainWindowVisible = [&window] { return window.isVisible(); };
  cpuHooks.hideMainWindow = [&window] { window.hide(); };
  cpuHooks.showMainWindow = [&window, &tray] {
    window.show();
    window.raise();
    if (tray.iconVisible()) tray.restore();
  };
  cpuHooks.trayIconVisible = [&tray] { return tray.iconVisible(); };
  cpuHooks.shownChanged = [&window](bool shown) { window.setCpuMonitorShown(shown); };
  // A failing tick repeats every second: one box at a time, not a pile.
  cpuHooks.error = [&window, boxOpen = false](const std::string& message) mutable {
    if (boxOpen) return;
    boxOpen = true;
    ui::askOrTell(&window, QMessageBox::Critical, QString::fromStdString(message), QMessageBox::Ok);
    boxOpen = false;
  };
  ui::TfrmCPU cpuWindow(parts.player().cpuMonitor(), cpuHooks);
  // Where the user left it last time; showing keeps it inside the work area.
  cpuWindow.move(settings.user.cpuMonitor.left, settings.user.cpuMonitor.top);
  host.setCpuMonitorPlace([&cpuWindow] {
    return shell::UserSettings::CpuMonitor{cpuWindow.x(), cpuWindow.y()};
  });
  hooks.cpuMonitor = [&cpuWindow] { cpuWindow.showMonitor(); };
  ui::applyShortcutKeys(window, settings.user.shortcutKeys);
  host.setShortcutKeys([&window] { return ui::shortcutKeysOf(window); });
  hooks.shortcutKeys = [&window] {
    ui::TfrmSCutKey dialog(window, &window);
    dialog.exec();
  };
  platform::GsettingsKeybindings keybindings;
  hooks.createShortcut = [&window, &system, &keybindings] {
    const model::MacroDocument& document = window.document();
    if (document.path.empty() || document.modified) {
      ui::askOrTell(&window, QMessageBox::Warning,
                    QString::fromUtf8("現在開いてるﾌｧｲﾙの変更が保存されていません。\n"
                                      "変更を保存してからやり直して下さい。\n"),
                    QMessageBox::Ok);
      return;
    }
    ui::ShortcutServices services;
    services.macroPath = document.path;
    services.program = (std::filesystem::path(system.programFolder()) / "Stavo").string();
    services.desktop = system.specialFolder(platform::SpecialFolder::Desktop);
    services.dataHome = system.specialFolder(platform::SpecialFolder::CommonDocuments);
    services.configHome = system.specialFolder(platform::SpecialFolder::AppData);
    services.keybindings = &keybindings;
    services.changeSettingsAndSave = [&window] {
      model::MacroSettings& file = window.document().settings;
      file.playAtLaunch = true;
      file.closeAtEnd = true;
      file.startInTray = true;
      window.document().modified = true;
      return window.save();
    };
    // Play stays off while the dialog is open.
    window.setOptionsOpen(true);
    ui::TfrmScut dialog(std::move(services), &window);
    dialog.exec();
    window.setOptionsOpen(false);
  };
  hooks.options = [&] {
    ui::openOptions(window, host, &parts.parts(), playKeysChanged, tray.hooks().launcherEditor);
  };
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
  tray.hooks().hideCompanions = [&marker] { marker.hideMarker(); };
  hooks.stepLineAdded = [&marker] { marker.lineAdded(); };
  window.setHooks(std::move(hooks));

  shell::CloseQuery closeQuery({host, desktop->windows(), registry, files,
                                host.folders().settingsFile, host.folders().programFolder});
  window.setCloseQuery([&closeQuery] { return closeQuery.run(); });
  host.setSpreadsheetRelease([&parts] { parts.parts().releaseSpreadsheets(); });
  host.setBrowser(&webBrowser);
  // A scheduler may want the browser question at close to give up sooner.
  if (const char* ms = std::getenv("QUILLON_BROWSER_QUESTION_MS")) {
    if (const int limit = std::atoi(ms); limit > 0)
      host.setBrowserQuestionTime(std::chrono::milliseconds(limit));
  }
  const int status = QApplication::exec();
  host.setBrowser(nullptr);
  parts.parts().hangUpDialled();
  hotKeys.reset();
  window.setCloseQuery({});
  host.setSpreadsheetRelease({});
  return status;
}
