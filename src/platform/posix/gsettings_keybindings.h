#pragma once
// GNOME's custom keybindings (the settings daemon's media-keys plugin),
// written through the gsettings program so that whatever backend the
// session uses (dconf, a key file) gets them.
#include <string>
#include <vector>

#include "platform/desktop_keybindings.h"

namespace quillon::platform {

class GsettingsKeybindings : public DesktopKeybindings {
 public:
  // Both schemas installed: the plugin's list and its relocatable entry.
  bool available() override;
  bool bind(const Keybinding& binding) override;
};

// The paths in a printed string array ("['/a/', '/b/']", "@as []").
std::vector<std::string> gvariantStrings(const std::string& printed);

}  // namespace quillon::platform
