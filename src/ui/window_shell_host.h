#pragma once
// What the start-up sequence and the close query ask of the main window.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "platform/browser.h"
#include "platform/registry.h"
#include "shell/close_query.h"
#include "shell/startup_host.h"
#include "ui/main_window.h"

namespace quillon::ui {

class WindowShellHost : public shell::StartupHost, public shell::CloseHost {
 public:
  WindowShellHost(MainWindow& window, platform::Registry& registry)
      : window_(window), registry_(registry) {}

  // What start-up found, for the player and the close query.
  const shell::StartupFolders& folders() const { return folders_; }
  const shell::GlobalSettings& settings() const { return settings_; }
  const shell::InterfaceSettings& interfaceSettings() const { return interface_; }
  // Set when start-up asked to play once the program is up.
  std::optional<std::chrono::milliseconds> playAtLaunch() const { return playAtLaunch_; }

  // The manual recorder's caption and auto flag, written when the program
  // closes; none: as start-up read them.
  void setMarkerSettings(std::function<shell::UserSettings::Recorder()> current) {
    markerSettings_ = std::move(current);
  }
  // The CPU monitor's place (frmCPU Left, Top), written when the program
  // closes; none: as start-up read it.
  void setCpuMonitorPlace(std::function<shell::UserSettings::CpuMonitor()> current) {
    cpuMonitorPlace_ = std::move(current);
  }

  // The options dialog's global values: kept for the close query, and on at
  // once where the window uses them.
  void applyOptions(const shell::GlobalSettings& settings);

  // StartupHost.
  void warn(const std::string& message) override;
  void useFolders(const shell::StartupFolders& folders) override;
  void applyInterface(const shell::InterfaceSettings& settings) override;
  void applySettings(const shell::GlobalSettings& settings) override;
  void startTrayLauncher(const shell::UserSettings::TrayLauncher&) override {}
  void restoreToolbars(const std::string& layout) override;
  void resetPerFileValues() override;
  void setStartOnly(bool on) override { startOnly_ = on; }
  void setLoadForces(const shell::LoadForces& forces) override;
  bool loadMacro(const std::string& path) override;
  bool loadTemplate(const std::string& path) override;
  void setRepeatCount(int count) override;
  void settleDocument() override;
  const model::MacroDocument& document() override { return window_.document(); }
  void hideInTray() override;
  void armPlayAtLaunch(std::chrono::milliseconds delay) override { playAtLaunch_ = delay; }

  // The assignable commands' shortcuts as they are now, written at close;
  // none: as start-up read them.
  void setShortcutKeys(
      std::function<std::array<std::string, shell::kAssignableCommands>()> current) {
    shortcutKeys_ = std::move(current);
  }

  // The launcher editor's OK: the hot key kept for the close.
  void setLauncherHotKey(const std::string& text, bool enabled) {
    settings_.user.trayLauncher.popupHotkey = text;
    settings_.user.trayLauncher.popupEnabled = enabled;
  }

  // What puts the window in the tray at load and at start-up; none: minimise.
  void setTrayHide(std::function<void()> hide) { trayHide_ = std::move(hide); }

  // What releases the spreadsheet workbooks that steps opened (the player's).
  void setSpreadsheetRelease(std::function<void()> release) {
    releaseSpreadsheets_ = std::move(release);
  }

  // The browser of the web steps, which the close query asks about.
  void setBrowser(platform::Browser* browser) { browser_ = browser; }
  // How long the browser question waits for an answer.
  void setBrowserQuestionTime(std::chrono::milliseconds limit) { browserQuestionTime_ = limit; }

  // CloseHost. The media player is not opened by this program yet, so there
  // is nothing of its to release.
  void releaseSpreadsheets() override {
    if (releaseSpreadsheets_) releaseSpreadsheets_();
  }
  bool confirmDiscard() override;
  void closeMediaPlayer() override {}
  shell::GlobalSettings currentSettings() override;
  bool browserOpen() override { return browser_ && browser_->live(); }
  bool askYesNo(const std::string& message) override;
  bool askQuitBrowser(const std::string& message) override;
  // No leaves the browser to run until this program ends, which ends it.
  void releaseBrowser(bool quit) override {
    if (browser_ && quit) browser_->quit();
  }

 private:
  MainWindow& window_;
  platform::Registry& registry_;
  shell::StartupFolders folders_;
  shell::GlobalSettings settings_;
  shell::InterfaceSettings interface_;
  shell::LoadForces forces_;
  bool startOnly_ = false;
  std::optional<std::chrono::milliseconds> playAtLaunch_;
  std::function<void()> releaseSpreadsheets_;
  platform::Browser* browser_ = nullptr;
  std::chrono::milliseconds browserQuestionTime_{60000};
  std::function<void()> trayHide_;
  std::function<std::array<std::string, shell::kAssignableCommands>()> shortcutKeys_;
  std::function<shell::UserSettings::Recorder()> markerSettings_;
  std::function<shell::UserSettings::CpuMonitor()> cpuMonitorPlace_;
};

}  // namespace quillon::ui
