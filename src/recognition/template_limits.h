#pragma once
// Larger pictures are no template (no screen is that large); the bound keeps
// a forged file header from asking for gigabytes before a row is read.
#include <cstdint>

namespace quillon::recognition {

inline constexpr std::int64_t kMaxTemplatePixels = 64LL * 1024 * 1024;

}  // namespace quillon::recognition
