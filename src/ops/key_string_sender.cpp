#include "ops/key_string_sender.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "ops/key_names.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

using platform::Milliseconds;

constexpr std::size_t kComputerNameMax = 15;
// Modifiers and groups nest by recursion; a text (a clipboard, say) nesting
// deeper than this ends the sending instead of overflowing the stack.
constexpr int kMaxNesting = 256;

enum class Flow { Go, Stop };

// A bare comma and "{,}" both become "{,}", so a comma is always typed as a
// comma. Walks by characters so a trail byte is never taken for a brace.
std::string normaliseCommas(std::string_view text) {
  if (text.find(',') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.substr(pos, 3) == "{,}") {
      out += "{,}";
      pos += 3;
    } else if (text[pos] == ',') {
      out += "{,}";
      ++pos;
    } else if (cp932::isLeadByte(static_cast<unsigned char>(text[pos])) &&
               text.substr(pos + 1, 1) == ",") {
      // A lead byte before a comma is no character and the walk drops it;
      // kept, it would pair with the "{" written for the comma.
      ++pos;
    } else {
      std::size_t len = cp932::charLength(text, pos);
      out.append(text.substr(pos, len));
      pos += len;
    }
  }
  return out;
}

// The one Unicode character of a CP932 double-byte pair; nullopt when the
// pair is not a character.
std::optional<char32_t> doubleByteCharacter(std::string_view pair) {
  auto utf8 = cp932::toUtf8Strict(pair);
  if (!utf8 || utf8->empty()) return std::nullopt;
  auto bytes = reinterpret_cast<const unsigned char*>(utf8->data());
  std::size_t length = utf8->size();
  char32_t c;
  std::size_t need;
  if (bytes[0] < 0x80) {
    c = bytes[0];
    need = 1;
  } else if ((bytes[0] & 0xE0) == 0xC0) {
    c = bytes[0] & 0x1F;
    need = 2;
  } else if ((bytes[0] & 0xF0) == 0xE0) {
    c = bytes[0] & 0x0F;
    need = 3;
  } else {
    c = bytes[0] & 0x07;
    need = 4;
  }
  if (length != need) return std::nullopt;
  for (std::size_t i = 1; i < need; ++i) c = (c << 6) | (bytes[i] & 0x3F);
  return c;
}

// A repeat count: the whole text as a decimal number, else 0.
int repeatCount(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// The characters of a key string that are typed as characters rather than
// keys, in order: what the input is told to make ready for. It reads every
// character alike (a braced name's letters too), which a hint may.
std::u32string charactersTyped(std::string_view text) {
  std::u32string characters;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (cp932::isLeadByte(c) && pos + 1 < text.size()) {
      if (auto character = doubleByteCharacter(text.substr(pos, 2))) {
        characters += *character;
        pos += 2;
        continue;
      }
    } else if (auto key = keyForCharacter(c); key && key->character != 0) {
      characters += key->character;
    }
    ++pos;
  }
  return characters;
}

}  // namespace

// One pass over one key string.
class KeyStringSender::Walk {
 public:
  Walk(KeyStringSender& sender, std::string text, int keyIntervalMs)
      : s_(sender), text_(std::move(text)), keyIntervalMs_(keyIntervalMs) {}

  void run() {
    while (pos_ < text_.size()) {
      Flow flow = unit();
      if (flow == Flow::Stop) return;
      pause(keyIntervalMs_);
    }
  }

 private:
  Flow unit() {
    if (pos_ >= text_.size()) return Flow::Go;
    if (depth_ >= kMaxNesting) return Flow::Stop;
    ++depth_;
    Flow flow = unitAtDepth();
    --depth_;
    return flow;
  }

  Flow unitAtDepth() {
    auto c = static_cast<unsigned char>(text_[pos_]);
    if (cp932::isLeadByte(c)) return doubleByte();
    ++pos_;
    switch (c) {
      case '+':
        return modified(vk::kShift);
      case '^':
        return modified(vk::kControl);
      case '%':
        return modified(vk::kMenu);
      case '`':
        return modified(vk::kLWin);
      case '~':
        s_.input_.keyDown(vk::kReturn);
        s_.input_.keyUp(vk::kReturn);
        return Flow::Go;
      case '{':
        return braced();
      case '(':
        return group();
      case '\r':
        // CR LF is one line break, not two.
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        break;
      default:
        break;
    }
    typeCharacter(c);
    return Flow::Go;
  }

