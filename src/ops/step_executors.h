#pragma once
#include <string>
#include <string_view>

#include "model/operation_line.h"

namespace quillon::ops {

// The contract between the player and the executors of the step kinds. It
// lives below both, so that executors in ops, targeting and recognition and
// the player above them all include it.

// What executors may ask of the player while they run inside a tick.
class PlayerServices {
 public:
  virtual ~PlayerServices() = default;
  // Continues at "list,line" (jump parameter form); the caller's tick ends.
  virtual void jump(const std::string& parameter) = 0;
  // Set by recognisers that repositioned the player through jump(): the tick
  // then ends without advancing.
  virtual void setJumpTaken() = 0;
  // Ends the Repeat list now and starts the End list (data files that ran out).
  virtual void endRepeatListEarly() = 0;
  virtual void stop() = 0;
  virtual void writeLog(const std::string& message) = 0;
  // Holds and releases the running list around an executor's own dialog.
  virtual void holdForDialog() = 0;
  virtual void releaseAfterDialog() = 0;
  // The same around a wait of the executor's own (speech), leaving the
  // start/stop hot key alone.
  virtual void holdWhileWaiting() { holdForDialog(); }
  virtual void releaseAfterWaiting() { releaseAfterDialog(); }
};

// Holds the running list, with the start/stop hot key off, for as long as an
// executor's own dialog or shell operation works; released on every way out.
class ListHold {
 public:
  explicit ListHold(PlayerServices& player) : player_(player) { player_.holdForDialog(); }
  ~ListHold() { player_.releaseAfterDialog(); }
  ListHold(const ListHold&) = delete;
  ListHold& operator=(const ListHold&) = delete;

 private:
  PlayerServices& player_;
};

// Holds the running list while a step waits on something outside (a page, a
// workbook, a connection going down); released on every way out.
class WaitHold {
 public:
  explicit WaitHold(PlayerServices& player) : player_(player) { player_.holdWhileWaiting(); }
  ~WaitHold() { player_.releaseAfterWaiting(); }
  WaitHold(const WaitHold&) = delete;
  WaitHold& operator=(const WaitHold&) = delete;

 private:
  PlayerServices& player_;
};

// The step the player is about to execute, as the executors receive it.
struct StepContext {
  const model::StepColumns& step;  // parameter and condition already through the player's pass
  model::ListKind list;
  int pass = 0;  // 0-based pass of the Repeat list (0 outside it and in step play)
  bool stepPlay = false;
  PlayerServices& player;
  // Hand the step to the mouse executor whatever its tag ("CSV   " and
  // "Column" outside the Repeat list only move the pointer).
  bool toMouseExecutor = false;
};

enum class StepOutcome {
  Continue,  // go on with the after-step handling
  EndTick,   // the executor repositioned or stopped the player
};

// Runs one step of a given kind. The player applies the kind's dispatch rule
// from the kind table (which kinds run only with a parameter, links and jumps,
// the message box, labels); everything else lands here.
class StepExecutors {
 public:
  virtual ~StepExecutors() = default;
  virtual StepOutcome execute(std::string_view kindTag, StepContext& context) = 0;
  // Stop and Finish: release whatever the executors hold (spreadsheets, browser).
  virtual void releaseAtEndOfPlay() {}
};

}  // namespace quillon::ops
