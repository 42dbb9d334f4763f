#pragma once
#include <string>

#include "platform/system.h"

namespace quillon::platform {

// The folders the main program and the bootstrap tool share. Native paths,
// each ending with "/" (where Windows settings end folders with a backslash).
struct DataFolders {
  std::string toolFolder;  // folder of the running executable
  std::string dataRoot;    // common documents + "Tessalyquorden/", else the tool folder

  std::string commonFolder() const { return dataRoot + "Common/"; }
  std::string dataFolder() const { return dataRoot + "Data/"; }
  std::string logFolder() const { return dataRoot + "Log/"; }
  // The machine-wide settings file both programs read and write.
  std::string settingsFile() const { return commonFolder() + "Stavo.ini"; }
};

// The tool folder and the data root. The data root is created with its
// missing parents when it does not exist; when it cannot be (or the common
// documents folder is unknown) the tool folder stands in. The tool folder is
// empty when the executable's folder is unknown.
DataFolders resolveDataFolders(System& system);

// Creates the folder with its missing parents; true when it is a folder
// afterwards.
bool makeFolder(const std::string& folder);

// `folder` with exactly one "/" at its end.
std::string withTrailingSlash(std::string folder);

// The default folder for macros and the result file: the home folder +
// "quillon/" (the home from $HOME, else the user database).
std::string defaultQuillonFolder();

}  // namespace quillon::platform
