#pragma once
#include <chrono>
#include <string>

#include "model/macro_document.h"
#include "shell/global_settings.h"
#include "shell/interface_settings.h"
#include "shell/load_forces.h"

namespace quillon::shell {

// Where the program works. Native paths; folders end with "/".
struct StartupFolders {
  std::string programFolder;
  std::string dataRoot;
  std::string commonFolder;
  std::string logFolder;
  std::string imageFolder;    // default of DirData: data root + "Data/", else the program folder
  std::string settingsFile;   // common folder + "Stavo.ini"
  std::string interfaceFile;  // program folder + "Interface.ini"
  std::string templateFile;   // program folder + "Template.stv"
  std::string helpFile;       // program folder + "STAVO.chm"
};

// What the start-up sequence asks of the main window, in the order it asks.
// The window has built its widgets and the table of assignable commands
// before the sequence runs.
class StartupHost {
 public:
  virtual ~StartupHost() = default;

  // A warning box (CP932 text).
  virtual void warn(const std::string& message) = 0;
  // The folders are known: help file, log file name.
  virtual void useFolders(const StartupFolders& folders) = 0;
  // "Interface.ini": hide special-functions menu entries.
  virtual void applyInterface(const InterfaceSettings& settings) = 0;
  // Registry values, settings file values and the assigned shortcuts.
  virtual void applySettings(const GlobalSettings& settings) = 0;
  // Only when the tray launcher is on: menu on the icon's left button,
  // "Launch.txt" from the program folder, the hot key when enabled.
  virtual void startTrayLauncher(const UserSettings::TrayLauncher& launcher) = 0;
  // The saved toolbar layout (empty: none); toolbar menu checks follow.
  virtual void restoreToolbars(const std::string& layout) = 0;
  // Speed rate 100, paste method 1, empty message text, untitled.
  virtual void resetPerFileValues() = 0;
  // While on ("-e"), a loaded file's start-in-tray flag does not hide the
  // window.
  virtual void setStartOnly(bool on) = 0;
  // Forces the load paths apply from now until the program ends.
  virtual void setLoadForces(const LoadForces& forces) = 0;
  // The window's load path (caption, recent files, working folder); shows
  // nothing. False when the file could not be read or parsed; the document
  // is then untitled.
  virtual bool loadMacro(const std::string& path) = 0;
  // The template as an untitled document; shows nothing; false on failure.
  virtual bool loadTemplate(const std::string& path) = 0;
  virtual void setRepeatCount(int count) = 0;
  // List extents, modified flag and player flags cleared, visible rows.
  virtual void settleDocument() = 0;
  virtual const model::MacroDocument& document() = 0;
  // Hide the window and its taskbar entry; the tray icon shows the caption.
  virtual void hideInTray() = 0;
  // A one-shot timer that presses Play.
  virtual void armPlayAtLaunch(std::chrono::milliseconds delay) = 0;
};

}  // namespace quillon::shell
