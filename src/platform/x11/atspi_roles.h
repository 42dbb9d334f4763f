#pragma once
// What the AT-SPI roles mean to the control steps: the Win32-style class
// name a role's controls are named by, and which roles hold what.
#include <cstdint>
#include <string>

namespace quillon::platform::atspi {

// The role as AT-SPI names it ("push button").
std::string roleName(std::uint32_t role);
// "Button", "Edit", "ComboBox", ...; other roles their name in capitalised
// words without blanks ("page tab" gives "PageTab").
std::string className(std::uint32_t role);

// Check boxes, radio and toggle buttons and their menu item forms.
bool checkableRole(std::uint32_t role);
// Menu bars, menus and popup menus: reached through the menu operations, not
// listed as controls.
bool menuRole(std::uint32_t role);
// Lists, tables and trees: their rows and cells are entries, not controls.
bool itemContainerRole(std::uint32_t role);

}  // namespace quillon::platform::atspi
