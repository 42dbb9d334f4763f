#pragma once
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/profile.h"
#include "shell/global_settings.h"

namespace quillon::shell {

// Reads "Stavo.ini": Form/DirData, Quillon/DirStv, DirQuillon, FNameQuillon,
// DirLogPicture and TimeoutVal. A missing, empty or malformed value, or a
// file that cannot be read, gives the value of `defaults`. Folder values may
// use "\" (files written on Windows) and always come back ending with "/".
MachineSettings readMachineSettings(platform::Profile& profile, const std::string& settingsFile,
                                    const MachineSettings& defaults);

// Writes, in this order, Form/DirExe (`programFolder`), Form/DirData,
// Quillon/DirStv, DirQuillon, FNameQuillon, DirLogPicture and TimeoutVal, in
// one replacement of the file that keeps its other lines. A file that exists
// but cannot be read is left alone.
std::optional<platform::FileError> writeMachineSettings(platform::Profile& profile,
                                                        const std::string& settingsFile,
                                                        const std::string& programFolder,
                                                        const MachineSettings& settings);

}  // namespace quillon::shell
