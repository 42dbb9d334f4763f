#include "platform/x11/x11_input.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "platform/x11/virtual_keys.h"

namespace quillon::platform {
namespace {

constexpr int kWheelNotch = 120;
constexpr unsigned kWheelUp = 4, kWheelDown = 5;

unsigned xButton(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return 1;
    case MouseButton::Middle:
      return 2;
    case MouseButton::Right:
      return 3;
    case MouseButton::Back:
      return 8;
    case MouseButton::Forward:
      return 9;
  }
  return 1;
}

}  // namespace

std::unique_ptr<X11Input> X11Input::create(std::shared_ptr<x11::X11Connection> connection) {
  if (!connection) return nullptr;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(connection->display(), &eventBase, &errorBase, &major, &minor)) {
    return nullptr;
  }
  int opcode = 0;
  major = XkbMajorVersion;
  minor = XkbMinorVersion;
  if (!XkbQueryExtension(connection->display(), &opcode, &eventBase, &errorBase, &major, &minor)) {
    return nullptr;
  }
  return std::unique_ptr<X11Input>(new X11Input(std::move(connection)));
}

X11Input::X11Input(std::shared_ptr<x11::X11Connection> connection)
    : x_(std::move(connection)),
      receiver_(x_),
      keyboard_(x_, [this] { receiver_.waitUntilCaughtUp(); }) {}

X11Input::~X11Input() {
  // Nothing this program pressed may stay down once it is gone.
  for (const auto& [key, keycode] : heldKeys_) sendKey(keycode, false);
  for (const KeyCode keycode : std::set<KeyCode>(repeatStopped_)) resumeRepeating(keycode);
  for (const unsigned button : heldButtons_) sendButton(button, false);
  XSync(x_->display(), False);
}

void X11Input::settleUnlessTyping() {
  if (typingDepth_ > 0) return;
  XSync(x_->display(), False);
  keyboard_.forgetState();
  repeats_.reset();
}

std::vector<KeyCode> X11Input::heldKeycodes() const {
  std::vector<KeyCode> held;
  for (const auto& [key, code] : heldKeys_) held.push_back(code);
  return held;
}

void X11Input::beginTyping(std::u32string_view upcoming, bool keysLetGoAtOnce) {
  if (typingDepth_ == 0) keysLetGoAtOnce_ = keysLetGoAtOnce;
  // A text typed inside another (the clipboard's) comes before the rest of
  // the outer one.
  upcoming_ = std::u32string(upcoming) +
              (typingDepth_ > 0 ? upcoming_.substr(std::min(typed_, upcoming_.size())) : U"");
  typed_ = 0;
  ++typingDepth_;
}

void X11Input::endTyping() {
  if (typingDepth_ == 0 || --typingDepth_ > 0) return;
  upcoming_.clear();
  typed_ = 0;
  const std::vector<KeyCode> held = heldKeycodes();
  for (const KeyCode keycode : std::set<KeyCode>(repeatStopped_)) {
    if (std::find(held.begin(), held.end(), keycode) == held.end()) resumeRepeating(keycode);
  }
  // The one wait for the server of the whole text.
  XSync(x_->display(), False);
  keyboard_.restoreSpares(held);
  keyboard_.forgetState();
  repeats_.reset();
}

std::vector<KeySym> X11Input::upcomingSpareKeysyms() {
  constexpr std::size_t kLookAhead = 512;
  std::vector<KeySym> keysyms;
  const unsigned state = keyboard_.currentCoreState();
  const std::size_t end = std::min(upcoming_.size(), typed_ + kLookAhead);
  for (std::size_t i = typed_; i < end; ++i) {
    const KeySym keysym = x11::keysymForCharacter(upcoming_[i]);
    if (keysym == NoSymbol || keyboard_.keycodeTyping(keysym, state) ||
        keyboard_.keycodeTyping(keysym, state ^ ShiftMask)) {
      continue;
    }
    keysyms.push_back(keysym);
  }
  return keysyms;
}

void X11Input::moveTo(int x, int y) {
  XTestFakeMotionEvent(x_->display(), x_->screen(), x, y, CurrentTime);
  XSync(x_->display(), False);
}

void X11Input::sendButton(unsigned button, bool down) {
  XTestFakeButtonEvent(x_->display(), button, down ? True : False, CurrentTime);
  XSync(x_->display(), False);
}

void X11Input::buttonDown(MouseButton button) {
  heldButtons_.insert(xButton(button));
  sendButton(xButton(button), true);
}

void X11Input::buttonUp(MouseButton button) {
  heldButtons_.erase(xButton(button));
  sendButton(xButton(button), false);
}

