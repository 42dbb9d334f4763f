#pragma once
// The auto recorder's core: turns the real mouse and keyboard events into
// operation lines. It keeps the recording buffer and the state between events;
// time comes in with each event, so it runs the same on a virtual clock.
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ops/key_names.h"
#include "platform/input_hooks.h"

namespace quillon::recording {

enum class Content { All, MouseOnly, KeysOnly };

// A key with the modifiers held for it, as the program's hot keys are given.
struct KeyChord {
  int virtualKey = 0;
  bool shift = false, ctrl = false, alt = false;
};

struct RecorderOptions {
  Content content = Content::All;
  // "固定": every line gets `fixedSeconds`; otherwise the seconds counter.
  bool fixedInterval = false;
  int fixedSeconds = 0;
  // The desktop's double-click time.
  int doubleClickMs = 500;
  // The program's own hot keys: pressing one is no typing of the macro.
  std::vector<KeyChord> ignoredKeys;
};

// A screen rectangle whose button events are not the user's macro (the
// recorder's own control window).
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

// A key text longer than this after a key is written out as a line of its own.
inline constexpr std::size_t kKeyTextFlushBytes = 189;
// The parameter column holds no more than this.
inline constexpr std::size_t kKeyTextMaxBytes = 200;

class Recorder {
 public:
  // A recording begins: the buffer is emptied, the hooks' state reset and
  // the seconds counter started at `nowMs`.
  void begin(const RecorderOptions& options, std::int64_t nowMs);
  // Pause: the pending keys are written out and the buffer handed over (and
  // emptied); events are ignored until resume(). Also the end of a recording.
  // A button still down at `nowMs` is released where it was pressed, so the
  // playback leaves nothing held.
  std::vector<std::string> stop(std::int64_t nowMs = 0);
  void resume(std::int64_t nowMs);
  bool recording() const { return recording_; }

  void handle(const platform::HookEvent& event);
  // Button events inside it are ignored; none by default.
  void setIgnoredArea(std::optional<ScreenArea> area) { ignored_ = area; }

  const std::vector<std::string>& buffer() const { return buffer_; }
  const std::string& pendingKeys() const { return keys_; }
  // The seconds counter: 0 for the first 1.2 s after an event, then one more
  // each second; 0 while it is stopped.
  int counterAt(std::int64_t nowMs) const;

 private:
  struct Press {
    std::optional<std::int64_t> time;
    // Down: its release is recorded wherever it happens. DownIgnored: pressed
    // on the ignored area, so its release is not the user's either.
    enum class State { Up, Down, DownIgnored } state = State::Up;
    int x = 0, y = 0;  // where it went down
  };
  Press* pressOf(platform::MouseButton button);
  // Whether a button event belongs to the recording, keeping the pairs.
  bool recordsButton(const platform::HookEvent& e);
  void resetHookState();
  int currentDelay(std::int64_t nowMs) const;
  void restartCounter(std::int64_t nowMs) { counterStart_ = nowMs; }
  void flushKeys();
  void onKeyDown(const platform::HookEvent& e);
  bool isHotKey(int virtualKey) const;
  void onButtonDown(const platform::HookEvent& e);
  void onButtonUp(const platform::HookEvent& e);
  bool nearLastPoint(int x, int y) const;
  bool withinDoubleClick(const Press& press, std::int64_t now) const;
  void addMouseLine(int delay, int x, int y, const std::string& kind);
  void removeLineBeforeLast();

  RecorderOptions options_;
  bool recording_ = false;
  std::optional<ScreenArea> ignored_;
  std::vector<std::string> buffer_;
  std::string keys_;
  int keyDelay_ = 0;
  std::string lastKind_;
  int pressDelay_ = 0;
  int lastX_ = 0, lastY_ = 0;
  Press left_, right_, middle_;
  std::optional<std::int64_t> counterStart_;
  // Keys down, by virtual key: the modifiers are read from it, so releasing
  // one of two held Shift keys keeps Shift held.
  std::bitset<256> held_;
  ops::HeldModifiers modifiers() const;
};

// The recorded line "%.4d,%.4d,%.4d,<kind>,": values outside 0-9999 are
// written as the nearest end (a point left of or above the screen as 0).
std::string recordedLine(int delay, int x, int y, const std::string& kind,
                         const std::string& last = {});

// Inserts recorded lines after the last selected line (at the top with no
// selection). Returns the index of the last line inserted; nullopt when
// there was none.
std::optional<int> insertRecordedLines(std::vector<std::string>& list,
                                       const std::vector<int>& selected,
                                       const std::vector<std::string>& lines);

}  // namespace quillon::recording