  Flow doubleByte() {
    if (pos_ + 1 >= text_.size()) return Flow::Stop;
    if (auto character = doubleByteCharacter(std::string_view(text_).substr(pos_, 2))) {
      s_.input_.typeCharacter(*character);
      pos_ += 2;
    } else {
      ++pos_;  // not a character: drop the lead byte, keep what follows
    }
    return Flow::Go;
  }

  // The modifier is released whatever happens to the unit it holds.
  Flow modified(int modifierKey) {
    s_.input_.keyDown(modifierKey);
    Flow flow = unit();
    s_.input_.keyUp(modifierKey);
    return flow;
  }

  // The closing ")" is consumed.
  Flow group() {
    while (pos_ < text_.size() && text_[pos_] != ')') {
      if (unit() == Flow::Stop) return Flow::Stop;
    }
    if (pos_ < text_.size()) ++pos_;
    return Flow::Go;
  }

  Flow braced() {
    if (pos_ >= text_.size()) return Flow::Stop;
    std::optional<CharacterKey> key;
    if (text_[pos_] == '}') {
      key = keyForCharacter('}');
      ++pos_;
    } else {
      std::size_t end = pos_;
      while (end < text_.size() && text_[end] != ' ' && text_[end] != '}') {
        end += cp932::charLength(text_, end);
      }
      if (end >= text_.size()) return Flow::Stop;
      std::string name = text_.substr(pos_, end - pos_);
      pos_ = end;
      special(name);
      if (auto code = keyTableCode(name)) {
        key = CharacterKey{*code, false, 0};
      } else if (name.size() == 1) {
        key = keyForCharacter(static_cast<unsigned char>(name[0]));
      }
    }
    int count = 1;
    if (pos_ < text_.size() && text_[pos_] == ' ') {
      std::size_t close = text_.find('}', pos_ + 1);
      if (close == std::string::npos) return Flow::Stop;
      count = repeatCount(std::string_view(text_).substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
    } else {
      std::size_t close = text_.find('}', pos_);
      if (close == std::string::npos) return Flow::Stop;
      pos_ = close + 1;
    }
    if (key) pressRepeatedly(*key, count);
    return Flow::Go;
  }

  void special(const std::string& name) {
    platform::Input& in = s_.input_;
    // The keys before it arrive before a pause, the clipboard or the input
    // method acts.
    in.sendQueued();
    if (name == "WAIT") {
      pause(100);
    } else if (name == "CLIP") {
      typeClipboard();
    } else if (name == "CLIP2") {
      if (s_.clipboard_.text()) s_.send("^v", keyIntervalMs_);
    } else if (name == "NAME") {
      putComputerNameOnClipboard();
    } else if (name == "CLEAR") {
      s_.clipboard_.setText({});
    } else if (name == "CTRL") {
      tap(vk::kControl, false);
    } else if (name == "RCTRL") {
      tap(vk::kControl, true);
    } else if (name == "SHIFT") {
      tap(vk::kShift, false);
    } else if (name == "RSHIFT") {
      tap(vk::kShift, true);
    } else if (name == "NUMLOCKOFF" || name == "NUMLOCKON") {
      setLock(platform::LockKey::NumLock, vk::kNumLock, name == "NUMLOCKON");
    } else if (name == "CAPSLOCKOFF" || name == "CAPSLOCKON") {
      setLock(platform::LockKey::CapsLock, vk::kCapital, name == "CAPSLOCKON");
    } else if (name == "IMEON" || name == "IMEOFF") {
      if (s_.inputMethod_) s_.inputMethod_->setOpen(name == "IMEON");
    } else if (auto event = downOrUpEvent(name)) {
      if (event->down) {
        in.keyDown(event->virtualKey, event->extended);
      } else {
        in.keyUp(event->virtualKey, event->extended);
      }
      pause(holdMs());
    }
  }

  struct KeyEvent {
    int virtualKey;
    bool extended;
    bool down;
  };

  static std::optional<KeyEvent> downOrUpEvent(std::string_view name) {
    struct Held {
      std::string_view stem;
      int virtualKey;
      bool extended;
    };
    static constexpr Held kHeld[] = {
        {"CTRL", vk::kControl, false}, {"RCTRL", vk::kControl, true}, {"SHIFT", vk::kShift, false},
        {"RSHIFT", vk::kShift, true},  {"ALT", vk::kMenu, false},     {"RALT", vk::kMenu, true},
        {"WIN", vk::kLWin, false},     {"RWIN", vk::kRWin, true},     {"END", vk::kEnd, false},
    };
    for (const Held& h : kHeld) {
      if (name.size() <= h.stem.size() || name.substr(0, h.stem.size()) != h.stem) continue;
      std::string_view rest = name.substr(h.stem.size());
      if (rest == "DOWN") return KeyEvent{h.virtualKey, h.extended, true};
      if (rest == "UP") return KeyEvent{h.virtualKey, h.extended, false};
    }
    return std::nullopt;
  }

  // A lock whose state the backend cannot tell is left alone rather than
  // toggled blindly.
  void setLock(platform::LockKey lock, int virtualKey, bool wantOn) {
    std::optional<bool> on = s_.input_.lockKeyOn(lock);
    if (on && *on != wantOn) tap(virtualKey, false);
  }

  void typeClipboard() {
    auto text = s_.clipboard_.text();
    if (!text) return;
    auto& inProgress = s_.clipTextsInProgress_;
    if (std::find(inProgress.begin(), inProgress.end(), *text) != inProgress.end()) return;
    inProgress.push_back(*text);
    s_.send(*text, keyIntervalMs_);
    inProgress.pop_back();
  }

  void putComputerNameOnClipboard() {
    std::string name = cp932::fromUtf8(s_.system_.computerName());
    if (name.empty()) return;
    s_.clipboard_.setText(std::string(cp932::truncateAtCharBoundary(name, kComputerNameMax)));
  }

  // A plain character: held for the key press length.
  void typeCharacter(unsigned char c) {
    auto key = keyForCharacter(c);
    if (!key) return;
    if (key->character != 0) {
      s_.input_.typeCharacter(key->character);
      return;
    }
    if (key->shift) s_.input_.keyDown(vk::kShift);
    s_.input_.keyDown(key->virtualKey);
    pause(holdMs());
    s_.input_.keyUp(key->virtualKey);
    if (key->shift) s_.input_.keyUp(vk::kShift);
  }

  // A braced key: never held.
  void pressRepeatedly(const CharacterKey& key, int count) {
    if (count <= 0) return;
    platform::Input& in = s_.input_;
    if (key.character != 0) {
      for (int i = 0; i < count; ++i) in.typeCharacter(key.character);
      return;
    }
    if (key.shift) in.keyDown(vk::kShift);
    for (int i = 0; i < count; ++i) {
      in.keyDown(key.virtualKey);
      in.keyUp(key.virtualKey);
    }
    if (key.shift) in.keyUp(vk::kShift);
  }

  // Down and up, each followed by the key press length.
  void tap(int virtualKey, bool extended) {
    s_.input_.keyDown(virtualKey, extended);
    pause(holdMs());
    s_.input_.keyUp(virtualKey, extended);
    pause(holdMs());
  }

  int holdMs() const { return std::max(0, s_.settings_.keyPressLength) * 100; }

  void pause(int ms) {
    if (ms <= 0) return;
    s_.input_.sendQueued();
    s_.timers_.sleepFor(Milliseconds(ms));
  }

  KeyStringSender& s_;
  std::string text_;
  int keyIntervalMs_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

KeyStringSender::KeyStringSender(platform::Input& input, platform::Timers& timers,
                                 platform::Clipboard& clipboard, platform::System& system,
                                 const model::MacroSettings& settings,
                                 InputMethodSwitch* inputMethod)
    : input_(input),
      timers_(timers),
      clipboard_(clipboard),
      system_(system),
      settings_(settings),
      inputMethod_(inputMethod) {}

void KeyStringSender::send(std::string_view keyText, int keyIntervalMs) {
  // A zero byte ends the text.
  keyText = keyText.substr(0, keyText.find('\0'));
  std::string text = normaliseCommas(keyText);
  // Ended however the walk ends.
  struct Typing {
    platform::Input& input;
    ~Typing() { input.endTyping(); }
  } typing{input_};
  // Keys are let go at once unless pressed for a length or held by name
  // ({ENDDOWN}, {CTRLDOWN}, ...) across what follows.
  const bool letGoAtOnce = settings_.keyPressLength <= 0 && text.find("DOWN}") == std::string::npos;
  input_.beginTyping(charactersTyped(text), letGoAtOnce);
  Walk(*this, std::move(text), keyIntervalMs).run();
}

}  // namespace quillon::ops