void X11Input::wheel(int units) {
  if ((units > 0 && wheelRest_ < 0) || (units < 0 && wheelRest_ > 0)) wheelRest_ = 0;
  wheelRest_ += units;
  while (wheelRest_ >= kWheelNotch || wheelRest_ <= -kWheelNotch) {
    const bool up = wheelRest_ > 0;
    sendButton(up ? kWheelUp : kWheelDown, true);
    sendButton(up ? kWheelUp : kWheelDown, false);
    wheelRest_ += up ? -kWheelNotch : kWheelNotch;
  }
}

void X11Input::sendKey(KeyCode keycode, bool down, bool keepsState) {
  XTestFakeKeyEvent(x_->display(), keycode, down ? True : False, CurrentTime);
  // A text's keys go out together: one write for many events, and the
  // receiver reads them in batches rather than waking for each.
  if (typingDepth_ == 0) XFlush(x_->display());
  keyboard_.used(keycode, keepsState);
}

void X11Input::sendQueued() {
  XFlush(x_->display());
}

X11Input::Press X11Input::pressTyping(KeySym keysym, bool mayRemap) {
  // A key of the layout, as the modifiers stand or with Shift turned the
  // other way; only then a spare keycode, as changing the keyboard map costs
  // every program on the desktop a reload.
  const unsigned state = keyboard_.currentCoreState();
  if (const KeyCode code = keyboard_.keycodeTyping(keysym, state)) return {code, false};
  if (const KeyCode code = keyboard_.keycodeTyping(keysym, state ^ ShiftMask)) return {code, true};
  if (!mayRemap) return {};
  auto spare = keyboard_.spareHolding(keysym);
  if (!spare.keycode) spare = keyboard_.spareFor(keysym, upcomingSpareKeysyms(), heldKeycodes());
  if (!spare.keycode) return {};
  // The spare's level as the modifiers stand now (the change may have
  // brought a new state).
  const unsigned now = keyboard_.currentCoreState();
  const bool shifted = (now & ShiftMask) != 0;
  const bool level3 = (now & keyboard_.level3Mask()) != 0;
  return {spare.keycode, spare.shifted != shifted, spare.fourLevels && spare.level3 != level3};
}

X11Input::Press X11Input::pressFor(int virtualKey, bool extended, bool mayRemap) {
  const auto syms = x11::keysymsForVirtualKey(virtualKey, extended);
  if (!syms) return {};
  if (syms->character) {
    const bool shifted = (keyboard_.currentCoreState() & ShiftMask) != 0;
    return pressTyping(shifted ? syms->shifted : syms->plain, mayRemap);
  }
  KeyCode keycode = keyboard_.keycodeWith(syms->plain);
  if (!keycode && syms->fallback != NoSymbol) keycode = keyboard_.keycodeWith(syms->fallback);
  if (!keycode && mayRemap)
    keycode = keyboard_.spareFor(syms->plain, {}, heldKeycodes(), true).keycode;
  return {keycode, false};
}

void X11Input::press(const Press& how) {
  if (!how.flipShift && !how.flipLevel3) {
    sendKey(how.keycode, true);
    return;
  }
  // Each modifier is put back as it stood, so the state known before still
  // holds (no round trip to ask the server for it at the next character).
  // With a modifier off in the known state no key holds it: no round trips
  // to find them.
  struct Flip {
    unsigned mask;
    KeyCode key;  // pressed around the key when none holds the modifier
    std::vector<KeyCode> down;
  };
  std::vector<Flip> flips;
  const unsigned state = keyboard_.currentCoreState();
  if (how.flipShift) flips.push_back({ShiftMask, 0, {}});
  if (how.flipLevel3) flips.push_back({keyboard_.level3Mask(), 0, {}});
  for (Flip& flip : flips) {
    if ((state & flip.mask) != 0) flip.down = keyboard_.modifierKeysDown(flip.mask);
    if (flip.down.empty()) {
      flip.key = flip.mask == ShiftMask ? keyboard_.keycodeWith(XK_Shift_L) : keyboard_.level3Key();
    }
  }
  for (const Flip& flip : flips) {
    if (flip.key) sendKey(flip.key, true, true);
    for (const KeyCode code : flip.down) sendKey(code, false, true);
  }
  sendKey(how.keycode, true);
  for (auto flip = flips.rbegin(); flip != flips.rend(); ++flip) {
    if (flip->key) sendKey(flip->key, false, true);
    for (const KeyCode code : flip->down) sendKey(code, true, true);
  }
}

