#pragma once
// Evaluates the condition of a step, one tick at a time, against the desktop.
#include <memory>
#include <string>
#include <string_view>

#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/network.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "player/cpu_monitor.h"
#include "recognition/image_test.h"
#include "targeting/button_test.h"

namespace quillon::player {

enum class ConditionOutcome {
  Continue,  // evaluate again at the next tick
  Run,       // release the list; the step runs
  Skip,      // release the list; the step is passed over
};

// What the evaluator needs from the player.
class ConditionHost {
 public:
  virtual ~ConditionHost() = default;
  virtual bool playing() const = 0;
  // The Repeat list is the running list (not step play).
  virtual bool repeatListRunning() const = 0;
  virtual int currentPass() const = 0;  // 0-based
  virtual void writeLog(const std::string& message) = 0;
  virtual void stopResponseClockWithSuccess() = 0;
  // A decision reached outside the tick (the file and CPU timers, a missing
  // image template): the player ends the condition with it.
  virtual void conditionDecided(ConditionOutcome outcome) = 0;
  // A missing image template ends the condition the way a time-out does,
  // with "ERROR_FILE_NOT_FOUND" already set and logged.
  virtual void conditionEndedLikeTimeout() = 0;
  // The CPU monitor's sampling, which condition "4" compares against.
  virtual CpuMonitor& cpuMonitor() = 0;
};

struct ConditionServices {
  platform::Timers& clock;
  platform::Clipboard& clipboard;
  platform::Files& files;
  platform::System& system;
  platform::Windows& windows;
  platform::Screen& screen;
  platform::DialUp& dialUp;
  targeting::ButtonTest& buttons;
  recognition::ImageTest& images;
  ops::VariableTable& variables;
  ops::Substituter& substituter;
};

class ConditionEvaluator {
 public:
  ConditionEvaluator(ConditionServices services, ConditionHost& host);
  ~ConditionEvaluator();

  // A condition starts: code, parameter (after the player's pass) and time-out.
  void begin(char code, std::string parameter, int timeoutSeconds);
  // One tick of the condition timer. Side effects of a successful wait
  // ("NO_ERROR", its log line, the response clock) are done here.
  ConditionOutcome tick();
  // The time-out fired or the user resumed: stop the evaluator's own timers.
  void abandon();
  // Start of play: forget the remembered file time and the loop time-out.
  void resetForStart();

  // The description shown in the editor and written to the log; empty for an
  // unknown code. CP932.
  static std::string description(char code);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillon::player
