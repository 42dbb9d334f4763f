#pragma once
#include <functional>
#include <string>
#include <variant>

#include "model/field_expander.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "shell/command_line.h"
#include "shell/startup_host.h"

namespace quillon::shell {

struct StartupDeps {
  StartupHost& host;
  platform::Files& files;
  platform::System& system;
  platform::Clipboard& clipboard;
  platform::Registry& registry;
  ops::VariableTable& variables;
  // Expands the fields of a variables file; nullptr: taken raw.
  model::FieldExpander* expander = nullptr;
  // Creates a folder with its missing parents; true when it is a folder
  // afterwards. Empty: platform::makeFolder.
  std::function<bool(const std::string&)> makeFolder;
  // Default of DirStv and DirQuillon. Empty: platform::defaultQuillonFolder().
  std::string quillonFolder;
};

// The main window's creation steps from the folders on: folders, interface
// file, settings, tray launcher, toolbars, the document named by the command
// line (or the start-up file or the template), tray hiding, play at launch
// and the environment variables.
class StartupSequence {
 public:
  static constexpr std::chrono::milliseconds kPlayAtLaunchDelay{100};

  explicit StartupSequence(StartupDeps deps);

  // `folders` as resolved for this machine (platform::resolveDataFolders).
  void run(const platform::DataFolders& folders,
           const std::variant<CommandLine, CommandLineError>& commandLine);

  // What the run found, for the close query and the window.
  const StartupFolders& folders() const { return folders_; }
  const GlobalSettings& settings() const { return settings_; }

 private:
  void resolveFolders(const platform::DataFolders& folders);
  void readSettings();
  void openDocument(const CommandLine& line);
  void openDefault();
  void openJob(const std::string& jobFile);
  void defineVariables(const std::string& variablesFile);
  // Loads a file named on the command line; a missing file is passed over
  // in silence. False when nothing was loaded.
  bool openFile(const std::string& path);

  StartupDeps d_;
  StartupFolders folders_;
  GlobalSettings settings_;
  bool loadFailed_ = false;
};

}  // namespace quillon::shell
