#pragma once
// The player: runs the Begin list once, the Repeat list repeat-count times and
// the End list once, one line per timer tick. Every wait (a line's delay, a
// condition, a time-out, a pause) is a timer that is armed or disarmed; the
// player never blocks.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/macro_document.h"
#include "model/operation_line.h"
#include "ops/key_text_sender.h"
#include "ops/step_executors.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/network.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/system_devices.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "player/condition_evaluator.h"
#include "player/document_host.h"
#include "player/flow_control.h"
#include "player/interval_rule.h"
#include "player/player_view.h"
#include "player/run_log.h"
#include "recognition/image_test.h"
#include "targeting/button_test.h"

namespace quillon::player {

// Program settings the player reads (not stored with the macro).
struct PlayerOptions {
  bool autoSaveBeforePlay = false;  // save the macro at every start
  bool debugMode = false;           // follow the running line in the lists
  bool leftHanded = false;          // taken into the run at start
};

struct PlayerDeps {
  platform::Timers& timers;
  platform::Clipboard& clipboard;
  platform::Files& files;
  platform::System& system;
  platform::Prompter& prompter;
  platform::Input& input;
  ops::KeyTextSender& keys;
  ops::StepExecutors& executors;
  DocumentHost& documents;
  PlayerView& view;
  RunLog& log;
  ops::VariableTable& variables;
  ops::Substituter& substituter;
  // What the conditions look at.
  platform::Windows& windows;
  platform::Screen& screen;
  platform::DialUp& dialUp;
  targeting::ButtonTest& buttons;
  recognition::ImageTest& images;
  // The companion programs (Notivo's message while playing); null: none.
  platform::Companions* companions = nullptr;
  PlayerOptions options = {};
  // A uniform integer in [0, n] for random delays; empty: a generator seeded
  // once from the system.
  std::function<int(int)> randomUpTo = {};
};

enum class RunningList { None, Begin, Repeat, End };

class Player final : public ConditionHost, public FlowHost, public ops::PlayerServices {
 public:
  explicit Player(PlayerDeps deps);
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Commands of the window, the tray and the hot keys.
  void start() override;  // from the first line of the Begin list
  void playFromLine();    // from the single selected line of the active list
  void stepPlay();        // the selected line alone; the selection moves on
  void pauseButton();     // hold, or resume after (delay - elapsed + 2) s
  void pauseHotKey();     // the toggle that conditions share
  void stop() override;
  void startStopHotKey();  // starts when idle, otherwise stops
  void toggleDebugMode() { options_.debugMode = !options_.debugMode; }
  // Start-up asks to play once the program is up.
  void armStartAtLaunch(platform::Milliseconds delay = std::chrono::milliseconds(100));

  PlayerOptions& options() { return options_; }

  // State, for the window and for tests.
  bool playing() const override { return stopEnabled_; }
  RunningList runningList() const { return running_; }
  bool stepPlaying() const override { return stepPlay_; }
  bool held() const;              // a list is held by a pause, a condition or a dialog
  bool conditionRunning() const;  // the condition timer ticks
  bool dialogOpen() const { return dialog_; }
  bool linkFlag() const { return linkFlag_; }
  bool leftHandedRun() const { return leftHanded_; }
  int beginIndex() const { return beginIndex_; }
  int repeatIndex() const { return repeatIndex_; }
  int endIndex() const { return endIndex_; }
  int repeatTotal() const override { return repeatTotal_; }
  int currentPass() const override { return pass_; }
  int progressTotal() const { return progressTotal_; }
  int progressMaximum() const { return progressMaximum_; }
  int elapsedSeconds() const { return elapsed_; }
  int jitter() const { return jitter_.value(); }
  const model::StepColumns& currentStep() const { return current_; }
  ConditionEvaluator& conditions() { return evaluator_; }
  FlowControl& flow() { return flow_; }
  ResponseClock& responseClock() { return responseClock_; }

  // ConditionHost.
  bool repeatListRunning() const override;
  void writeLog(const std::string& message) override;
  void stopResponseClockWithSuccess() override;
  void conditionDecided(ConditionOutcome outcome) override;
  void conditionEndedLikeTimeout() override;
  CpuMonitor& cpuMonitor() override { return cpuMonitor_; }

  // FlowHost.
  model::MacroDocument& document() override { return deps_.documents.document(); }
  int repeatCount() const override;
  int runningListNumber() const override;
  int currentIndex() const override { return currentIndex_; }
  void setLinkFlag(bool on) override { linkFlag_ = on; }
  void stopForLink() override;
  void finish() override;
  bool selectLine(int list, int line) override;
  void playFromSelected(std::optional<int> pass) override;
  void resumeAfterReturn(int repeatIndexAtLink, int repeatTotalAtLink) override;
  bool openByPath(const std::string& path) override;
  void newDocument() override;
  void warn(const std::string& message) override;

