#pragma once
#include <string>
#include <string_view>

namespace quillon::platform {

// A path as a step writes it (CP932, often with the backslashes of a macro
// made on Windows) as a native file-system path: UTF-8 with "/" separators.
// The backslashes are replaced after the conversion, so the 0x5C trail byte
// of a double-byte character ("ソ", "表") stays part of its character.
std::string nativePath(std::string_view cp932Path);

}  // namespace quillon::platform
