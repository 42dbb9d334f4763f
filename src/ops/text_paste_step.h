#pragma once
#include <string_view>

#include "model/field_expander.h"
#include "ops/text_paste.h"

namespace quillon::ops {

// The text paste step ("文字列"): the parameter split at commas, each field
// fully expanded. When the second field is "s" (any case) only the first
// field goes on the clipboard; otherwise the whole parameter, commas
// included, is pasted with a pause of 100 ms after the paste keystroke. False
// when the clipboard could not be written.
bool runTextPasteStep(TextPaste& paste, std::string_view parameter, model::FieldExpander* expander);

}  // namespace quillon::ops
