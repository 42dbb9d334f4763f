#pragma once
#include <string>
#include <vector>

#include "model/macro_save.h"
#include "platform/cp932.h"
#include "shell/close_query.h"
#include "shell/startup_host.h"

namespace quillon::shell::testing {

// A main window that loads macros from the simulated files and writes down
// every request, in order, as one line each.
class RecordingHost : public StartupHost, public CloseHost {
 public:
  explicit RecordingHost(platform::Files& files) : files_(&files) {}

  // StartupHost
  void warn(const std::string& message) override { log("warn " + cp932::toUtf8(message)); }
  void useFolders(const StartupFolders& f) override {
    folders = f;
    log("folders");
  }
  void applyInterface(const InterfaceSettings& s) override {
    interface = s;
    log("interface");
  }
  void applySettings(const GlobalSettings& s) override {
    applied = s;
    log("settings");
  }
  void startTrayLauncher(const UserSettings::TrayLauncher&) override { log("launcher"); }
  void restoreToolbars(const std::string& layout) override { log("toolbars " + layout); }
  void resetPerFileValues() override { log("reset"); }
  void setStartOnly(bool on) override {
    startOnly_ = on;
    log(on ? "startOnly on" : "startOnly off");
  }
  void setLoadForces(const LoadForces& f) override {
    forces_ = f;
    log(std::string("forces") + (f.playAtLaunch ? " play" : "") + (f.closeAtEnd ? " exit" : ""));
  }
  bool loadMacro(const std::string& path) override {
    log("load " + path + (startOnly_ ? " (start only)" : ""));
    return load(path, false);
  }
  bool loadTemplate(const std::string& path) override {
    log("template " + path);
    return load(path, true);
  }
  void setRepeatCount(int count) override {
    doc.repeatCount = std::to_string(count);
    log("repeat " + doc.repeatCount);
  }
  void settleDocument() override { log("settle"); }
  const model::MacroDocument& document() override { return doc; }
  void hideInTray() override { log("tray"); }
  void armPlayAtLaunch(std::chrono::milliseconds delay) override {
    log("play " + std::to_string(delay.count()));
  }

  // CloseHost
  void releaseSpreadsheets() override { log("spreadsheets"); }
  bool confirmDiscard() override {
    log("save question");
    return discardAnswer;
  }
  void closeMediaPlayer() override { log("media"); }
  GlobalSettings currentSettings() override {
    log("current settings");
    return applied;
  }
  bool browserOpen() override { return browserIsOpen; }
  bool askYesNo(const std::string& message) override {
    log("ask " + cp932::toUtf8(message));
    return yesNoAnswer;
  }
  bool askQuitBrowser(const std::string& message) override { return askYesNo(message); }
  void releaseBrowser(bool quit) override { log(quit ? "browser quit" : "browser release"); }

  std::vector<std::string> events;
  model::MacroDocument doc;
  StartupFolders folders;
  InterfaceSettings interface;
  GlobalSettings applied;
  bool discardAnswer = true;
  bool browserIsOpen = false;
  bool yesNoAnswer = false;

 private:
  void log(std::string event) { events.push_back(std::move(event)); }
  bool load(const std::string& path, bool untitled) {
    model::LoadOutcome outcome = model::loadMacroFile(*files_, path, doc.settings);
    forces_.applyTo(outcome.document.settings);
    doc = std::move(outcome.document);
    if (untitled) doc.path.clear();
    return outcome.loaded;
  }

  platform::Files* files_;
  bool startOnly_ = false;
  LoadForces forces_;
};

}  // namespace quillon::shell::testing
