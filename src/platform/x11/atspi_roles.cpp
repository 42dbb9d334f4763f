#include "platform/x11/atspi_roles.h"

#include <atspi/atspi.h>

#include <cctype>

namespace quillon::platform::atspi {

std::string roleName(std::uint32_t role) {
  gchar* name = atspi_role_get_name(static_cast<AtspiRole>(role));
  std::string result = name ? name : "unknown";
  g_free(name);
  return result;
}

std::string className(std::uint32_t role) {
  switch (role) {
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_PUSH_BUTTON_MENU:
    case ATSPI_ROLE_TOGGLE_BUTTON:
    case ATSPI_ROLE_CHECK_BOX:
    case ATSPI_ROLE_RADIO_BUTTON:
      return "Button";
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PASSWORD_TEXT:
      return "Edit";
    case ATSPI_ROLE_COMBO_BOX:
      return "ComboBox";
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX:
      return "ListBox";
    case ATSPI_ROLE_PAGE_TAB_LIST:
      return "SysTabControl32";
    case ATSPI_ROLE_SCROLL_BAR:
      return "ScrollBar";
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_STATIC:
      return "Static";
    case ATSPI_ROLE_DATE_EDITOR:
      return "SysDateTimePick32";
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE:
      return "SysTreeView32";
    case ATSPI_ROLE_TABLE:
      return "SysListView32";
    default:
      break;
  }
  std::string result;
  bool wordStart = true;
  for (const char c : roleName(role)) {
    if (c == ' ') {
      wordStart = true;
      continue;
    }
    result += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return result;
}

bool checkableRole(std::uint32_t role) {
  switch (role) {
    case ATSPI_ROLE_CHECK_BOX:
    case ATSPI_ROLE_RADIO_BUTTON:
    case ATSPI_ROLE_TOGGLE_BUTTON:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
      return true;
    default:
      return false;
  }
}

bool menuRole(std::uint32_t role) {
  return role == ATSPI_ROLE_MENU_BAR || role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_POPUP_MENU;
}

bool itemContainerRole(std::uint32_t role) {
  switch (role) {
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX:
    case ATSPI_ROLE_TABLE:
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE:
      return true;
    default:
      return false;
  }
}

}  // namespace quillon::platform::atspi
