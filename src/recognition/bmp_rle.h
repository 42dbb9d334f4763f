#pragma once
// Run-length compressed bitmaps (4 and 8 bits a pixel), which paint programs
// write for palette pictures and the picture decoder does not read: expanded
// into the same picture uncompressed.
#include <optional>
#include <string>
#include <string_view>

namespace quillon::recognition {

// Whether the bytes are a bitmap file compressed that way.
bool isRunLengthBitmap(std::string_view bytes);

// The uncompressed 8-bit bitmap file of the same picture (palette kept;
// pixels the runs skip take palette entry 0); nullopt for damaged data.
std::optional<std::string> expandRunLengthBitmap(std::string_view bytes);

}  // namespace quillon::recognition
