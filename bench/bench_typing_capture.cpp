// Typing and capture speed on a real desktop, beside the plain tools:
//  - typing: a 1,000-character ASCII text and a 200-character Japanese text
//    through the key string sender and the XTest input, all pauses 0, in
//    characters per second, with whether each run arrived unchanged: into a
//    terminal beside `xdotool type --delay 0`, timed until the terminal has
//    received every byte (or its last byte, when characters are lost on the
//    way); into a terminal, a GTK entry and a Qt line edit beside the
//    receiver's own limit, the same text pasted from the clipboard into the
//    same field (the fields are timed until Enter after the text has come
//    through), and beside the receiver's limit for key events, a bare loop of
//    XTest events with the text's keysyms put on the map beforehand. All of
//    it at the load the machine has, then again with two
//    CPU hogs the benchmark starts and ends;
//  - capture: the whole screen through X11Screen (a new BGRA picture each
//    time, and BGR into memory kept between captures, as image recognition
//    takes it) beside the floor, a bare XShmGetImage into a segment kept
//    between calls, and a plain XGetImage of the root window, median
//    milliseconds.
// It types and moves nothing on a person's desktop: unless it runs on the test
// desktop it starts itself inside tests/e2e/with-desktop.
//   bench_typing_capture           5 runs of each text, 30 captures
//   bench_typing_capture --quick   1 run, 5 captures, for a smoke run
//   ... --fields                   the GTK and Qt fields only, no capture
//   ... --capture                  the captures only
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/macro_settings.h"
#include "ops/key_string_sender.h"
#include "platform/cp932.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/virtual_clock.h"
#include "support/desktop_relaunch.h"
#include "support/gui_application.h"
// Last: these bring in Xlib, whose macros clash with names of the core.
#include "support/e2e_support.h"
// After GoogleTest (in e2e_support.h): Xlib defines None as a macro.
#include <X11/XKBlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/virtual_keys.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_properties.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_typing_receiver.h"
#include "support/field_sink.h"

