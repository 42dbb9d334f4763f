#pragma once
// Where a value that a step produced goes: the clipboard, a variable, or the
// window that has the focus. Each kind of step has its own reading of the
// destination text; the readings are here side by side so that they stay
// apart on purpose.
#include <string_view>

#include "model/macro_settings.h"
#include "ops/key_text_sender.h"
#include "ops/text_paste.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"

namespace quillon::ops {

// The destination text that names the clipboard (compared exactly).
inline constexpr std::string_view kClipboardDestination = "!CLIP!";

enum class ValueTarget { Clipboard, Variable, FocusedWindow, Nowhere };

// The common rule of the file, INI, registry and expression steps: exactly
// "!CLIP!" is the clipboard, an empty text stores nothing, any other text is
// a variable name used as written (no "$" needed).
ValueTarget storeResultTarget(std::string_view destination);
// Serial numbers: the common rule, but an empty destination types the value
// into the focused window.
ValueTarget serialNumberTarget(std::string_view destination);
// Dates: only a text that starts and ends with "$" names a variable; any
// other text, empty included, pastes into the focused window.
ValueTarget dateTimeTarget(std::string_view destination);
// Reads from another program's controls: a text that starts and ends with
// "$" names a variable; any other text, empty and "!CLIP!" included, is the
// clipboard.
ValueTarget controlReadTarget(std::string_view destination);

// How a value enters the focused window.
enum class IntoWindow {
  Type,   // as a key string, pausing the macro's key interval after each key
  Paste,  // through the clipboard and the macro's paste keystroke
};

// The places a value can go. Without a key sender and a paste the focused
// window takes nothing (the INI and registry steps never type).
class ValueSinks {
 public:
  ValueSinks(platform::Clipboard& clipboard, VariableTable& variables)
      : clipboard_(clipboard), variables_(variables) {}
  ValueSinks(platform::Clipboard& clipboard, VariableTable& variables, KeyTextSender& keys,
             TextPaste& paste, const model::MacroSettings& settings)
      : clipboard_(clipboard),
        variables_(variables),
        keys_(&keys),
        paste_(&paste),
        settings_(&settings) {}

  // Hands `value` to `target`; `destination` is the variable's name. False
  // when the clipboard could not be written.
  bool deliver(ValueTarget target, std::string_view value, std::string_view destination,
               IntoWindow how = IntoWindow::Paste);
  // Store result: deliver(storeResultTarget(destination), ...).
  bool store(std::string_view value, std::string_view destination);

  bool toClipboard(std::string_view value);
  void toVariable(std::string_view name, std::string_view value) { variables_.set(name, value); }
  // Types `value` as a key string with the macro's key interval (tenths of a
  // second) after each key.
  void type(std::string_view value);
  bool paste(std::string_view value, int pauseAfterMs);

 private:
  platform::Clipboard& clipboard_;
  VariableTable& variables_;
  KeyTextSender* keys_ = nullptr;
  TextPaste* paste_ = nullptr;
  const model::MacroSettings* settings_ = nullptr;
};

}  // namespace quillon::ops
