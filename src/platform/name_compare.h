#pragma once
#include <string>
#include <string_view>

namespace quillon::platform {

// Names of INI sections and keys and of registry keys and values match
// without regard to ASCII case. The texts are CP932, so only single-byte
// characters are folded: a trail byte in the letter range ("ア" is 83 41)
// belongs to its double-byte character and is compared as it is.
bool sameName(std::string_view a, std::string_view b);

// `name` with its single-byte letters in lower case, for ordering names.
std::string foldedName(std::string_view name);

}  // namespace quillon::platform
