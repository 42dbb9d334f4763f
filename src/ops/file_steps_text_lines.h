#pragma once
#include <string>
#include <string_view>

namespace quillon::ops {

// ASCII letters in lower case; double-byte characters stay as they are, so
// a trail byte that looks like a letter is never changed.
std::string lowerAscii(std::string_view cp932);

}  // namespace quillon::ops
