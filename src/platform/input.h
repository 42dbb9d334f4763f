#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon::platform {

enum class MouseButton { Left, Middle, Right, Back, Forward };

enum class LockKey { CapsLock, NumLock, ScrollLock };

// Synthesised pointer and keyboard input. Keys are Win32 virtual-key codes
// (the backend maps them to the keyboard layout); `extended` picks the
// right-hand variant of a modifier.
class Input {
 public:
  virtual ~Input() = default;
  virtual void moveTo(int x, int y) = 0;
  virtual void buttonDown(MouseButton button) = 0;
  virtual void buttonUp(MouseButton button) = 0;
  // One notch is 120 units; positive turns away from the user.
  virtual void wheel(int units) = 0;
  virtual void keyDown(int virtualKey, bool extended = false) = 0;
  virtual void keyUp(int virtualKey, bool extended = false) = 0;
  // Types one character that no key of the layout may produce.
  virtual void typeCharacter(char32_t character) = 0;

  // Around the typing of a text (they nest): `upcoming` are the characters
  // typeCharacter will be asked for, in order, so that a backend can make
  // ready for many at once; a hint only. In between, key events need not be
  // handled yet when a call returns; endTyping() waits until they are and
  // gives back what typing borrowed (spare keys). `keysLetGoAtOnce`: every
  // key of the text is released right after it is pressed (no press length).
  virtual void beginTyping(std::u32string_view /*upcoming*/, bool /*keysLetGoAtOnce*/) {}
  virtual void endTyping() {}
  // Inside a text, key events may be held back to go out together; this
  // sends them now, before the caller pauses or acts outside the keyboard.
  virtual void sendQueued() {}

  // Whether a lock key is on, as the keyboard's indicator shows it; nullopt
  // when not supported by this backend.
  virtual std::optional<bool> lockKeyOn(LockKey /*key*/) { return std::nullopt; }
};

}  // namespace quillon::platform
