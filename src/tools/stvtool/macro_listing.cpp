#include "macro_listing.h"

#include <sstream>

#include "platform/cp932.h"

namespace quillon::stvtool {
namespace {

using model::ListKind;


// Quoted UTF-8 with the characters that would break the one-line form escaped.
std::string quoted(const std::string& cp932) {
  std::string out = "\"";
  for (char c : cp932::toUtf8(cp932)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

const char* onOff(bool on) { return on ? "on" : "off"; }

std::string hotKey(const model::Shortcut& shortcut) {
  return shortcut.none() ? "none" : model::shortcutToText(shortcut);
}

std::string hhmm(int hour, int minute) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", hour, minute);
  return buffer;
}

void listStep(std::ostringstream& out, ListKind kind, std::size_t index,
              const std::string& line) {
  out << model::listKindName(kind) << ' ' << index + 1 << ": ";
  const model::ReadStep read = model::readStep(line, kind);
  if (!read) {
    out << "unreadable (" << read.fault->column << ' ' << quoted(read.fault->text)
        << " is not a number) " << quoted(line) << '\n';
    return;
  }
  const model::StepColumns& s = *read.step;
  out << "delay " << s.delay << ", x " << s.x << ", y " << s.y << ", kind "
      << quoted(s.kindTag) << ", parameter " << quoted(s.parameter);
  if (s.conditionFlag == 1) {
    out << ", condition " << s.conditionCode << ' ' << quoted(s.conditionParameter);
  } else {
    out << ", no condition";
  }
  out << ", time-out " << s.timeout << ", comment " << quoted(s.comment);
  if (kind == ListKind::Repeat && (s.repeatKey == 'R' || s.xStep != 0 || s.yStep != 0)) {
    out << ", per pass " << (s.repeatKey == 'R' ? "R " : "") << "x" << std::showpos << s.xStep
        << " y" << s.yStep << std::noshowpos;
  }
  if (s.commentOut == 1) out << ", commented out";
  if (s.responseTime == 1) out << ", measured as " << quoted(s.measuringPoint);
  out << '\n';
}

}  // namespace

std::string listSettings(const model::MacroSettings& s) {
  std::ostringstream out;
  out << "click length: " << s.clickLength << "/10 s\n"
      << "speed rate: " << s.speedRate << "%\n"
      << "key press length: " << s.keyPressLength << "/10 s\n"
      << "ask repeat count: " << onOff(s.askRepeatCount) << '\n'
      << "paste method: "
      << (s.pasteMethod == 0   ? "Shift+Ins"
          : s.pasteMethod == 1 ? "Ctrl+V"
          : s.pasteMethod == 2 ? "direct"
                               : "unknown")
      << '\n'
      << "delays in tenths: " << onOff(s.intervalInTenths) << '\n'
      << "random delay: " << onOff(s.randomInterval) << " (" << s.randomIntervalLow << "-"
      << s.randomIntervalHigh << ")\n"
      << "random coordinates: " << onOff(s.randomCoordinates) << " (x " << s.randomXLow << "-"
      << s.randomXHigh << ", y " << s.randomYLow << "-" << s.randomYHigh << ")\n"
      << "start in tray: " << onOff(s.startInTray) << '\n'
      << "start timer: " << onOff(s.startTimer) << ' ' << hhmm(s.startHour, s.startMinute)
      << '\n'
      << "stop timer: " << onOff(s.stopTimer) << ' ' << hhmm(s.stopHour, s.stopMinute)
      << (s.runEndAtStop ? " (run the End list)" : " (stop everything)") << '\n'
      << "play at launch: " << onOff(s.playAtLaunch) << '\n'
      << "close at end: " << onOff(s.closeAtEnd) << '\n'
      << "do not minimise: " << onOff(s.noMinimise) << '\n'
      << "key interval: " << s.keyInterval << "/10 s\n"
      << "step interval: " << s.stepInterval << "/100 s\n"
      << "move-click interval: " << s.moveClickInterval << "/100 s\n"
      << "mouse interval: " << s.mouseInterval << "/100 s\n"
      << "play/stop hot key: " << hotKey(s.playStopHotKey) << '\n'
      << "pause hot key: " << hotKey(s.pauseHotKey) << '\n'
      << "message: " << onOff(s.showMessage) << ", position " << s.messagePosition
      << ", on top " << onOff(s.messageOnTop) << ", text " << quoted(s.messageText) << '\n'
      << "condition interval: " << s.conditionInterval << "/100 s\n";
  return out.str();
}

std::string listSteps(const model::MacroDocument& document) {
  std::ostringstream out;
  for (ListKind kind : {ListKind::Begin, ListKind::Repeat, ListKind::End}) {
    const auto& lines = document.list(kind);
    out << "[" << model::listKindName(kind) << "] " << lines.size() << " steps\n";
    for (std::size_t i = 0; i < lines.size(); ++i) listStep(out, kind, i, lines[i]);
  }
  return out.str();
}

}  // namespace quillon::stvtool
