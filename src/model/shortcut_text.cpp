#include "model/shortcut_text.h"

#include <string_view>
#include <vector>

namespace quillon::model {
namespace {

struct KeyName {
  int key;
  std::string name;
};

// Key names as menu shortcuts show them; one table for both directions.
const std::vector<KeyName>& keyNames() {
  static const std::vector<KeyName> table = [] {
    std::vector<KeyName> t = {
        {0x08, "BkSp"},  {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"},
        {0x21, "PgUp"},  {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},
        {0x26, "Up"},    {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Ins"},   {0x2E, "Del"},
        {0x6A, "Num *"}, {0x6B, "Num +"}, {0x6D, "Num -"}, {0x6E, "Num ."}, {0x6F, "Num /"},
    };
    for (int i = 0; i < 10; ++i) t.push_back({0x30 + i, std::string(1, char('0' + i))});
    for (int i = 0; i < 26; ++i) t.push_back({0x41 + i, std::string(1, char('A' + i))});
    for (int i = 0; i < 10; ++i) t.push_back({0x60 + i, "Num " + std::to_string(i)});
    for (int i = 0; i < 24; ++i) t.push_back({0x70 + i, "F" + std::to_string(i + 1)});
    return t;
  }();
  return table;
}

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool consumePrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size() || !equalsIgnoringCase(text.substr(0, prefix.size()), prefix)) {
    return false;
  }
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::string shortcutToText(Shortcut shortcut) {
  for (const KeyName& entry : keyNames()) {
    if (entry.key != shortcut.key) continue;
    std::string text;
    if (shortcut.shift) text += "Shift+";
    if (shortcut.ctrl) text += "Ctrl+";
    if (shortcut.alt) text += "Alt+";
    return text + entry.name;
  }
  return {};
}

std::optional<Shortcut> textToShortcut(std::string_view text) {
  Shortcut shortcut;
  for (;;) {
    if (consumePrefix(text, "Shift+")) {
      shortcut.shift = true;
    } else if (consumePrefix(text, "Ctrl+")) {
      shortcut.ctrl = true;
    } else if (consumePrefix(text, "Alt+")) {
      shortcut.alt = true;
    } else {
      break;
    }
  }
  for (const KeyName& entry : keyNames()) {
    if (equalsIgnoringCase(text, entry.name)) {
      shortcut.key = entry.key;
      return shortcut;
    }
  }
  return std::nullopt;
}

}  // namespace quillon::model
