#pragma once
// The text processing step ("Ｔ処理"): copies the text selected in the focused
// program, reworks it (enclose, quote or wrap) and pastes the result over the
// selection.
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/key_text_sender.h"
#include "ops/text_paste.h"
#include "platform/clipboard.h"
#include "platform/timers.h"

namespace quillon::ops {

struct TextProcessingServices {
  platform::Clipboard& clipboard;
  KeyTextSender& keys;
  platform::Timers& timers;            // waits for the copied text to arrive
  DirectPaste* directPaste = nullptr;  // the "API" method's paste; Ctrl+V without it
  model::FieldExpander* expander = nullptr;
};

// Runs the step with its parameter (nine fields; field 7 the method "API" or
// "KEY"). The selection is copied with Ctrl+C; "KEY" then cuts it with Ctrl+X
// and pastes with Ctrl+V, "API" pastes over it directly. A clipboard that
// cannot be written or read ends the step before anything is cut.
void runTextProcessing(std::string_view parameter, TextProcessingServices& services);

void registerTextProcessing(ExecutorRegistry& registry, TextProcessingServices& services);

}  // namespace quillon::ops
