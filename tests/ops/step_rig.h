#pragma once
// Runs real macro steps through the executor registry on the simulated
// desktop, with the real substitutions and a player that records what the
// steps ask of it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macro_settings.h"
#include "model/operation_line.h"
#include "ops/executor_registry.h"
#include "ops/key_text_sender.h"
#include "ops/mouse_executor.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/text_paste.h"
#include "ops/value_destination.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"

namespace quillon::ops::testing {

// What the steps asked of the player: counts, and the calls in order.
class RecordingPlayer : public ops::PlayerServices {
 public:
  void jump(const std::string&) override { calls.push_back("jump"); }
  void setJumpTaken() override {}
  void endRepeatListEarly() override {
    ++endedEarly;
    calls.push_back("end repeat");
  }
  void stop() override {
    ++stops;
    calls.push_back("stop");
  }
  void writeLog(const std::string& message) override { log.push_back(message); }
  void holdForDialog() override {
    ++holds;
    calls.push_back("hold");
  }
  void releaseAfterDialog() override {
    ++releases;
    calls.push_back("release");
  }

  int endedEarly = 0, stops = 0, holds = 0, releases = 0;
  std::vector<std::string> calls;
  std::vector<std::string> log;
};

// Key text as sent, and as "text/interval in ms" for each send; `onSend` may
// act like the focused program.
class RecordingKeys : public KeyTextSender {
 public:
  void send(std::string_view keyText, int keyIntervalMs) override {
    sent.emplace_back(keyText);
    sentWithIntervals.push_back(std::string(keyText) + "/" + std::to_string(keyIntervalMs));
    intervalMs = keyIntervalMs;
    if (onSend) onSend(std::string(keyText));
  }
  std::vector<std::string> sent;
  std::vector<std::string> sentWithIntervals;
  int intervalMs = -1;
  std::function<void(const std::string&)> onSend;
};

struct StepRig {
  StepRig() { settings.pasteMethod = 1; }  // Ctrl+V

  // Runs one step: `tag` in UTF-8, `parameter` already CP932.
  ops::StepOutcome run(const char* tag, const std::string& parameter,
                       model::ListKind list = model::ListKind::Begin, int pass = 0,
                       bool stepPlay = false) {
    step.kindTag = cp932::sj(tag);
    step.parameter = parameter;
    ops::StepContext context{step, list, pass, stepPlay, player};
    return registry.execute(step.kindTag, context);
  }
  // As `run`, with the player's pass applied to the parameter first.
  ops::StepOutcome runPassed(const char* tag, const std::string& parameter,
                             model::ListKind list = model::ListKind::Begin, int pass = 0,
                             bool stepPlay = false) {
    const std::string passed =
        substituter.playerPass(parameter, Substituter::Column::Parameter, cp932::sj(tag), '0');
    return run(tag, passed, list, pass, stepPlay);
  }
  std::string variable(std::string_view name) const {
    const THensu* entry = variables.find(name);
    return entry ? entry->value : "<undefined>";
  }

  platform::sim::SimDesktop desk;
  model::MacroSettings settings;
  RecordingKeys keys;
  MouseExecutor mouse{desk.input, desk.screen, desk.clock, settings};
  TextPaste paste{desk.clipboard, keys, desk.clock, settings};
  VariableTable variables;
  Placeholders placeholders{desk.system};
  Substituter substituter{variables, desk.clipboard, placeholders};
  ExecutorRegistry registry{mouse, paste, &substituter};
  ValueSinks sinks{desk.clipboard, variables};
  RecordingPlayer player;
  model::StepColumns step;
};

}  // namespace quillon::ops::testing
