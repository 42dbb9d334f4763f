#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillon::shell {

// What "Interface.ini" (beside the program) hides. Items are CP932, taken raw
// from comma-separated lists; an absent file hides nothing.
struct InterfaceSettings {
  std::vector<std::string> hiddenMenuItems;     // [Hide_Menu] Item
  std::vector<std::string> changeUserHiddenIn;  // [Hide_ChangeUser] Item: dialog names

  // A special-functions menu entry is hidden when a listed item occurs
  // anywhere in its caption (whole characters only; empty items never occur).
  bool hidesMenuEntry(std::string_view caption) const;
  // The dialog named exactly so hides its run-as-another-user controls.
  bool hidesChangeUser(std::string_view dialogName) const;
};

// The two lists as the file holds them ("a,b,c").
InterfaceSettings interfaceSettingsFrom(std::string_view hideMenuItems,
                                        std::string_view hideChangeUserItems);

// Dialog names of [Hide_ChangeUser] that the launch and uninstall dialogs
// look for (CP932).
const std::string& launchDialogName();
const std::string& uninstallDialogName();

}  // namespace quillon::shell
