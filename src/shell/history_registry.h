#pragma once
#include <string>
#include <vector>

#include "platform/registry.h"

namespace quillon::shell {

// Other per-user data under "Software\Pelmark\Stavo": the recent-files list
// ("History": "Count" and "H0", "H1", ..., most recent first) and the
// toolbar layout ("tb").
inline constexpr std::string_view kHistoryKey = "Software\\Pelmark\\Stavo\\History";
inline constexpr std::string_view kToolbarKey = "Software\\Pelmark\\Stavo\\tb";

// The list as native paths; missing entries are skipped, at most 32.
std::vector<std::string> readRecentFiles(platform::Registry& registry);
// Replaces the list; entries beyond the new count are removed. A path with no
// CP932 form cannot be stored and is left out.
void writeRecentFiles(platform::Registry& registry, const std::vector<std::string>& paths);

// The toolbar layout as the window saved it (opaque bytes); empty when none.
std::string readToolbarLayout(platform::Registry& registry);
void writeToolbarLayout(platform::Registry& registry, const std::string& layout);

}  // namespace quillon::shell