void X11Input::stopRepeating(KeyCode keycode) {
  if (!repeats_) {
    XKeyboardState state{};
    XGetKeyboardControl(x_->display(), &state);
    repeats_.emplace();
    std::copy(std::begin(state.auto_repeats), std::end(state.auto_repeats), repeats_->begin());
  }
  char& bits = (*repeats_)[keycode / 8];
  if ((bits & (1 << (keycode % 8))) == 0) return;
  XKeyboardControl control{};
  control.key = keycode;
  control.auto_repeat_mode = AutoRepeatModeOff;
  XChangeKeyboardControl(x_->display(), KBKey | KBAutoRepeatMode, &control);
  bits = static_cast<char>(bits & ~(1 << (keycode % 8)));
  repeatStopped_.insert(keycode);
}

void X11Input::resumeRepeating(KeyCode keycode) {
  if (repeatStopped_.erase(keycode) == 0) return;
  XKeyboardControl control{};
  control.key = keycode;
  control.auto_repeat_mode = AutoRepeatModeOn;
  XChangeKeyboardControl(x_->display(), KBKey | KBAutoRepeatMode, &control);
  if (repeats_)
    (*repeats_)[keycode / 8] = static_cast<char>((*repeats_)[keycode / 8] | (1 << (keycode % 8)));
}

void X11Input::keyDown(int virtualKey, bool extended) {
  const Press how = pressFor(virtualKey, extended, true);
  if (!how.keycode) return;
  heldKeys_[{virtualKey, extended}] = how.keycode;
  // Switching a key's repeat costs the receiver a keyboard-control notice
  // (Qt then takes some 300 keys a second instead of 10,000): a text whose
  // keys are let go in the same batch of requests leaves it alone, the
  // server's repeat never starts there.
  if (typingDepth_ == 0 || !keysLetGoAtOnce_) stopRepeating(how.keycode);
  press(how);
  settleUnlessTyping();
}

void X11Input::keyUp(int virtualKey, bool extended) {
  KeyCode keycode = 0;
  const auto it = heldKeys_.find({virtualKey, extended});
  if (it != heldKeys_.end()) {
    keycode = it->second;
    heldKeys_.erase(it);
  } else {
    // Released without having been pressed here: release the layout's key.
    keycode = pressFor(virtualKey, extended, false).keycode;
  }
  if (!keycode) return;
  sendKey(keycode, false);
  const bool stillHeld =
      std::any_of(heldKeys_.begin(), heldKeys_.end(),
                  [keycode](const auto& held) { return held.second == keycode; });
  // Inside a typed text a key's repeat comes back once, at the end of it.
  if (!stillHeld && typingDepth_ == 0) resumeRepeating(keycode);
  settleUnlessTyping();
}

void X11Input::typeCharacter(char32_t character) {
  // Where typing stands in the announced text: what comes after is what to
  // make ready for.
  constexpr std::size_t kResync = 64;
  const std::size_t end = std::min(upcoming_.size(), typed_ + kResync);
  for (std::size_t i = typed_; i < end; ++i) {
    if (upcoming_[i] == character) {
      typed_ = i + 1;
      break;
    }
  }
  const KeySym keysym = x11::keysymForCharacter(character);
  if (keysym == NoSymbol) return;
  const Press how = pressTyping(keysym, true);
  if (!how.keycode) return;
  press(how);
  sendKey(how.keycode, false);
  settleUnlessTyping();
}

std::optional<bool> X11Input::lockKeyOn(LockKey key) {
  const char* name = key == LockKey::CapsLock  ? "Caps Lock"
                     : key == LockKey::NumLock ? "Num Lock"
                                               : "Scroll Lock";
  Bool on = False;
  if (XkbGetNamedIndicator(x_->display(), x_->atom(name), nullptr, &on, nullptr, nullptr)) {
    return on == True;
  }
  // No such indicator: the locked modifier tells.
  const KeySym lockSym = key == LockKey::CapsLock  ? XK_Caps_Lock
                         : key == LockKey::NumLock ? XK_Num_Lock
                                                   : XK_Scroll_Lock;
  const unsigned mask = XkbKeysymToModifiers(x_->display(), lockSym);
  XkbStateRec state{};
  if (mask == 0 || XkbGetState(x_->display(), XkbUseCoreKbd, &state) != Success) {
    return std::nullopt;
  }
  return (state.locked_mods & mask) != 0;
}

void X11Input::restoreKeyboardMap() {
  XSync(x_->display(), False);
  keyboard_.restoreSpares(heldKeycodes());
}

}  // namespace quillon::platform
