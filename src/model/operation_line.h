#pragma once
// One step of a macro is a fixed-column CP932 byte string. Readers cut columns
// out of it, writers build the whole string; nothing parses a line into a
// structure and writes it back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::model {

enum class ListKind { Begin, Repeat, End };

// "Begin", "Repeat" or "End", for messages and listings.
const char* listKindName(ListKind kind);

// Where a column sits: 0-based offset and width in bytes.
struct Column {
  std::size_t offset;
  std::size_t width;
  constexpr std::size_t end() const { return offset + width; }
};

namespace columns {
inline constexpr Column kDelay{0, 4};
inline constexpr Column kX{5, 4};
inline constexpr Column kY{10, 4};
inline constexpr Column kKindTag{15, 6};
inline constexpr Column kParameter{22, 200};
inline constexpr Column kRepeatKey{223, 1};  // Repeat list only
inline constexpr Column kXStep{224, 4};      // Repeat list only
inline constexpr Column kYStep{229, 4};      // Repeat list only
inline constexpr Column kComment{234, 200};
inline constexpr Column kConditionFlag{436, 1};
inline constexpr Column kConditionCode{438, 1};
inline constexpr Column kConditionParameter{440, 200};
inline constexpr Column kTimeout{641, 4};
inline constexpr Column kCommentOut{645, 1};
inline constexpr Column kResponseTime{647, 1};
inline constexpr Column kMeasuringPoint{649, 200};

// Text columns are written padded to one byte more than the longest text, so
// the byte after each (never read) is always a space.
inline constexpr std::size_t kMaxTextBytes = 200;
inline constexpr std::size_t kTextFieldWidth = 201;

// 0-based offsets of the bytes that hold "," in every list.
inline constexpr std::size_t kSeparators[] = {4, 9, 14, 21, 233, 435, 437, 439, 646, 648};
// Between X step and Y step; "," in the Repeat list only.
inline constexpr std::size_t kRepeatStepSeparator = 228;
}  // namespace columns

inline constexpr std::size_t kFullLineLength = 850;     // as the item editor writes it
inline constexpr std::size_t kNewStepLineLength = 645;  // ends after the time-out

struct StepColumns {
  int delay = 0;
  int x = 0;
  int y = 0;
  std::string kindTag;    // 6 bytes on a well-formed line
  std::string parameter;  // raw, trailing half-width spaces removed
  int conditionFlag = 0;
  char conditionCode = '0';
  std::string conditionParameter;  // raw, trailing half-width spaces removed
  int timeout = 0;
  int commentOut = 0;
  int responseTime = 0;
  std::string measuringPoint;  // half-width spaces removed at both ends
  // Repeat list only: 'R' sends the key text once more per pass; the writer
  // stores anything else as ",".
  char repeatKey = ' ';
  int xStep = 0;
  int yStep = 0;
  std::string comment;  // trailing half-width spaces removed

  bool operator==(const StepColumns&) const = default;
};

// Why a line cannot be played: one of delay, X or Y is not a number.
struct LineFault {
  std::string column;  // "delay", "X" or "Y"
  std::string text;    // the bytes found there (may be empty)
};

struct ReadStep {
  std::optional<StepColumns> step;  // set when the line can be played
  std::optional<LineFault> fault;   // set otherwise

  explicit operator bool() const { return step.has_value(); }
};

// The bytes of `column` that `line` holds: fewer than its width (possibly
// none) when the line ends early.
std::string_view cutColumn(std::string_view line, Column column);

// Bytes 16-21, or what the line holds of them.
std::string_view kindTagOf(std::string_view line);

std::string trimTrailingHalfSpaces(std::string_view text);

// Reads every column the player needs. Short lines are accepted: missing text
// columns are empty and missing or non-numeric optional columns are 0 (a line
// that does not reach the condition code has no condition). The repeat key
// and the X and Y steps are read in the Repeat list only; when either step
// column is not a number both steps are 0, so no per-pass shift applies.
ReadStep readStep(std::string_view line, ListKind list);

// The complete 850-byte line. Throws std::invalid_argument naming the column
// when a value would shift later columns or break the line apart: a kind tag
// that is not 6 bytes, a text longer than 200 bytes or holding CR, LF or NUL,
// delay or time-out outside 0..9999, X, Y or a step outside -999..9999, or a
// flag outside 0..9. The repeat key and the steps are written in the Repeat
// list only; elsewhere those bytes are spaces.
std::string buildLine(const StepColumns& step, ListKind list);

// The 645-byte line of a newly inserted step: blank parameter, comment and
// condition parameter, no condition, time-out 0. Negative X and Y (a window
// partly off the screen, as the manual recorder sees it) are written as 0.
// Throws std::invalid_argument for a kind tag that is not 6 bytes, a negative
// delay, or a value above 9999.
std::string newStepLine(std::string_view kindTag, int delay = 0, int x = 0, int y = 0);

// Sets (true) or clears the comment-out flag: the first 645 bytes, padded
// with spaces when the line is shorter, then "1" or "0", then the rest of the
// line from byte 647 on, unchanged.
std::string setCommentOut(std::string_view line, bool commentOut);

}  // namespace quillon::model