namespace {

using namespace quillon;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using desktop_test::Child;
using desktop_test::FieldSink;
using desktop_test::Toolkit;
using desktop_test::TypingSink;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Printable ASCII that both tools type as it is: no character of the key
// string notation (+ ^ % ~ braces, parentheses, grave accent).
std::string asciiText(std::size_t length) {
  static const std::string alphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-/!?@#$&*=_<>[]|'\"";
  std::string text;
  unsigned state = 12345;
  while (text.size() < length) {
    state = state * 1103515245u + 12345u;
    text += alphabet[(state >> 16) % alphabet.size()];
  }
  return text;
}

// Ordinary Japanese prose (kanji, hiragana, katakana, full-width and
// half-width signs), `length` characters, UTF-8.
std::string japaneseText(std::size_t length) {
  static const std::u32string prose =
      U"今日は良い天気ですね。明日の会議は午後三時から始まります。資料を準備して、"
      U"ｶﾀｶﾅの確認もお願いします。ファイルを保存したら、①の手順に戻ってください～";
  std::u32string text;
  while (text.size() < length) text += prose;
  text.resize(length);
  return desktop_test::utf8Of(text);
}

// The characters of a UTF-8 text.
std::u32string codePoints(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

std::size_t distinctCharacters(const std::string& utf8) {
  const std::u32string characters = codePoints(utf8);
  return std::set<char32_t>(characters.begin(), characters.end()).size();
}

std::size_t characterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::ranges::count_if(
      utf8, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct Typing {
  const char* name;
  std::string utf8;
  std::size_t characters;
};

struct Typed {
  double ms = 0;               // from the first key until the last byte arrived
  bool exact = false;          // the whole text arrived unchanged
  std::size_t characters = 0;  // characters that arrived
  std::string got;             // what arrived, when it was not the text
};

// Where what arrived first departs from the text, for a run that changed.
std::string firstDifference(const std::string& expected, const std::string& got) {
  const auto [e, g] = std::ranges::mismatch(expected, got);
  std::size_t at = static_cast<std::size_t>(e - expected.begin());
  while (at > 0 && (static_cast<unsigned char>(expected[at]) & 0xC0) == 0x80) --at;
  const auto around = [&](const std::string& text) {
    std::string part = text.substr(at, 12);
    while (!part.empty() && (static_cast<unsigned char>(part.back()) & 0xC0) == 0x80)
      part.pop_back();
    if (!part.empty() && static_cast<unsigned char>(part.back()) >= 0xC0) part.pop_back();
    return part;
  };
  return "after character " + std::to_string(characterCount(expected.substr(0, at))) + ": \"" +
         around(expected) + "\" became \"" + around(got) + "\"";
}

// Types the text into the sink and waits until all of it has arrived, or
// until nothing has come for a while (a tool that loses characters).
template <class Type>
Typed timeTyping(TypingSink& sink, const std::string& utf8, Type&& type) {
  const std::size_t before = sink.size(), expected = before + utf8.size();
  const auto start = Clock::now();
  type();
  auto lastGrowth = Clock::now();
  std::size_t size = sink.size();
  // Under load a receiver may be held off the CPU for a good while.
  while (size < expected && Clock::now() - lastGrowth < 3s) {
    std::this_thread::sleep_for(1ms);
    if (const std::size_t now = sink.size(); now != size) {
      size = now;
      lastGrowth = Clock::now();
    }
  }
  const std::string received = sink.received().substr(std::min(before, sink.size()));
  return {std::chrono::duration<double, std::milli>(lastGrowth - start).count(), received == utf8,
          characterCount(received), received == utf8 ? "" : received};
}

// Median characters per second of the runs, and how many arrived unchanged.
struct Summary {
  double rate = 0;
  int exact = 0;
};

Summary summarise(const std::vector<Typed>& runs, std::size_t characters) {
  std::vector<double> rates;
  Summary summary;
  for (const Typed& t : runs) {
    // A run that never started (its field did not become ready) has no rate.
    if (t.ms > 0) rates.push_back(static_cast<double>(characters) / (t.ms / 1000.0));
    summary.exact += t.exact ? 1 : 0;
  }
  summary.rate = median(rates);
  return summary;
}

// The results of every run, in order: "yes" for each that arrived unchanged.
std::string perRun(const std::vector<Typed>& runs) {
  std::string out;
  for (const Typed& t : runs) out += t.exact ? " yes" : " NO";
  return out;
}

// The receiver's own limit for key events: every keysym of the text is on
// the keyboard map before the clock starts (those the layout lacks two a
// keycode), then a bare loop of XTest events, flushed once, types it.
class BareTyper {
 public:
  ~BareTyper() { unmap(); }

  // Maps what the layout lacks onto empty keycodes, and when those are too
  // few, onto keys the text does not use (given back afterwards); false when
  // even those are too few.
  bool prepare(const std::string& utf8) {
    unmap();
    // A connection that has not kept the map as it was.
    x_ = desktop_test::X11Connection::open();
    Display* d = x_->display();
    int min = 0, max = 0;
    XDisplayKeycodes(d, &min, &max);
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &perCode_);
    keys_.clear();
    std::set<KeyCode> used, modifiers;
    std::vector<KeySym> missing;
    for (const char32_t c : codePoints(utf8) + U"\r") {
      const KeySym sym = c == U'\r' ? XK_Return : platform::x11::keysymForCharacter(c);
      if (keys_.count(c)) continue;
      const KeyCode code = XKeysymToKeycode(d, sym);
      if (code && XkbKeycodeToKeysym(d, code, 0, 0) == sym) {
        keys_[c] = {code, false};
      } else if (code && XkbKeycodeToKeysym(d, code, 0, 1) == sym) {
        keys_[c] = {code, true};
      } else {
        keys_[c] = {0, missing.size() % 2 == 1};
        missing.push_back(sym);
        continue;
      }
      used.insert(code);
    }
    XModifierKeymap* modmap = XGetModifierMapping(d);
    for (int i = 0; i < 8 * modmap->max_keypermod; ++i) modifiers.insert(modmap->modifiermap[i]);
    XFreeModifiermap(modmap);
    // Empty keycodes first, then the highest (media keys and the like).
    std::vector<KeyCode> free;
    for (const bool empty : {true, false}) {
      for (int kc = max; kc >= min; --kc) {
        bool none = true;
        for (int i = 0; i < perCode_; ++i)
          none = none && map[(kc - min) * perCode_ + i] == NoSymbol;
        const auto code = static_cast<KeyCode>(kc);
        if (none == empty && !used.count(code) && !modifiers.count(code)) free.push_back(code);
      }
    }
    std::vector<KeyCode> borrowed(free.begin(),
                                  free.begin() + std::min(free.size(), (missing.size() + 1) / 2));
    if (borrowed.size() * 2 < missing.size()) {
      XFree(map);
      return false;
    }
    std::size_t next = 0;
    for (auto& [c, key] : keys_) {
      if (key.code == 0) {
        const KeySym sym = c == U'\r' ? XK_Return : platform::x11::keysymForCharacter(c);
        const auto at = std::find(missing.begin(), missing.end(), sym) - missing.begin();
        key = {borrowed[static_cast<std::size_t>(at) / 2], at % 2 == 1};
      }
    }
    for (const KeyCode code : borrowed) {
      std::vector<KeySym> old(map + (code - min) * perCode_, map + (code - min + 1) * perCode_);
      saved_.push_back({code, old});
      const std::size_t at = 2 * next++;
      KeySym pair[2] = {missing[at], at + 1 < missing.size() ? missing[at + 1] : missing[at]};
      XChangeKeyboardMapping(d, code, 2, pair, 1);
    }
    XFree(map);
    shift_ = XKeysymToKeycode(d, XK_Shift_L);
    XSync(d, False);
    // The receiver has read the new map before the clock starts.
    if (!saved_.empty()) platform::x11::TypingReceiver(x_).waitUntilCaughtUp();
    return true;
  }

  void type(const std::string& utf8) {
    Display* d = x_->display();
    for (const char32_t c : codePoints(utf8)) {
      const Key key = keys_.at(c);
      if (key.shift) XTestFakeKeyEvent(d, shift_, True, CurrentTime);
      XTestFakeKeyEvent(d, key.code, True, CurrentTime);
      XTestFakeKeyEvent(d, key.code, False, CurrentTime);
      if (key.shift) XTestFakeKeyEvent(d, shift_, False, CurrentTime);
    }
    const Key enter = keys_.at(U'\r');
    XTestFakeKeyEvent(d, enter.code, True, CurrentTime);
    XTestFakeKeyEvent(d, enter.code, False, CurrentTime);
    XFlush(d);
  }

 private:
  void unmap() {
    if (saved_.empty() || !x_) return;
    Display* d = x_->display();
    for (auto& [code, old] : saved_) XChangeKeyboardMapping(d, code, perCode_, old.data(), 1);
    saved_.clear();
    XSync(d, False);
  }

  struct Key {
    KeyCode code;
    bool shift;
  };
  std::shared_ptr<desktop_test::X11Connection> x_;
  std::map<char32_t, Key> keys_;
  int perCode_ = 0;
  std::vector<std::pair<KeyCode, std::vector<KeySym>>> saved_;
  KeyCode shift_ = 0;
};

// Waits until the window manager has handled everything sent to it so far:
// a window mapped now is managed (it has WM_STATE). Each change of the
// keyboard map costs the window manager a reload of its keyboard, and a tool
// that changes it for every character leaves it busy for many seconds,
// showing no new window meanwhile.
bool waitForWindowManager(desktop_test::X11Connection& x, std::chrono::seconds timeout) {
  Display* d = x.display();
  const Window probe = XCreateSimpleWindow(d, x.root(), 0, 0, 1, 1, 0, 0, 0);
  // It takes no focus: the terminal keeps it.
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = False;
  XSetWMHints(d, probe, &hints);
  XMapWindow(d, probe);
  XFlush(d);
  bool managed = false;
  for (const auto deadline = Clock::now() + timeout; !managed && Clock::now() < deadline;) {
    std::this_thread::sleep_for(5ms);
    managed = platform::x11::hasProperty(x, probe, "WM_STATE");
  }
  XDestroyWindow(d, probe);
  XSync(d, False);
  return managed;
}

// Releases every key still down (a tool ended while typing leaves some),
// so that the next receiver gets its keys as typed; how many there were.
int releaseKeysLeftDown(Display* d) {
  XSync(d, False);
  char keys[32] = {};
  XQueryKeymap(d, keys);
  int released = 0;
  for (int code = 8; code < 256; ++code) {
    if ((keys[code / 8] & (1 << (code % 8))) == 0) continue;
    XTestFakeKeyEvent(d, static_cast<unsigned>(code), False, CurrentTime);
    ++released;
  }
  XSync(d, False);
  return released;
}

struct Bench {
  TypingSink& sink;
  ops::KeyStringSender& sender;
  ops::KeyStringSender& paster;  // with the real clipboard
  platform::QtClipboard& clipboard;
  std::shared_ptr<desktop_test::X11Connection> connection;
  int runs;

  // Puts the text on the clipboard, before the clock starts: the limit is
  // the receiver's.
  void offer(const std::string& cp932) {
    clipboard.setText(cp932);
    const auto until = Clock::now() + 100ms;
    while (Clock::now() < until) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(1ms);
    }
  }

  // Pastes the offered text with Ctrl+V into whatever has the focus, serving
  // the clipboard until `arrived`.
  template <class Arrived>
  void paste(Arrived&& arrived, bool enter) {
    paster.send(enter ? "^v~" : "^v", 0);
    const auto deadline = Clock::now() + 20s;
    while (!arrived() && Clock::now() < deadline) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(200us);
    }
  }

