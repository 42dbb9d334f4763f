#pragma once
#include <optional>

#include "platform/registry.h"
#include "shell/global_settings.h"

namespace quillon::shell {

// The program's key under the current user; each settings section is a subkey.
inline constexpr std::string_view kSettingsKey = "Software\\Quillon Tessaly";

// Every value of the settings table; a missing or malformed value gives its
// default. Values are read as strings ("1"/"0" for booleans); a DWORD is
// taken as its number.
UserSettings readUserSettings(platform::Registry& registry);

// What the close query writes to the registry, in its order: the main
// window, btnOpera, His1 and His2, the CPU monitor position, AutoPush, Backup,
// the recorder's Caption and Auto, Wav, Single, ReadFile, ReadFileName, Debug,
// AutoSave, TuneTray, Lefthand, the tray launcher values and the copies of
// the settings file's DirStv, DirQuillon and FNameQuillon. Every value is
// attempted; the first failure is returned.
std::optional<platform::RegistryError> writeUserSettings(platform::Registry& registry,
                                                         const GlobalSettings& settings);

// The item editor's place (frmEdit Left and Top), read when it opens and
// written when it closes.
UserSettings::ItemEditor readItemEditorPlace(platform::Registry& registry);
std::optional<platform::RegistryError> writeItemEditorPlace(platform::Registry& registry, int left,
                                                            int top);

// The auto recorder's control window (section frmRStop).
struct RecordWindowSettings {
  int interval = 0;          // speKankaku, seconds
  bool autoInterval = true;  // radAuto; radKotei is its opposite
  int content = 0;           // 0 radAll, 1 radMouse, 2 radKey
  int nextHint = 0;          // PointStrNo
  bool noShow = false;       // chkNoShow
  std::optional<int> left, top;
};
RecordWindowSettings readRecordWindowSettings(platform::Registry& registry);
std::optional<platform::RegistryError> writeRecordWindowSettings(
    platform::Registry& registry, const RecordWindowSettings& settings);

// ShortCutKey/mnu[0] ... mnu[64], each as its shortcut text.
std::optional<platform::RegistryError> writeShortcutKeys(platform::Registry& registry,
                                                         const UserSettings& settings);

}  // namespace quillon::shell
