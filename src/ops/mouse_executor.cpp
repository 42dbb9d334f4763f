#include "ops/mouse_executor.h"

#include <chrono>
#include <utility>

#include "model/four_digit.h"
#include "ops/key_names.h"

namespace quillon::ops {
namespace {

using platform::MouseButton;

// A double click holds each press this long whenever clicks are held at all.
constexpr int kDoubleClickHoldMs = 100;

int virtualKeyOf(Modifier modifier) {
  return modifier == Modifier::Control ? vk::kControl : vk::kShift;
}

}  // namespace

MouseExecutor::MouseExecutor(platform::Input& input, platform::Screen& screen,
                             platform::Timers& timers, const model::MacroSettings& settings,
                             MouseOptions options)
    : input_(input),
      screen_(screen),
      timers_(timers),
      settings_(settings),
      options_(std::move(options)),
      generator_(std::random_device{}()) {}

void MouseExecutor::runStep(std::string_view kindTag, const model::StepColumns& step) {
  if (kindTag == wheelTag()) {
    turnWheel(step.x, step.y, step.parameter);
  } else {
    act(kindTag, step.x, step.y, step.parameter);
  }
}

void MouseExecutor::act(std::string_view action, int x, int y, std::string_view relativeAction) {
  const bool random = settings_.randomCoordinates;
  const bool atPointer = !random && x == kAtPointer && y == kAtPointer;
  const bool relative = !random && !atPointer && action == relativeMoveTag();
  const std::optional<MouseAction> found = findMouseAction(relative ? relativeAction : action);
  const int modifierPauseMs = settings_.mouseInterval * 10;

  // A held-modifier move presses its key before the pointer moves, also when
  // a relative move names it.
  if (found && found->sequence == MouseSequence::ModifierPointer) {
    pressKey(found->modifier);
    pause(modifierPauseMs);
  }

  if (random) {
    x = drawInRange(settings_.randomXLow, settings_.randomXHigh);
    y = drawInRange(settings_.randomYLow, settings_.randomYHigh);
  } else if (atPointer) {
    const platform::Point pointer = screen_.pointerPosition();
    x = pointer.x;
    y = pointer.y;
  } else {
    if (relative) {
      const platform::Point pointer = screen_.pointerPosition();
      x += pointer.x;
      y += pointer.y;
    }
    input_.moveTo(x, y);
  }
  pause(settings_.moveClickInterval * 10);
  // Again, in case the user moved the pointer during the pause.
  input_.moveTo(x, y);
  if (found) perform(*found);
}

void MouseExecutor::perform(const MouseAction& action) {
  const MouseButton button = buttonFor(action.button);
  const int modifierPauseMs = settings_.mouseInterval * 10;
  switch (action.sequence) {
    case MouseSequence::Click:
      press(button);
      holdClick();
      release(button);
      break;
    case MouseSequence::DoubleClick: {
      const int holdMs = settings_.clickLength > 0 ? kDoubleClickHoldMs : 0;
      press(button);
      pause(holdMs);
      release(button);
      pause(options_.doubleClickTimeMs / 2);
      press(button);
      pause(holdMs);
      release(button);
      break;
    }
    case MouseSequence::DownOnly:
      press(button);
      break;
    case MouseSequence::UpOnly:
      release(button);
      break;
    case MouseSequence::ModifierClick:
      pressKey(action.modifier);
      pause(modifierPauseMs);
      press(button);
      holdClick();
      release(button);
      pause(modifierPauseMs);
      releaseKey(action.modifier);
      break;
    case MouseSequence::ModifierDown:
      pressKey(action.modifier);
      pause(modifierPauseMs);
      press(button);
      break;
    case MouseSequence::ModifierUp:
      release(button);
      pause(modifierPauseMs);
      releaseKey(action.modifier);
      break;
    case MouseSequence::PointerOnly:
    case MouseSequence::ModifierPointer:
      break;
  }
}

void MouseExecutor::turnWheel(int x, int y, std::string_view amount) {
  if (amount.empty()) return;
  const int units = model::parseDecimal(amount).value_or(0);
  const bool atPointer = x == 0 || y == 0 || (x == kAtPointer && y == kAtPointer);
  if (!atPointer) input_.moveTo(x, y);
  pause(settings_.moveClickInterval * 10);
  if (units != 0) input_.wheel(units);
}

void MouseExecutor::releaseHeld() {
  const std::set<MouseButton> held = buttonsHeld_;
  for (MouseButton button : held) release(button);
  if (shiftHeld_) releaseKey(Modifier::Shift);
  if (controlHeld_) releaseKey(Modifier::Control);
}

MouseButton MouseExecutor::buttonFor(ButtonRole role) const {
  const bool leftHanded = options_.leftHanded && options_.leftHanded();
  switch (role) {
    case ButtonRole::Primary:
      return leftHanded ? MouseButton::Right : MouseButton::Left;
    case ButtonRole::Secondary:
      return leftHanded ? MouseButton::Left : MouseButton::Right;
    case ButtonRole::Middle:
      return MouseButton::Middle;
    case ButtonRole::Back:
      return MouseButton::Back;
    case ButtonRole::Forward:
      return MouseButton::Forward;
    case ButtonRole::None:
      break;
  }
  return MouseButton::Left;  // never pressed: the sequences without a button press none
}

void MouseExecutor::press(MouseButton button) {
  input_.buttonDown(button);
  buttonsHeld_.insert(button);
}

void MouseExecutor::release(MouseButton button) {
  input_.buttonUp(button);
  buttonsHeld_.erase(button);
}

void MouseExecutor::pressKey(Modifier modifier) {
  input_.keyDown(virtualKeyOf(modifier));
  (modifier == Modifier::Control ? controlHeld_ : shiftHeld_) = true;
}

void MouseExecutor::releaseKey(Modifier modifier) {
  input_.keyUp(virtualKeyOf(modifier));
  (modifier == Modifier::Control ? controlHeld_ : shiftHeld_) = false;
}

void MouseExecutor::holdClick() {
  pause(settings_.clickLength * 100);
}

void MouseExecutor::pause(int ms) {
  if (ms > 0) timers_.sleepFor(std::chrono::milliseconds(ms));
}

int MouseExecutor::drawInRange(int low, int high) {
  // Bounds stored the wrong way round still give a point between them.
  if (high < low) std::swap(low, high);
  if (options_.randomInRange) return options_.randomInRange(low, high);
  return std::uniform_int_distribution<int>(low, high)(generator_);
}

}  // namespace quillon::ops