  // The terminal: the key string sender, xdotool and the paste.
  bool terminal(const Typing& text, const char* load) {
    const std::string cp932 = cp932::sj(text.utf8);
    std::vector<Typed> ours, xdotool, pasted;
    int keysLeftDown = 0;
    for (int run = 0; run < runs; ++run) {
      // The focus back on the terminal, should anything have taken it.
      if (!sink.ready()) std::printf("the terminal did not take the focus back\n");
      ours.push_back(timeTyping(sink, text.utf8, [&] { sender.send(cp932, 0); }));
      xdotool.push_back(timeTyping(sink, text.utf8, [&] {
        Child tool({"xdotool", "type", "--delay", "0", "--", text.utf8}, {"LC_ALL=C.UTF-8"});
        tool.exits(60s);
      }));
      keysLeftDown += releaseKeysLeftDown(connection->display());
      // Not on the next runs' time, nor on the next window's start.
      if (!waitForWindowManager(*connection, 120s)) {
        std::printf("the window manager did not catch up with xdotool's keyboard maps\n");
      }
      const std::size_t expected = sink.size() + text.utf8.size();
      offer(cp932);
      pasted.push_back(timeTyping(sink, text.utf8,
                                  [&] { paste([&] { return sink.size() >= expected; }, false); }));
    }
    const Summary o = summarise(ours, text.characters), x = summarise(xdotool, text.characters),
                  p = summarise(pasted, text.characters);
    std::printf("typing %s into xterm, %zu characters (%zu different), %s, median of %d runs:\n",
                text.name, text.characters, distinctCharacters(text.utf8), load, runs);
    std::printf("  key string sender  %7.0f chars/s, arrived unchanged:%s\n", o.rate,
                perRun(ours).c_str());
    for (const Typed& t : ours) {
      if (!t.exact) std::printf("    changed %s\n", firstDifference(text.utf8, t.got).c_str());
    }
    std::printf("  xdotool --delay 0  %7.0f chars/s, arrived unchanged:%s", x.rate,
                perRun(xdotool).c_str());
    if (x.exact != runs) {
      std::printf(" (last run: %zu of %zu characters)", xdotool.back().characters, text.characters);
    }
    if (keysLeftDown > 0) std::printf(" (left %d keys down, released)", keysLeftDown);
    std::printf("\n  paste (the limit)  %7.0f chars/s, arrived unchanged:%s\n", p.rate,
                perRun(pasted).c_str());
    std::printf("  ratio to xdotool %.2f%s, paste time / typing time %.2f\n", o.rate / x.rate,
                text.characters > 500 ? " (goal 1.5)" : "", p.rate / o.rate);
    return o.exact == runs;
  }

