#include "ops/text_paste.h"

#include <string>

namespace quillon::ops {

TextPaste::TextPaste(platform::Clipboard& clipboard, KeyTextSender& keys, platform::Timers& timers,
                     const model::MacroSettings& settings, DirectPaste* directPaste)
    : clipboard_(clipboard),
      keys_(keys),
      timers_(timers),
      settings_(settings),
      directPaste_(directPaste) {}

bool TextPaste::paste(std::string_view text, bool clipboardOnly, int pauseAfterMs) {
  if (!clipboard_.setText(std::string(text))) return false;
  if (clipboardOnly) return true;
  timers_.sleepFor(platform::Milliseconds(1));
  switch (settings_.pasteMethod) {
    case 0:
      keys_.send("+{INSERT}", pauseAfterMs);
      return true;
    case 2:
      if (directPaste_ && directPaste_->pasteIntoFocusedControl()) return true;
      break;
    default:
      break;
  }
  keys_.send("^v", pauseAfterMs);
  return true;
}

}  // namespace quillon::ops