  // PlayerServices.
  void jump(const std::string& parameter) override;
  void setJumpTaken() override { jumpTaken_ = true; }
  void endRepeatListEarly() override;
  void holdForDialog() override;
  void releaseAfterDialog() override;
  void holdWhileWaiting() override;
  void releaseAfterWaiting() override;

 private:
  // The four list timers, in the order of their release delays (11-14 ms).
  enum Slot { kTest = 0, kBegin = 1, kRepeat = 2, kEnd = 3 };
  enum class ReleaseBy { Condition, Dialog, HotKey, Button };
  enum class PlayFrom { User, Flow, Return };

  const model::MacroSettings& settings() { return document().settings; }
  platform::Timer& listTimer(model::ListKind list);
  int& indexOf(model::ListKind list);
  std::string macroName();  // file name without folder, CP932; empty when untitled

  // Starting (player.cpp).
  bool prepareRun(bool mayAskRepeatCount);
  void askRepeatCount();
  void resetRunState();
  void enterPlayingState();
  void playFromSelectedLine(std::optional<int> pass, PlayFrom from, int repeatTotalAtLink = 0);

  // Stopping (player.cpp).
  void disarmListTimers();
  void releaseButtonsAndKeys();
  void enterIdleState();
  void showRunCompleted();
  void writeRunResults();

  // Lines and ticks (player_ticks.cpp).
  bool moveOnto(model::ListKind list, int index);
  void refuseLine(model::ListKind list, int index, const model::LineFault& fault);
  int intervalFor(int delay);
  void arm(platform::Timer& timer, int ms);
  void listTick(model::ListKind list);
  void testTick();
  bool executeStep(model::ListKind list, bool stepPlay);
  void afterStep(model::ListKind list, bool stepPlay);
  void showProgress(model::ListKind list, int line);
  void advance(model::ListKind list);
  void leaveList(model::ListKind list);
  void enterRepeatList();
  void startEndList(int emptyListMs);
  void endOfMacro();

  // The message box step (message_box_step.cpp): false when the tick ends.
  bool runMessageBoxStep();

  // Holding, conditions and the support timers (player_pause.cpp).
  std::optional<Slot> toggleSlot() const;
  void hold();
  void release(ReleaseBy by);
  void releaseSlot(Slot slot, ReleaseBy by);
  void beginCondition(int listNumber, int line, bool logStart);
  void endCondition(ConditionOutcome outcome);
  void endConditionLikeTimeout();
  void onTimeout();
  void onElapsedSecond();
  void onStartTime();
  void onStopTime();

  PlayerDeps deps_;
  PlayerOptions options_;
  std::function<int(int)> randomUpTo_;
  CpuMonitor cpuMonitor_;  // before the evaluator, which uses it
  ConditionEvaluator evaluator_;
  FlowControl flow_;
  ResponseClock responseClock_;
  std::size_t resultsWritten_ = 0;

  // Run state.
  model::StepColumns current_;
  model::ListKind currentList_ = model::ListKind::Begin;
  int currentIndex_ = 0;
  int beginIndex_ = 0;
  int repeatIndex_ = 0;
  int repeatTotal_ = 0;
  int endIndex_ = 0;
  int pass_ = 0;
  RunningList running_ = RunningList::None;
  bool stepPlay_ = false;
  std::array<bool, 4> paused_{};
  std::array<int, 4> keptIndex_{};
  int keptRepeatTotal_ = 0;
  bool skip_ = false;
  bool conditionDone_ = false;
  bool conditionResume_ = false;
  bool dialog_ = false;
  bool linkFlag_ = false;
  bool jumpTaken_ = false;
  bool leftHanded_ = false;
  bool stopEnabled_ = false;
  Jitter jitter_;
  int elapsed_ = 0;
  int progressTotal_ = 0;
  int progressMaximum_ = 0;
  bool startTimeFired_ = false;
  bool stopTimeFired_ = false;
  // Bumped whenever the run is restarted, repositioned or stopped from
  // outside the tick's own course, so a tick knows to end.
  std::uint64_t epoch_ = 0;

  // Timers last, so they stop before anything they call is gone.
  std::array<std::unique_ptr<platform::Timer>, 4> listTimers_;
  std::unique_ptr<platform::Timer> titleTimer_;      // condition evaluation
  std::unique_ptr<platform::Timer> timeoutTimer_;    // condition time-out
  std::unique_ptr<platform::Timer> elapsedTimer_;    // elapsed seconds and caption
  std::unique_ptr<platform::Timer> startTimeTimer_;  // start at a time of day
  std::unique_ptr<platform::Timer> stopTimeTimer_;   // stop at a time of day
  std::unique_ptr<platform::Timer> closeTimer_;      // closes the program after the run
  std::unique_ptr<platform::Timer> launchTimer_;     // plays once after start-up
  std::unique_ptr<platform::Timer> boxTimer_;        // closes a message box step's box
};

}  // namespace quillon::player