  // A GTK entry or a Qt line edit, a fresh one per run: typed, then the
  // bare key events of the floor, then pasted.
  bool field(Toolkit toolkit, const Typing& text, const char* load) {
    const std::string cp932 = cp932::sj(text.utf8);
    std::vector<Typed> typed, bare, pasted;
    int notReady = 0;
    bool bareFits = true;
    BareTyper bareTyper;
    const auto timeField = [&](auto&& prepare, auto&& enterText) {
      // A connection of its own: the windows of ended programs leave errors behind.
      FieldSink field(desktop_test::X11Connection::open(), toolkit,
                      QUILLON_BINARY_DIR "/controls_target");
      if (!field.ready()) {
        ++notReady;
        return Typed{};
      }
      prepare();
      const auto start = Clock::now();
      enterText(field);
      const auto received = field.text(20s);
      const double ms = millisecondsSince(start);
      return Typed{ms, received == text.utf8, received ? characterCount(*received) : 0,
                   received && *received != text.utf8 ? *received : ""};
    };
    const auto nothing = [] {};
    for (int run = 0; run < runs; ++run) {
      typed.push_back(timeField(nothing, [&](FieldSink&) { sender.send(cp932 + "~", 0); }));
      if (bareFits) {
        bare.push_back(timeField([&] { bareFits = bareTyper.prepare(text.utf8); },
                                 [&](FieldSink&) {
                                   if (bareFits) bareTyper.type(text.utf8);
                                 }));
        if (!bareFits) bare.clear();
      }
      pasted.push_back(
          timeField([&] { offer(cp932); },
                    [&](FieldSink& field) { paste([&] { return field.entered(); }, true); }));
    }
    const Summary t = summarise(typed, text.characters), p = summarise(pasted, text.characters);
    const Summary b = summarise(bare, text.characters);
    std::printf("typing %s into a %s, %zu characters, %s, median of %d runs:\n", text.name,
                toolkit == Toolkit::Gtk ? "GTK entry (zenity)" : "Qt line edit", text.characters,
                load, runs);
    std::printf("  key string sender  %7.0f chars/s, arrived unchanged:%s\n", t.rate,
                perRun(typed).c_str());
    if (bareFits) {
      std::printf("  bare XTest (floor) %7.0f chars/s, arrived unchanged:%s\n", b.rate,
                  perRun(bare).c_str());
    } else {
      std::printf("  bare XTest (floor)  too few keycodes for the text's characters\n");
    }
    std::printf("  paste (the limit)  %7.0f chars/s, arrived unchanged:%s\n", p.rate,
                perRun(pasted).c_str());
    if (notReady > 0) std::printf("  %d fields did not become ready\n", notReady);
    for (const auto* runsOf : {&typed, &bare, &pasted}) {
      for (const Typed& r : *runsOf) {
        if (!r.exact && r.ms > 0) {
          std::printf("  a %s run that changed: %zu of %zu characters arrived, %s\n",
                      runsOf == &typed  ? "typed"
                      : runsOf == &bare ? "bare"
                                        : "pasted",
                      r.characters, text.characters, firstDifference(text.utf8, r.got).c_str());
          break;
        }
      }
    }
    std::printf("  typing time / paste time %.2f (goal 1.5)", p.rate / t.rate);
    if (bareFits) std::printf(", typing time / floor time %.2f", b.rate / t.rate);
    std::printf("\n");
    return t.exact == runs;
  }

