#pragma once
// The "高　度" step: operates one control of another program's window through
// the desktop's controls interface (click it, read or write its text, tick
// it, choose an entry or a tab, scroll it, enable it, ...) or runs a menu
// command of the window, without moving the pointer or typing.
#include <functional>
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "model/macro_settings.h"
#include "ops/executor_registry.h"
#include "ops/key_string_sender.h"
#include "ops/value_destination.h"
#include "platform/controls.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "targeting/control_finder.h"
#include "targeting/control_step_notation.h"

namespace quillon::targeting {

struct AdvancedStepServices {
  platform::Windows& windows;
  platform::Controls& controls;
  platform::Timers& timers;              // the pause inside an appending write
  ops::ValueSinks& sinks;                // where read texts and states go
  const model::MacroSettings& settings;  // the click length, read at every use
  model::FieldExpander* expander = nullptr;
  // The key text of encrypted texts, read at every use; none: the default.
  std::function<std::string()> cipherKey = {};
  // Opens and closes the input method of the focused control; null: the
  // input method operations do nothing.
  ops::InputMethodSwitch* inputMethod = nullptr;
};

// The parameter: target way, parent pattern, control name, operation and
// value (menu operations: way, pattern, command identifier), split with the
// value under the guarded expansion and the other fields fully expanded, so
// that a destination "$x$" stays a name. The operations that send a text
// expand it fully themselves.
//
// Nothing is reported and nothing is retried: an unknown way or operation,
// missing fields, a parent or control that is not there, or a request the
// control's program refuses, cannot do or does not answer leave the step
// without effect. Only an encrypted text that does not decrypt is told to
// `report`, with the cipher's message; a decrypted text itself goes nowhere
// but into the control.
class AdvancedStep {
 public:
  explicit AdvancedStep(AdvancedStepServices services);

  void run(std::string_view parameter, const std::function<void(std::string_view)>& report = {});

  ControlFinder& finder() { return finder_; }

 private:
  void runMenu(const TargetWay& way, std::string_view pattern, std::string_view identifier);
  void perform(ControlOperation operation, const FoundControl& found, const std::string& value);
  void click(platform::ControlId id);
  void deliver(std::string_view result, std::string_view destination);
  void appendText(platform::ControlId id, const std::string& value);
  void selectTab(platform::ControlId id, const std::string& value);
  void setDateTime(platform::ControlId id, const std::string& value);
  std::string expanded(std::string_view text);
  std::string cipherKey() const;

  AdvancedStepServices s_;
  ControlFinder finder_;
};

// Gives "高　度" its executor; a kept control table is forgotten at the end of
// every play. `step` must outlive the registry.
void registerAdvancedStep(ops::ExecutorRegistry& registry, AdvancedStep& step);

}  // namespace quillon::targeting
