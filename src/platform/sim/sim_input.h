#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace quillon::platform::sim {

// Records synthesised input in order and keeps the pointer position and the
// buttons and keys held down. `onEvent` sees each event as it happens, so a
// test can put it in one log with other things it records.
class SimInput : public Input {
 public:
  struct Event {
    enum class Kind { Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Character };
    Kind kind;
    int x = 0, y = 0;  // Move
    MouseButton button = MouseButton::Left;
    int value = 0;  // Wheel units, virtual key or character
    bool extended = false;
    bool operator==(const Event&) const = default;
  };
  using Kind = Event::Kind;

  void moveTo(int x, int y) override {
    pointer = {x, y};
    record({Kind::Move, x, y});
  }
  void buttonDown(MouseButton button) override {
    buttons.insert(button);
    record({Kind::ButtonDown, 0, 0, button});
  }
  void buttonUp(MouseButton button) override {
    buttons.erase(button);
    record({Kind::ButtonUp, 0, 0, button});
  }
  void wheel(int units) override { record({Kind::Wheel, 0, 0, {}, units}); }
  void keyDown(int virtualKey, bool extended = false) override {
    keys.insert(virtualKey);
    record(keyDownEvent(virtualKey, extended));
  }
  void keyUp(int virtualKey, bool extended = false) override {
    keys.erase(virtualKey);
    record(keyUpEvent(virtualKey, extended));
  }
  void typeCharacter(char32_t character) override {
    record({Kind::Character, 0, 0, {}, static_cast<int>(character)});
  }
  void beginTyping(std::u32string_view upcoming, bool keysLetGoAtOnce) override {
    typingHints.emplace_back(upcoming);
    lettingGoAtOnce.push_back(keysLetGoAtOnce);
    ++typingDepth;
  }
  void endTyping() override {
    if (--typingDepth == 0) unsentKeys = 0;
  }
  void sendQueued() override { unsentKeys = 0; }
  std::optional<bool> lockKeyOn(LockKey key) override {
    const auto it = locks.find(key);
    if (it == locks.end()) return std::nullopt;
    return it->second;
  }

  static Event keyDownEvent(int key, bool extended = false) {
    return {Kind::KeyDown, 0, 0, {}, key, extended};
  }
  static Event keyUpEvent(int key, bool extended = false) {
    return {Kind::KeyUp, 0, 0, {}, key, extended};
  }
  static Event buttonUpEvent(MouseButton button) { return {Kind::ButtonUp, 0, 0, button}; }

  std::vector<Event> events;
  std::pair<int, int> pointer{0, 0};
  std::set<MouseButton> buttons;
  std::set<int> keys;
  std::map<LockKey, bool> locks;            // lock keys the test has set; others unknown
  std::vector<std::u32string> typingHints;  // what each beginTyping() announced
  std::vector<bool> lettingGoAtOnce;        // and whether its keys are let go at once
  int typingDepth = 0;                      // begun and not yet ended
  // Key events of a text since the last sendQueued(): what a backend that
  // holds them back would not have sent yet.
  int unsentKeys = 0;
  std::function<void(const Event&)> onEvent;

 private:
  void record(const Event& event) {
    events.push_back(event);
    const bool key =
        event.kind == Kind::KeyDown || event.kind == Kind::KeyUp || event.kind == Kind::Character;
    if (key && typingDepth > 0) ++unsentKeys;
    if (onEvent) onEvent(event);
  }
};

}  // namespace quillon::platform::sim
