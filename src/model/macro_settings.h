#pragma once
#include <string>
#include <string_view>

#include "model/shortcut_text.h"

namespace quillon::model {

// The per-file settings kept in the settings block of a macro file's header.
// The initialisers are the values of a document created without a template.
struct MacroSettings {
  int clickLength = 0;     // tenths of a second, 0-9
  int speedRate = 100;     // percent, 50-300
  int keyPressLength = 0;  // tenths of a second, 0-99
  bool askRepeatCount = false;
  int pasteMethod = 1;  // 0 Shift+Ins, 1 Ctrl+V, 2 direct API
  bool intervalInTenths = false;
  bool randomInterval = false;
  int randomIntervalLow = 0;  // 0-9999
  int randomIntervalHigh = 0;
  bool randomCoordinates = false;
  int randomXLow = 0;  // 0-9999 each
  int randomXHigh = 0;
  int randomYLow = 0;
  int randomYHigh = 0;
  bool startInTray = false;
  bool startTimer = false;
  int startHour = 0;
  int startMinute = 0;
  bool stopTimer = false;
  int stopHour = 0;
  int stopMinute = 0;
  bool stopAllAtStop = true;  // the stop-time action: stop everything ...
  bool runEndAtStop = false;  // ... or finish with the End list
  bool playAtLaunch = false;
  bool closeAtEnd = false;
  bool noMinimise = false;
  int keyInterval = 3;         // tenths of a second, 0-99
  int stepInterval = 10;       // hundredths of a second, 0-99
  int moveClickInterval = 50;  // hundredths
  int mouseInterval = 10;      // hundredths
  Shortcut playStopHotKey;
  Shortcut pauseHotKey;
  bool showMessage = false;
  int messagePosition = 0;  // 0 centre, 1 top left, 2 bottom left, 3 top right, 4 bottom right
  bool messageOnTop = false;
  std::string messageText;    // CP932, at most 256 bytes
  int conditionInterval = 1;  // hundredths of a second, 0-999

  friend bool operator==(const MacroSettings&, const MacroSettings&) = default;
};

inline constexpr std::size_t kSettingsBlockSize = 425;

// The settings block (without the header's marker): 425 bytes for values in
// their ranges; a value longer than its field widens the field.
std::string encodeSettingsBlock(const MacroSettings& settings);

// Reads a settings block with the reader's tolerance. `previous` supplies the
// message group (and condition interval) when a field of the timer group is
// not a number; `strictFailed`, when given, tells whether that happened.
MacroSettings decodeSettingsBlock(std::string_view block, const MacroSettings& previous,
                                  bool* strictFailed = nullptr);

// Settings of a new document without a template: defaults, but keeping the
// interval unit, random interval, random coordinates with their bounds and the
// condition interval of `current`.
MacroSettings newDocumentSettings(const MacroSettings& current);

}  // namespace quillon::model
