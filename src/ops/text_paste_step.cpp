#include "ops/text_paste_step.h"

#include "model/field_splitter.h"

namespace quillon::ops {
namespace {

// The paste keystroke of the text paste step is followed by this pause.
constexpr int kPauseAfterPasteMs = 100;

bool isClipboardOnlyFlag(const std::string& field) {
  return field == "s" || field == "S";
}

}  // namespace

bool runTextPasteStep(TextPaste& paste, std::string_view parameter,
                      model::FieldExpander* expander) {
  const model::TDiv fields(parameter, ',', model::TDiv::kExpandAll, expander);
  if (fields.Count() >= 2 && isClipboardOnlyFlag(fields.Fields()[1])) {
    return paste.paste(fields.Fields()[0], /*clipboardOnly=*/true);
  }
  return paste.paste(parameter, /*clipboardOnly=*/false, kPauseAfterPasteMs);
}

}  // namespace quillon::ops
