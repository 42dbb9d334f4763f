#pragma once
#include <array>
#include <optional>
#include <string>

#include "ops/text_cipher.h"

namespace quillon::shell {

// Menu commands that take a user-assigned shortcut.
inline constexpr int kAssignableCommands = 65;

// Per-user settings, kept as strings under "Software\Quillon Tessaly" (one
// subkey per section). The initialisers are the defaults that missing or
// malformed values give. Native paths are UTF-8; other texts CP932.
struct UserSettings {
  struct Form {
    std::optional<int> left, top;  // main window; nullopt: centred on the screen
    int width = 391;
    int height = 302;
    // Stored names are kept as stored. btnOpera: the hidden toolbar toggle
    // that refreshes the control table at every start of play.
    bool btnOpera = true;
    bool autoPush = false;     // a double-click on the manual recorder's marker also clicks
    bool backup = false;       // keep a ".bak" when saving
    bool wav = false;          // sound when a step is added
    bool single = false;       // only one running instance
    bool readFile = false;     // load readFileName when started without arguments
    std::string readFileName;  // native path
    bool debug = false;        // follow the running line in the lists while playing
    int his1 = 3;              // entries of the File menu's recent-files list, 0-10
    int his2 = 3;              // entries of the notification-area menu's list, 0-10
    bool autoSave = false;     // save before every start of play
    bool tuneTray = false;     // always start hidden in the notification area
    bool lefthand = false;     // play with the left and right buttons swapped
  } form;

  struct TrayLauncher {
    bool on = false;
    std::string popupHotkey;  // shortcut text
    bool popupEnabled = false;
  } trayLauncher;

  // Shortcut text of each assignable command; empty: none.
  std::array<std::string, kAssignableCommands> shortcutKeys;

  struct CpuMonitor {
    int left = 0, top = 0;
  } cpuMonitor;

  struct Recorder {
    std::string caption = "1";  // the manual recorder marker's caption
    bool autoInterval = false;
  } recorder;

  struct ItemEditor {
    std::optional<int> left, top;  // nullopt: centred
  } itemEditor;

  // The key text of the encrypted texts in steps and of stored passwords
  // ("Cipher\Key", 1-56 bytes). A setting, so that a site can use a key of
  // its own; texts encrypted under one key do not decrypt under another.
  struct Cipher {
    std::string key = std::string(ops::kDefaultCipherKey);
  } cipher;
};

// Machine-wide settings in "Stavo.ini" in the common folder. Folders are
// native paths ending with "/".
struct MachineSettings {
  std::string dirData;                        // image folder for recognition captures
  std::string dirStv;                         // initial folder of the open and save dialogs
  std::string dirQuillon;                     // folder of the result file
  std::string fnameQuillon = "qnresult.csv";  // name of the result file
  std::string dirLogPicture;                  // screenshots taken on a time-out
  bool timeoutVal = false;                    // a time-out writes its value instead of "timeout"
};

struct GlobalSettings {
  UserSettings user;
  MachineSettings machine;
};

// Defaults of the settings file: `imageFolder` for DirData, `logFolder` for
// DirLogPicture, the home folder + "quillon/" for DirStv and DirQuillon.
MachineSettings defaultMachineSettings(const std::string& imageFolder, const std::string& logFolder,
                                       const std::string& quillonFolder);

}  // namespace quillon::shell
