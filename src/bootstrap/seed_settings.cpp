#include "bootstrap/seed_settings.h"

#include <string>

#include "bootstrap/bootstrap_errors.h"
#include "platform/cp932.h"
#include "platform/data_folders.h"
#include "platform/profile.h"

namespace quillon::bootstrap {
namespace {

// Folders are native (UTF-8) paths; the settings file holds CP932. A path
// without a CP932 form would be stored as a different, wrong path.
std::string settingsText(const std::string& nativeFolder) {
  auto text = cp932::fromUtf8Strict(nativeFolder);
  if (!text) throw FolderError("the folder " + nativeFolder + " cannot be written in CP932");
  return *text;
}

}  // namespace

void seedSettings(platform::System& system, platform::Files& files) {
  const platform::DataFolders folders = platform::resolveDataFolders(system);
  if (folders.toolFolder.empty()) throw FolderError("the folder of this program is unknown");
  // Missing subfolders are not reported here: the main program reports the
  // common folder itself, and the settings write below fails without it.
  for (const auto& folder : {folders.commonFolder(), folders.dataFolder(), folders.logFolder()}) {
    platform::makeFolder(folder);
  }

  platform::Profile profile(files);
  const std::string file = folders.settingsFile();
  auto loaded = profile.load(file);
  // A settings file that exists but cannot be read is not replaced by one
  // holding only these keys.
  if (!loaded) throw SettingsFileError(loaded.error.reason);
  platform::IniDocument& settings = *loaded.value;

  const auto valueOr = [&](const char* section, const char* key, const std::string& fallback) {
    return settings.value(section, key).value_or(fallback);
  };
  const std::string quillonFolder = settingsText(platform::defaultQuillonFolder());
  const std::string dirData = valueOr("Form", "DirData", settingsText(folders.dataFolder()));
  const std::string dirStv = valueOr("Quillon", "DirStv", quillonFolder);
  const std::string dirQuillon = valueOr("Quillon", "DirQuillon", quillonFolder);
  const std::string resultName = valueOr("Quillon", "FNameQuillon", "qnresult.csv");

  const auto set = [&](const char* section, const char* key, const std::string& value) {
    if (!settings.set(section, key, value)) {
      throw SettingsFileError("the value of " + std::string(key) + " cannot be written to " + file);
    }
  };
  set("Form", "DirExe", settingsText(folders.toolFolder));
  set("Form", "DirData", dirData);
  set("Quillon", "DirStv", dirStv);
  set("Quillon", "DirQuillon", dirQuillon);
  set("Quillon", "FNameQuillon", resultName);
  if (!settings.changed()) return;
  if (auto error = profile.save(file, settings)) {
    throw SettingsFileError("cannot write " + file + ": " + error->reason);
  }
}

}  // namespace quillon::bootstrap
