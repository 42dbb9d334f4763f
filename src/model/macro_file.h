#pragma once
#include <string>
#include <string_view>

#include "model/macro_document.h"
#include "model/macro_settings.h"

namespace quillon::model {

// The 19 bytes that open a macro file's header, before the settings block.
inline constexpr std::string_view kMacroHeaderMarker = "Tessalyquorden_File";

// The file's bytes: header, "Begin", the Begin steps, "Repeat", ..., "Count",
// the repeat count; every line followed by CR LF, the last one included.
std::string writeMacro(const MacroDocument& document);

struct LoadResult {
  // What was read, up to the failure when there is one. Never has a path.
  MacroDocument document;
  bool failed = false;
  std::string reason;  // why it failed (English, for logs); empty on success
};

// Reads a macro file's bytes with the reader's tolerance (CR LF, lone CR or
// lone LF; a zero byte ends the text). `previous` supplies the message group
// when the settings block's timer fields are not numbers.
LoadResult readMacro(std::string_view bytes, const MacroSettings& previous);

}  // namespace quillon::model
