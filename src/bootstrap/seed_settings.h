#pragma once
#include "platform/files.h"
#include "platform/system.h"

namespace quillon::bootstrap {

// Prepares the shared data folders and seeds the settings file with the
// folder settings the main program reads at start-up: values already there
// are kept, missing ones get their defaults, Form/DirExe becomes this tool's
// folder. Throws at the first error; what was done before it stays.
void seedSettings(platform::System& system, platform::Files& files);

}  // namespace quillon::bootstrap
