#pragma once
// Human-readable UTF-8 listing of a macro document: the settings, the repeat
// count and one step a line. Stable and line-oriented, so it serves as a diff
// driver for macro files.
#include <string>

#include "model/macro_document.h"

namespace quillon::stvtool {

std::string listSettings(const model::MacroSettings& settings);
std::string listSteps(const model::MacroDocument& document);

}  // namespace quillon::stvtool
