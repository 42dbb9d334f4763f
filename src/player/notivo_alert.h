#pragma once
// The companion Notivo shows the macro's message while it plays: started at
// Start when the macro asks for it, closed at Stop and at the end.
#include "model/macro_settings.h"
#include "platform/system_devices.h"
#include "platform/windows.h"

namespace quillon::player {

inline constexpr const char* kNotivoClass = "TfrmStvNotivo";

// Starts Notivo with position, on-top flag, text and the program's name when
// the settings ask for the message, none is shown yet and the program is
// there. True when it was started.
bool showNotivo(const model::MacroSettings& settings, platform::Windows& windows,
                platform::Companions* companions);

// Asks every Notivo window to close.
void closeNotivo(platform::Windows& windows);

}  // namespace quillon::player
