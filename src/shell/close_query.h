#pragma once
#include <string>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/windows.h"
#include "shell/global_settings.h"

namespace quillon::shell {

// What closing the main window asks of it, in the order it asks.
class CloseHost {
 public:
  virtual ~CloseHost() = default;
  // Closes the workbooks and spreadsheet instances that steps opened, saving
  // those marked for saving.
  virtual void releaseSpreadsheets() = 0;
  // The save question when the document is modified (Yes saves). False when
  // the program must stay open: Cancel, or a save that was cancelled or
  // failed.
  virtual bool confirmDiscard() = 0;
  virtual void closeMediaPlayer() = 0;
  // The settings as they stand now (window position and size included).
  virtual GlobalSettings currentSettings() = 0;
  // Whether the browser that URL steps opened is still open.
  virtual bool browserOpen() = 0;
  // A Yes/No question (CP932); true for Yes.
  virtual bool askYesNo(const std::string& message) = 0;
  // The browser question (CP932), Yes/No: true for Yes. Left unanswered it
  // answers No by itself after a while, so that an unattended run still ends.
  virtual bool askQuitBrowser(const std::string& message) = 0;
  // Quits the browser when `quit`, and lets it go in any case.
  virtual void releaseBrowser(bool quit) = 0;
};

struct CloseDeps {
  CloseHost& host;
  platform::Windows& windows;
  platform::Registry& registry;
  platform::Files& files;
  std::string settingsFile;   // "Stavo.ini"
  std::string programFolder;  // written as Form/DirExe
};

// The close query of the main window. Everything after the save question
// runs even when the answer keeps the program open.
class CloseQuery {
 public:
  explicit CloseQuery(CloseDeps deps) : d_(std::move(deps)) {}
  // True when the window may close.
  bool run();

 private:
  CloseDeps d_;
};

}  // namespace quillon::shell
