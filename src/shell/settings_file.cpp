#include "shell/settings_file.h"

#include "model/four_digit.h"
#include "platform/cp932.h"
#include "platform/data_folders.h"
#include "platform/native_path.h"

namespace quillon::shell {
namespace {

std::string folderOr(const platform::IniDocument& ini, std::string_view section,
                     std::string_view key, const std::string& fallback) {
  const auto value = ini.value(section, key);
  if (!value || value->empty()) return fallback;
  return platform::withTrailingSlash(platform::nativePath(*value));
}

}  // namespace

MachineSettings readMachineSettings(platform::Profile& profile, const std::string& settingsFile,
                                    const MachineSettings& defaults) {
  const auto loaded = profile.load(settingsFile);
  if (!loaded) return defaults;
  const platform::IniDocument& ini = *loaded.value;
  MachineSettings s;
  s.dirData = folderOr(ini, "Form", "DirData", defaults.dirData);
  s.dirStv = folderOr(ini, "Quillon", "DirStv", defaults.dirStv);
  s.dirQuillon = folderOr(ini, "Quillon", "DirQuillon", defaults.dirQuillon);
  const auto name = ini.value("Quillon", "FNameQuillon");
  s.fnameQuillon = name && !name->empty() ? platform::nativePath(*name) : defaults.fnameQuillon;
  s.dirLogPicture = folderOr(ini, "Quillon", "DirLogPicture", defaults.dirLogPicture);
  const auto timeoutVal = model::parseDecimal(ini.value("Quillon", "TimeoutVal").value_or(""));
  s.timeoutVal = timeoutVal ? *timeoutVal != 0 : defaults.timeoutVal;
  return s;
}

std::optional<platform::FileError> writeMachineSettings(platform::Profile& profile,
                                                        const std::string& settingsFile,
                                                        const std::string& programFolder,
                                                        const MachineSettings& settings) {
  auto loaded = profile.load(settingsFile);
  if (!loaded) return loaded.error;
  platform::IniDocument& ini = *loaded.value;
  // A path with no CP932 form keeps the stored value: a lossy copy would
  // name another folder.
  auto setPath = [&](std::string_view section, std::string_view key, const std::string& path) {
    if (auto cp932 = cp932::fromUtf8Strict(path)) ini.set(section, key, *cp932);
  };
  setPath("Form", "DirExe", programFolder);
  setPath("Form", "DirData", settings.dirData);
  setPath("Quillon", "DirStv", settings.dirStv);
  setPath("Quillon", "DirQuillon", settings.dirQuillon);
  setPath("Quillon", "FNameQuillon", settings.fnameQuillon);
  setPath("Quillon", "DirLogPicture", settings.dirLogPicture);
  ini.set("Quillon", "TimeoutVal", settings.timeoutVal ? "1" : "0");
  if (!ini.changed()) return std::nullopt;
  return profile.save(settingsFile, ini);
}

}  // namespace quillon::shell
