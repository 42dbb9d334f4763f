#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/macro_settings.h"
#include "ops/key_text_sender.h"
#include "platform/clipboard.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/timers.h"

namespace quillon::ops {

// Opens and closes the input method of the focused control. Optional: a
// sender without one lets "{IMEON}" and "{IMEOFF}" do nothing (a desktop
// without an input method framework).
class InputMethodSwitch {
 public:
  virtual ~InputMethodSwitch() = default;
  virtual void setOpen(bool open) = 0;
};

// Types key strings: plain characters stand for themselves; "+", "^", "%" and
// the grave accent hold Shift, Ctrl, Alt and Win around the next unit; "~" is
// Enter; "(...)" groups units; "{NAME count}" presses a named key, or does a
// special action ("{WAIT}", "{CLIP}", "{CLIP2}", "{NAME}", "{CLEAR}", lock
// keys, "{SHIFTDOWN}" and the other down/up names, "{IMEON}", "{IMEOFF}").
//
// Characters are typed as keys of the Japanese layout (the backend maps each
// virtual key to the current layout); double-byte characters and half-width
// katakana are typed as the characters they are.
//
// Malformed text never hangs nor leaves keys down by accident: a text ending
// inside a braced name or in a lone lead byte, or nesting modifiers and
// groups more than 256 deep, stops the sending, and every modifier pressed
// by "+", "^", "%" or the grave accent is released on the way out. Only the
// explicit down names leave keys down. A name that is neither special, nor
// in the key table, nor one character is skipped. A lead byte whose next
// byte cannot end a double-byte character is dropped alone. The closing ")"
// of a group is consumed.
//
// A "{CLIP}" met while the clipboard's text is itself being typed is
// skipped, so a clipboard holding "{CLIP}" cannot recurse without end. A line
// break written as CR LF presses Enter once. "{NUMLOCKON}" and the other
// lock names toggle only when the backend can tell the lock's state.
//
// Pauses go through Timers::sleepFor: `keyIntervalMs` after each unit, and
// the macro's key press length (tenths of a second, read at every use) as
// the hold of plain characters and after every explicit down or up event.
class KeyStringSender : public KeyTextSender {
 public:
  KeyStringSender(platform::Input& input, platform::Timers& timers, platform::Clipboard& clipboard,
                  platform::System& system, const model::MacroSettings& settings,
                  InputMethodSwitch* inputMethod = nullptr);

  void send(std::string_view keyText, int keyIntervalMs) override;

 private:
  class Walk;
  friend class Walk;

  platform::Input& input_;
  platform::Timers& timers_;
  platform::Clipboard& clipboard_;
  platform::System& system_;
  const model::MacroSettings& settings_;
  InputMethodSwitch* inputMethod_;
  // Clipboard texts being typed by "{CLIP}" right now, outermost first.
  std::vector<std::string> clipTextsInProgress_;
};

}  // namespace quillon::ops
