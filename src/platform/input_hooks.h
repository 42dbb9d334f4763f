#pragma once
// System-wide watching of the real mouse and keyboard, for the recorder.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input.h"

namespace quillon::platform {

struct HookEvent {
  enum class Type { ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };
  Type type = Type::ButtonDown;
  MouseButton button = MouseButton::Left;  // button events
  int wheelDelta = 0;                      // wheel: 120 per notch, positive away from the user
  int virtualKey = 0;                      // key events: the Win32 virtual-key code
  int x = 0;                               // screen position of the pointer
  int y = 0;
  std::int64_t timeMs = 0;  // on the steady clock of `steadyMilliseconds`
};

// Milliseconds of the monotonic clock the real backends stamp events with.
std::int64_t steadyMilliseconds();

// Watches without taking anything away from other programs: no grab, every
// event still reaches its window. Events arrive in the order they happened.
class InputHooks {
 public:
  virtual ~InputHooks() = default;
  // Starts watching. `wake` may be called from any thread whenever events are
  // waiting; the owner then calls take() on its own thread. False when the
  // backend cannot watch (then nothing runs).
  virtual bool start(std::function<void()> wake) = 0;
  // Stops watching. When it returns no thread or connection of the watch is
  // left and take() yields every event that happened before the call.
  virtual void stop() = 0;
  // The events waiting, oldest first.
  virtual std::vector<HookEvent> take() = 0;
  virtual bool running() const = 0;
};

}  // namespace quillon::platform