  bool fieldsOnly;

  bool all(const Typing (&texts)[2], const char* load) {
    bool exact = true;
    for (const Typing& text : texts) {
      if (fieldsOnly) break;
      // The focus back on the terminal.
      if (!sink.ready()) {
        std::printf("the terminal did not take the focus back (%s)\n", load);
        return false;
      }
      exact = terminal(text, load) && exact;
    }
    for (const Toolkit toolkit : {Toolkit::Gtk, Toolkit::Qt}) {
      for (const Typing& text : texts) exact = field(toolkit, text, load) && exact;
    }
    return exact;
  }
};

}  // namespace

int main(int, char** argv) {
  // The capture figures are for a full-HD screen.
  setenv("QUILLON_SCREEN", "1920x1080", 0);
  if (const int status = bench::relaunchOnTestDesktop(argv, "bench_typing_capture",
                                                      "types and moves the pointer, so it ");
      status >= 0)
    return status;
  bool quick = false, fieldsOnly = false, captureOnly = false;
  for (int i = 1; argv[i]; ++i) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    fieldsOnly = fieldsOnly || std::strcmp(argv[i], "--fields") == 0;
    captureOnly = captureOnly || std::strcmp(argv[i], "--capture") == 0;
  }
  const int typingRuns = quick ? 1 : 5;
  const int captureRuns = quick ? 5 : 30;

  auto connection = desktop_test::X11Connection::open();
  auto input = platform::X11Input::create(desktop_test::X11Connection::open());
  if (!connection || !input) {
    std::fprintf(stderr, "bench_typing_capture: no display with XTest and XKB\n");
    return 1;
  }
  // Ctrl+V pastes the clipboard, as it does in the GTK and Qt fields.
  TypingSink sink(connection, {"-xrm",
                               "*VT100.translations: #override Ctrl<Key>v: "
                               "insert-selection(CLIPBOARD)"});
  if (!sink.ready()) {
    std::fprintf(stderr,
                 "bench_typing_capture: the terminal that receives the text did not come up\n");
    return 1;
  }

  model::MacroSettings settings;
  settings.keyPressLength = 0;
  platform::sim::VirtualClock clock;  // every pause is 0; nothing waits on it
  platform::sim::SimClipboard noClipboard;
  platform::sim::SimSystem system;
  ops::KeyStringSender sender(*input, clock, noClipboard, system, settings);
  // The paste limit's text comes from the real clipboard.
  desktop_test::ensureGuiApplication();
  platform::QtClipboard clipboard;
  ops::KeyStringSender paster(*input, clock, clipboard, system, settings);

  const Typing texts[] = {{"ASCII", asciiText(1000), 1000}, {"Japanese", japaneseText(200), 200}};
  Bench bench{sink, sender, paster, clipboard, connection, typingRuns, fieldsOnly};
  bool failed = !captureOnly && !bench.all(texts, "at the machine's load");
  if (!captureOnly) {
    // Busy loops, one per core of a two-core machine: typing must stay
    // exact when the receiver gets the CPU late.
    Child hogA({"sh", "-c", "while :; do :; done"}), hogB({"sh", "-c", "while :; do :; done"});
    failed = !bench.all(texts, "with two CPU hogs") || failed;
  }
  if (fieldsOnly) return failed ? 1 : 0;

  platform::X11Screen screen(connection);
  const auto size = screen.screenSize();
  if (!size) {
    std::fprintf(stderr, "bench_typing_capture: no screen size\n");
    return 1;
  }
  Display* display = connection->display();
  const int screenNumber = DefaultScreen(display);
  // The floor: the server writing the screen into a segment both sides keep.
  XShmSegmentInfo segment{};
  XImage* shared = XShmCreateImage(
      display, DefaultVisual(display, screenNumber), DefaultDepth(display, screenNumber), ZPixmap,
      nullptr, &segment, static_cast<unsigned>(size->width), static_cast<unsigned>(size->height));
  segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(shared->bytes_per_line) * shared->height,
             IPC_CREAT | 0600);
  segment.shmaddr = shared->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  XShmAttach(display, &segment);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);

  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(size->width) * size->height * 3);
  const platform::Rect whole{0, 0, size->width, size->height};
  std::vector<double> ours, reused, bare, plain;
  screen.captureScreen();  // the shared memory segment is made on first use
  for (int run = 0; run < captureRuns; ++run) {
    auto start = Clock::now();
    const auto image = screen.captureScreen();
    ours.push_back(millisecondsSince(start));
    failed = failed || !image;
    // Each capture is made whatever failed before it: the figures stay honest.
    start = Clock::now();
    const bool into = screen.captureInto(whole, platform::PixelLayout::bgr, bgr.data(),
                                         static_cast<std::size_t>(size->width) * 3);
    reused.push_back(millisecondsSince(start));
    start = Clock::now();
    const bool bareOk = XShmGetImage(display, connection->root(), shared, 0, 0, AllPlanes);
    bare.push_back(millisecondsSince(start));
    failed = failed || !into || !bareOk;
    start = Clock::now();
    XImage* raw = XGetImage(display, connection->root(), 0, 0, static_cast<unsigned>(size->width),
                            static_cast<unsigned>(size->height), AllPlanes, ZPixmap);
    plain.push_back(millisecondsSince(start));
    failed = failed || !raw;
    if (raw) XDestroyImage(raw);
  }
  XShmDetach(display, &segment);
  XSync(display, False);
  shmdt(segment.shmaddr);
  shared->data = nullptr;
  XDestroyImage(shared);
  std::printf("capture %dx%d, median of %d (%s):\n", size->width, size->height, captureRuns,
              screen.usesSharedMemory() ? "shared memory" : "XGetImage");
  std::printf("  X11Screen, new BGRA picture     %7.2f ms\n", median(ours));
  std::printf("  X11Screen, BGR into kept memory %7.2f ms\n", median(reused));
  std::printf("  bare XShmGetImage (the floor)   %7.2f ms\n", median(bare));
  std::printf("  plain XGetImage                 %7.2f ms\n", median(plain));
  std::printf("  ratio BGR capture / floor %.2f (goal 2), new picture / floor %.2f\n",
              median(reused) / median(bare), median(ours) / median(bare));
  return failed ? 1 : 0;
}
