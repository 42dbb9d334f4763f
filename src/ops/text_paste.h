#pragma once
#include <string_view>

#include "model/macro_settings.h"
#include "ops/key_text_sender.h"
#include "platform/clipboard.h"
#include "platform/timers.h"

namespace quillon::ops {

// Pastes the clipboard straight into the control under the caret of the
// focused control, without a keystroke (the "API" paste method). Optional.
class DirectPaste {
 public:
  virtual ~DirectPaste() = default;
  // False when there is no such control or it cannot take a paste.
  virtual bool pasteIntoFocusedControl() = 0;
};

// The text paste: puts a text on the clipboard and sends the paste keystroke
// of the macro's paste method, read at every use: 0 Shift+Insert, 2 a direct
// paste (Ctrl+V when there is no DirectPaste or it fails), anything else
// Ctrl+V.
class TextPaste {
 public:
  TextPaste(platform::Clipboard& clipboard, KeyTextSender& keys, platform::Timers& timers,
            const model::MacroSettings& settings, DirectPaste* directPaste = nullptr);

  // With `clipboardOnly` the text only goes on the clipboard. `pauseAfterMs`
  // follows the paste keystroke (the text paste step uses 100). False when
  // the clipboard could not be written; then nothing is pasted, so the old
  // clipboard content never lands in the target instead.
  bool paste(std::string_view text, bool clipboardOnly, int pauseAfterMs = 0);

 private:
  platform::Clipboard& clipboard_;
  KeyTextSender& keys_;
  platform::Timers& timers_;
  const model::MacroSettings& settings_;
  DirectPaste* directPaste_;
};

}  // namespace quillon::ops
