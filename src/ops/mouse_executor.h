#pragma once
#include <functional>
#include <random>
#include <set>
#include <string_view>

#include "model/macro_settings.h"
#include "model/operation_line.h"
#include "ops/mouse_actions.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/timers.h"

namespace quillon::ops {

struct MouseOptions {
  // The run's left-handed setting, which the player takes at start; empty
  // means right-handed.
  std::function<bool()> leftHanded;
  // The desktop's double-click time: a double click pauses half of it
  // between its two clicks.
  int doubleClickTimeMs = 500;
  // A uniform integer in [low, high] for random coordinates; empty: a
  // generator seeded once.
  std::function<int(int low, int high)> randomInRange;
};

// Places the pointer and synthesises one mouse action there. Every pause goes
// through Timers::sleepFor; the macro's settings are read at every action
// (move-to-click interval, the interval around Shift and Ctrl, click length,
// random coordinates).
class MouseExecutor {
 public:
  // X and Y both this value stand for where the pointer is when the step runs.
  static constexpr int kAtPointer = 9999;

  MouseExecutor(platform::Input& input, platform::Screen& screen, platform::Timers& timers,
                const model::MacroSettings& settings, MouseOptions options = {});

  // A step handed over by the player, whose X and Y already carry the per-pass
  // shift: the wheel for "MWheel", otherwise act() with the parameter as the
  // action of a relative move.
  void runStep(std::string_view kindTag, const model::StepColumns& step);

  // Performs `action` at (x, y): the recognisers call it with a point they
  // found. With random coordinates on, a random point replaces (x, y) and a
  // relative move is not made; (9999, 9999) acts where the pointer is; for
  // "相　対" the point is an offset from the pointer and `relativeAction` the
  // action done there. A text that names no action only moves the pointer.
  // Buttons and modifiers are released within the action, except by the drag
  // actions and the held-modifier moves, which leave them down for a later
  // step.
  void act(std::string_view action, int x, int y, std::string_view relativeAction = {});

  // Turns the wheel by `amount` (decimal; 120 is one notch away from the
  // user, anything else counts as 0) at (x, y), or where the pointer is when X
  // or Y is 0 or both are 9999. An empty amount does nothing.
  void turnWheel(int x, int y, std::string_view amount);

  // Releases the buttons and modifiers that drags and held-modifier moves
  // left down, for the end of play.
  void releaseHeld();

 private:
  void perform(const MouseAction& action);
  platform::MouseButton buttonFor(ButtonRole role) const;
  void press(platform::MouseButton button);
  void release(platform::MouseButton button);
  void pressKey(Modifier modifier);
  void releaseKey(Modifier modifier);
  void holdClick();
  void pause(int ms);
  int drawInRange(int low, int high);

  platform::Input& input_;
  platform::Screen& screen_;
  platform::Timers& timers_;
  const model::MacroSettings& settings_;
  MouseOptions options_;
  std::mt19937 generator_;

  // What this executor pressed and has not released, so the end of play can.
  std::set<platform::MouseButton> buttonsHeld_;
  bool shiftHeld_ = false;
  bool controlHeld_ = false;
};

}  // namespace quillon::ops
