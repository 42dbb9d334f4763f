#pragma once
// The item editor's key buttons and the tokens of the key string notation
// they insert into the parameter memo.
#include <string_view>
#include <vector>

namespace quillon::ui {

struct KeyButton {
  const char* name;     // objectName of the button
  const char* caption;  // UTF-8
  const char* token;
};

// In the order they are laid out, row by row.
const std::vector<std::vector<KeyButton>>& keyButtonRows();

// The "その他" menu: groups of tokens, a separator between groups.
const std::vector<std::vector<std::string_view>>& otherKeyTokens();

}  // namespace quillon::ui
