#include "platform/data_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace quillon::platform {

namespace fs = std::filesystem;

std::string withTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder != "/") folder += '/';
  return folder;
}

bool makeFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

DataFolders resolveDataFolders(System& system) {
  DataFolders folders;
  const std::string program = system.programFolder();
  if (!program.empty()) folders.toolFolder = withTrailingSlash(program);
  folders.dataRoot = folders.toolFolder;
  // Without a common documents folder the root would land at "/Tessalyquorden/".
  const std::string common = system.specialFolder(SpecialFolder::CommonDocuments);
  if (common.empty()) return folders;
  const std::string root = withTrailingSlash(common) + "Tessalyquorden/";
  if (makeFolder(root)) folders.dataRoot = root;
  return folders;
}

std::string defaultQuillonFolder() {
  std::string home;
  if (const char* variable = std::getenv("HOME")) home = variable;
  if (home.empty()) {
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
      home = found->pw_dir;
    }
  }
  return withTrailingSlash(home) + "quillon/";
}

}  // namespace quillon::platform
