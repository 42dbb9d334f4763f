#pragma once
// Synthesised pointer and keyboard input through the XTest extension.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keyboard_map.h"
#include "platform/x11/x11_typing_receiver.h"

namespace quillon::platform {

// Every event is synchronous: when a call returns, the server has handled it
// (the pointer is where it was put), as the Windows calls it stands in for;
// only while a text is typed (between beginTyping and endTyping) key events
// are merely queued, go out together (sendQueued, a change of the keyboard
// map, a full buffer), and endTyping waits for all of them.
// Virtual keys type what they type on a Japanese keyboard, whatever the
// server's layout; characters no key types go through spare keycodes, which
// are remapped only once the program receiving the keys has caught up with
// them, and given back at the end of the text. A key held down does not
// repeat (its repetition is off until it is released, or inside a text until
// the text ends; in a text whose keys are let go at once it is left alone).
//
// Reads and drops the events of its connection (keyboard map changes), so
// give it a connection of its own. On destruction it releases the keys and
// buttons it still holds down and gives the spare keycodes back.
class X11Input final : public Input {
 public:
  // nullptr when the server lacks the XTest or XKB extension.
  static std::unique_ptr<X11Input> create(std::shared_ptr<x11::X11Connection> connection);
  ~X11Input() override;

  void moveTo(int x, int y) override;
  void buttonDown(MouseButton button) override;
  void buttonUp(MouseButton button) override;
  void wheel(int units) override;
  void keyDown(int virtualKey, bool extended = false) override;
  void keyUp(int virtualKey, bool extended = false) override;
  void typeCharacter(char32_t character) override;
  void beginTyping(std::u32string_view upcoming, bool keysLetGoAtOnce) override;
  void endTyping() override;
  void sendQueued() override;
  std::optional<bool> lockKeyOn(LockKey key) override;

  // Gives the spare keycodes their empty mapping back now (they are also
  // given back on destruction).
  void restoreKeyboardMap();

 private:
  explicit X11Input(std::shared_ptr<x11::X11Connection> connection);
  // How a key is pressed: its keycode, and whether Shift and the third
  // level's modifier must be turned the other way around the press for it to
  // type the wanted keysym.
  struct Press {
    KeyCode keycode = 0;
    bool flipShift = false;
    bool flipLevel3 = false;
  };
  Press pressFor(int virtualKey, bool extended, bool mayRemap);
  Press pressTyping(KeySym keysym, bool mayRemap);
  void press(const Press& press);
  // The server repeats a key held down; an injected key on Windows does not.
  void stopRepeating(KeyCode keycode);
  void resumeRepeating(KeyCode keycode);
  // `keepsState`: an event of a pair that leaves the modifiers as they were.
  void sendKey(KeyCode keycode, bool down, bool keepsState = false);
  void sendButton(unsigned button, bool down);
  // Outside a text, each call ends with the server having handled it.
  void settleUnlessTyping();
  std::vector<KeyCode> heldKeycodes() const;
  // The keysyms of the characters after the one being typed that need a
  // spare keycode, for a few hundred characters.
  std::vector<KeySym> upcomingSpareKeysyms();

  std::shared_ptr<x11::X11Connection> x_;
  // Before the keyboard map, which waits for it until it is gone.
  x11::TypingReceiver receiver_;
  x11::KeyboardMap keyboard_;
  // Texts being typed (they nest), the characters announced for them and
  // how far typing has come through those.
  int typingDepth_ = 0;
  bool keysLetGoAtOnce_ = false;  // of the text being typed
  std::u32string upcoming_;
  std::size_t typed_ = 0;
  // Which keys repeat, known while a text is typed.
  std::optional<std::array<char, 32>> repeats_;
  // Keys down by virtual key and extended flag, with the keycode pressed.
  std::map<std::pair<int, bool>, KeyCode> heldKeys_;
  std::set<unsigned> heldButtons_;
  // Keys whose repetition is off while they are held.
  std::set<KeyCode> repeatStopped_;
  // Wheel units short of a notch, kept until the wheel turns on the same way.
  int wheelRest_ = 0;
};

}  // namespace quillon::platform
