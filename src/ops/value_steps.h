#pragma once
// The steps that produce a value and put it somewhere: define variables
// ("定　義"), serial number ("連　番", also "変　数"), random number ("乱　数"),
// date and time ("日　時") and the input box ("入　力").
#include <functional>
#include <random>
#include <string_view>

#include "model/field_expander.h"
#include "model/field_splitter.h"
#include "model/macro_settings.h"
#include "ops/executor_registry.h"
#include "ops/key_text_sender.h"
#include "ops/step_executors.h"
#include "ops/text_paste.h"
#include "ops/value_destination.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "platform/timers.h"

namespace quillon::ops {

struct ValueStepServices {
  platform::Clipboard& clipboard;
  platform::Files& files;
  platform::Timers& timers;  // the date step's "now"; the random generator's seed
  platform::Prompter& prompter;
  VariableTable& variables;
  KeyTextSender& keys;
  TextPaste& paste;
  const model::MacroSettings& settings;  // the key interval, read at every use
  model::FieldExpander* expander = nullptr;
  // A uniform integer in [low, high]; empty: a generator seeded once from the
  // clock when the steps are made.
  std::function<int(int low, int high)> randomInRange = {};
  // Brings the program's main window to the front before the input box.
  std::function<void()> bringMainWindowToFront = {};
};

// Parameters arrive after the player's pass; each step splits them itself.
// Nothing is reported: a parameter that does not fit does nothing.
class ValueSteps {
 public:
  explicit ValueSteps(ValueStepServices services);

  // "name,value" defines (value "!NULL!" deletes) a variable, "!CLIP!,value"
  // sets the clipboard; "f,file" does so for every line of the file that
  // splits into exactly two fields. Field 0 under the guarded expansion.
  void define(std::string_view parameter);
  // "start,digits,step,u|d,destination" for the 0-based `pass`; counting
  // down below 0 ends the Repeat list through `player` and delivers nothing.
  // Acts only in the Repeat list and in step play.
  StepOutcome serialNumber(StepContext& context);
  // "min,max,use": "ﾍﾟｰｽﾄ" pastes (100 ms after the keystroke), "ｾﾝﾄﾞｷｰ"
  // types, anything else goes to the clipboard.
  void randomNumber(std::string_view parameter);
  // "format,minutes,destination[,base]".
  void dateTime(std::string_view parameter);
  // Shows the prompt in the input box with the player held; OK puts the
  // entered text on the clipboard, Cancel leaves it alone.
  void inputBox(std::string_view prompt, PlayerServices& player);

 private:
  void defineFrom(const model::TArrStr& fields);
  void defineFromFile(const std::string& file);
  int randomInRange(int low, int high);

  ValueStepServices s_;
  ValueSinks sinks_;
  std::mt19937 generator_;
};

// Gives the value kinds their executors; `steps` must outlive the registry.
void registerValueSteps(ExecutorRegistry& registry, ValueSteps& steps);

}  // namespace quillon::ops
