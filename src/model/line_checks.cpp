#include "model/line_checks.h"

#include <cstdio>

#include "model/four_digit.h"
#include "model/kind_table.h"
#include "platform/cp932.h"

namespace quillon::model {
namespace {

using Severity = LineProblem::Severity;

std::string quoted(std::string_view cp932Text) {
  return "\"" + cp932::toUtf8(cp932Text) + "\"";
}

// One byte for a message: itself when printable ASCII, else its hex value.
std::string describeByte(char byte) {
  auto b = static_cast<unsigned char>(byte);
  if (b >= 0x20 && b < 0x7F) return std::string("\"") + byte + "\"";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", b);
  return hex;
}

bool isBlank(std::string_view bytes) {
  return bytes.find_first_not_of(' ') == std::string_view::npos;
}

// Repeat key, X step, separator and Y step.
constexpr Column kStepArea{columns::kRepeatKey.offset, 10};

// Text columns and the pad byte after each. A non-blank pad byte is the trace
// of a text that ran past its column.
struct TextColumn {
  Column column;
  const char* name;
};
constexpr TextColumn kTextColumns[] = {{columns::kParameter, "parameter"},
                                       {columns::kComment, "comment"},
                                       {columns::kConditionParameter, "condition parameter"}};

// What most likely pushed the separator at `offset` out of place when no
// text column shows a trace of running long.
std::string widerColumnBefore(std::size_t offset, ListKind list) {
  switch (offset) {
    case 4:
      return "the delay is wider than 4 bytes";
    case 9:
      return "X is wider than 4 bytes";
    case 14:
      return "Y is wider than 4 bytes";
    case 21:
      return "the kind tag is not 6 bytes";
    case columns::kRepeatStepSeparator:
      return "the X step is wider than 4 bytes";
    case 233:
      return list == ListKind::Repeat ? "the Y step is wider than 4 bytes"
                                      : "the parameter runs past byte 222";
    case 435:
      return "the comment runs past byte 434";
    case 437:
      return "the condition flag is wider than 1 byte";
    case 439:
      return "the condition code is wider than 1 byte";
    case 646:
      return "the time-out or the comment-out flag is wider than its column";
    case 648:
      return "the response-time flag is wider than 1 byte";
  }
  return "an earlier column is wider than it should be";
}

struct Shift {
  std::size_t from;  // bytes from here on are not where they belong
  std::string cause;
};

Shift shiftBefore(std::string_view line, std::size_t separator, ListKind list) {
  for (const TextColumn& text : kTextColumns) {
    std::size_t pad = text.column.end();
    if (pad < separator && line[pad] != ' ') {
      return {pad, "the " + std::string(text.name) + " runs past byte " + std::to_string(pad)};
    }
  }
  return {separator, widerColumnBefore(separator, list)};
}

bool separatorInPlace(std::string_view line, std::size_t offset) {
  return offset >= line.size() || line[offset] == ',';
}

// Returns the 0-based offset from which bytes are shifted, or npos. Columns
// from there on are not examined further.
std::size_t checkSeparators(std::string_view line, ListKind list,
                            std::vector<LineProblem>& problems) {
  // A newly inserted Repeat step leaves the whole per-pass area blank.
  const bool stepArea = list == ListKind::Repeat && !isBlank(cutColumn(line, kStepArea));
  std::size_t misplaced = std::string_view::npos;
  for (std::size_t offset : columns::kSeparators) {
    if (stepArea && offset > columns::kRepeatStepSeparator &&
        !separatorInPlace(line, columns::kRepeatStepSeparator)) {
      misplaced = columns::kRepeatStepSeparator;
    } else if (!separatorInPlace(line, offset)) {
      misplaced = offset;
    }
    if (misplaced != std::string_view::npos) break;
  }
  if (misplaced == std::string_view::npos) return misplaced;
  Shift shift = shiftBefore(line, misplaced, list);
  problems.push_back({Severity::Error, "byte " + std::to_string(misplaced + 1) + " is " +
                                           describeByte(line[misplaced]) +
                                           " instead of \",\": " + shift.cause});
  return shift.from;
}

// A column is examined when it and the byte after it are in place.
bool examined(Column column, std::size_t misplaced) {
  return column.end() < misplaced;
}

// False when the player could not play the line at all.
bool checkRequiredNumbers(std::string_view line, std::size_t misplaced,
                          std::vector<LineProblem>& problems) {
  bool playable = true;
  const std::pair<Column, const char*> required[] = {
      {columns::kDelay, "delay"}, {columns::kX, "X"}, {columns::kY, "Y"}};
  for (const auto& [column, name] : required) {
    if (!examined(column, misplaced)) continue;
    std::string_view bytes = cutColumn(line, column);
    if (bytes.size() < column.width) {
      problems.push_back({Severity::Error, std::string(name) +
                                               " is missing: the line ends at byte " +
                                               std::to_string(line.size())});
      return false;
    }
    if (!parseDecimal(bytes)) {
      problems.push_back(
          {Severity::Error, std::string(name) + " " + quoted(bytes) + " is not a number"});
      playable = false;
    }
  }
  return playable;
}

// A recorded line may end inside the step area; a key text longer than the
// column is cut when played.
void checkCutParameter(std::string_view line, std::vector<LineProblem>& problems) {
  const std::size_t overflowFrom = columns::kParameter.end();
  if (line.size() <= overflowFrom || line.size() > columns::kYStep.end()) return;
  if (isBlank(line.substr(overflowFrom))) return;
  problems.push_back(
      {Severity::Warning, "the parameter runs past byte 222: only its first 200 bytes are played"});
}

bool isConditionCode(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '!' || c == '#';
}

void checkCondition(std::string_view line, std::size_t misplaced,
                    std::vector<LineProblem>& problems) {
  const std::size_t flagAt = columns::kConditionFlag.offset;
  const std::size_t codeAt = columns::kConditionCode.offset;
  if (examined(columns::kConditionFlag, misplaced) && flagAt < line.size()) {
    if (!parseDecimal(line.substr(flagAt, 1))) {
      problems.push_back(
          {Severity::Error, "condition flag " + describeByte(line[flagAt]) + " is not a number"});
    } else if (line[flagAt] == '1' && examined(columns::kConditionCode, misplaced) &&
               codeAt < line.size() && !isConditionCode(line[codeAt])) {
      problems.push_back({Severity::Error, "condition code " + describeByte(line[codeAt]) +
                                               " is unknown: the step would wait for its "
                                               "time-out"});
    }
  }
  const Column timeout = columns::kTimeout;
  if (examined(timeout, misplaced) && timeout.offset < line.size()) {
    std::string_view bytes = cutColumn(line, timeout);
    if (bytes.size() < timeout.width) {
      problems.push_back({Severity::Error, "time-out " + quoted(bytes) + " is cut short"});
    } else if (!parseDecimal(bytes)) {
      problems.push_back({Severity::Error, "time-out " + quoted(bytes) + " is not a number"});
    }
  }
}

void checkRepeatSteps(std::string_view line, ListKind list, std::size_t misplaced,
                      std::vector<LineProblem>& problems) {
  if (list != ListKind::Repeat || !examined(columns::kYStep, misplaced)) return;
  if (line.size() < columns::kYStep.end() || isBlank(cutColumn(line, kStepArea))) return;
  for (const auto& [column, name] :
       {std::pair{columns::kXStep, "X step"}, std::pair{columns::kYStep, "Y step"}}) {
    std::string_view bytes = cutColumn(line, column);
    if (!parseDecimal(bytes)) {
      problems.push_back({Severity::Warning, std::string(name) + " " + quoted(bytes) +
                                                 " is not a number: the step is not moved per "
                                                 "pass"});
    }
  }
}

void checkKindTag(std::string_view line, std::size_t misplaced,
                  std::vector<LineProblem>& problems) {
  if (!examined(columns::kKindTag, misplaced)) return;
  std::string_view tag = kindTagOf(line);
  if (isKnownToPlayer(tag) || isMouseActionTag(tag)) return;
  problems.push_back({Severity::Warning, "kind tag " + quoted(tag) +
                                             " is not a known kind: the player hands it to the "
                                             "mouse executor"});
}

}  // namespace

std::vector<LineProblem> checkLine(std::string_view line, ListKind list) {
  std::vector<LineProblem> problems;
  const std::size_t misplaced = checkSeparators(line, list, problems);
  // Which executor takes an unplayable line does not matter.
  if (checkRequiredNumbers(line, misplaced, problems)) checkKindTag(line, misplaced, problems);
  checkCutParameter(line, problems);
  checkCondition(line, misplaced, problems);
  checkRepeatSteps(line, list, misplaced, problems);
  return problems;
}

}  // namespace quillon::model
