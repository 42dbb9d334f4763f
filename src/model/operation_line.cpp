#include "model/operation_line.h"

#include <stdexcept>

#include "model/four_digit.h"

namespace quillon::model {
namespace {

// A numeric column counts only when the line holds all of its bytes.
std::optional<int> numberAt(std::string_view line, Column column) {
  if (line.size() < column.end()) return std::nullopt;
  return parseDecimal(line.substr(column.offset, column.width));
}

int optionalNumberAt(std::string_view line, Column column) {
  return numberAt(line, column).value_or(0);
}

std::string trimHalfSpacesBothEnds(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Bytes that end a line in the macro file and so would split a step in two.
constexpr std::string_view kLineBreakers("\r\n\0", 3);

void requireInRange(int value, int low, int high, const char* column) {
  if (value < low || value > high) {
    throw std::invalid_argument(std::string(column) + " " + std::to_string(value) +
                                " does not fit its column");
  }
}

void requireKindTag(std::string_view tag) {
  if (tag.size() != columns::kKindTag.width || tag.find_first_of(kLineBreakers) != tag.npos) {
    throw std::invalid_argument("kind tag must be exactly 6 bytes without line breaks");
  }
}

// A text longer than 200 bytes would shift every later column; a line break
// or NUL would split the line when the macro file is read back.
void appendTextField(std::string& out, std::string_view text, const char* column) {
  if (text.size() > columns::kMaxTextBytes) {
    throw std::invalid_argument(std::string(column) + " is longer than 200 bytes");
  }
  if (text.find_first_of(kLineBreakers) != std::string_view::npos) {
    throw std::invalid_argument(std::string(column) + " holds a line break or NUL byte");
  }
  out.append(text);
  out.append(columns::kTextFieldWidth - text.size(), ' ');
}

char flagByte(int value, const char* column) {
  requireInRange(value, 0, 9, column);
  return static_cast<char>('0' + value);
}

}  // namespace

std::string_view cutColumn(std::string_view line, Column column) {
  if (line.size() <= column.offset) return {};
  return line.substr(column.offset, column.width);
}

std::string_view kindTagOf(std::string_view line) {
  return cutColumn(line, columns::kKindTag);
}

std::string trimTrailingHalfSpaces(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

ReadStep readStep(std::string_view line, ListKind list) {
  StepColumns step;
  struct Required {
    Column column;
    const char* name;
    int* target;
  };
  for (const Required& r :
       {Required{columns::kDelay, "delay", &step.delay}, Required{columns::kX, "X", &step.x},
        Required{columns::kY, "Y", &step.y}}) {
    auto value = numberAt(line, r.column);
    if (!value) return {std::nullopt, LineFault{r.name, std::string(cutColumn(line, r.column))}};
    *r.target = *value;
  }

  step.kindTag = std::string(kindTagOf(line));
  step.parameter = trimTrailingHalfSpaces(cutColumn(line, columns::kParameter));
  step.comment = trimTrailingHalfSpaces(cutColumn(line, columns::kComment));

  // A condition flag without the code behind it means nothing.
  if (line.size() >= columns::kConditionCode.end()) {
    step.conditionFlag = optionalNumberAt(line, columns::kConditionFlag);
    step.conditionCode = line[columns::kConditionCode.offset];
  }
  step.conditionParameter = trimTrailingHalfSpaces(cutColumn(line, columns::kConditionParameter));
  step.timeout = optionalNumberAt(line, columns::kTimeout);
  step.commentOut = optionalNumberAt(line, columns::kCommentOut);
  step.responseTime = optionalNumberAt(line, columns::kResponseTime);
  step.measuringPoint = trimHalfSpacesBothEnds(cutColumn(line, columns::kMeasuringPoint));

  if (list == ListKind::Repeat) {
    step.repeatKey =
        line.size() > columns::kRepeatKey.offset ? line[columns::kRepeatKey.offset] : ',';
    auto xStep = numberAt(line, columns::kXStep);
    auto yStep = numberAt(line, columns::kYStep);
    if (xStep && yStep) {
      step.xStep = *xStep;
      step.yStep = *yStep;
    }
  }
  return {std::move(step), std::nullopt};
}

std::string buildLine(const StepColumns& step, ListKind list) {
  requireInRange(step.delay, 0, 9999, "delay");
  requireInRange(step.x, -999, 9999, "X");
  requireInRange(step.y, -999, 9999, "Y");
  requireInRange(step.timeout, 0, 9999, "time-out");
  requireKindTag(step.kindTag);

  std::string line;
  line.reserve(kFullLineLength);
  line += fourDigit(step.delay);
  line += ',';
  line += fourDigit(step.x);
  line += ',';
  line += fourDigit(step.y);
  line += ',';
  line += step.kindTag;
  line += ',';
  appendTextField(line, step.parameter, "parameter");
  if (list == ListKind::Repeat) {
    requireInRange(step.xStep, -999, 9999, "X step");
    requireInRange(step.yStep, -999, 9999, "Y step");
    line += step.repeatKey == 'R' ? 'R' : ',';
    line += fourDigit(step.xStep);
    line += ',';
    line += fourDigit(step.yStep);
  } else {
    line.append(10, ' ');
  }
  line += ',';
  appendTextField(line, step.comment, "comment");
  line += ',';
  line += flagByte(step.conditionFlag, "condition flag");
  line += ',';
  if (kLineBreakers.find(step.conditionCode) != std::string_view::npos) {
    throw std::invalid_argument("condition code must not be a line break or NUL byte");
  }
  line += step.conditionCode;
  line += ',';
  appendTextField(line, step.conditionParameter, "condition parameter");
  line += fourDigit(step.timeout);
  line += flagByte(step.commentOut, "comment-out flag");
  line += ',';
  line += flagByte(step.responseTime, "response-time flag");
  line += ',';
  appendTextField(line, step.measuringPoint, "measuring point");
  return line;
}

std::string newStepLine(std::string_view kindTag, int delay, int x, int y) {
  requireKindTag(kindTag);
  requireInRange(delay, 0, 9999, "delay");
  x = x < 0 ? 0 : x;
  y = y < 0 ? 0 : y;
  requireInRange(x, 0, 9999, "X");
  requireInRange(y, 0, 9999, "Y");

  std::string line;
  line.reserve(kNewStepLineLength);
  line += fourDigit(delay);
  line += ',';
  line += fourDigit(x);
  line += ',';
  line += fourDigit(y);
  line += ',';
  line += kindTag;
  line += ',';
  line.append(211, ' ');
  line += ',';
  line.append(201, ' ');
  line += ",0,0,";
  line.append(201, ' ');
  line += "0000";
  return line;
}

std::string setCommentOut(std::string_view line, bool commentOut) {
  const std::size_t flagAt = columns::kCommentOut.offset;
  std::string out(line.substr(0, flagAt));
  out.resize(flagAt, ' ');
  out += commentOut ? '1' : '0';
  if (line.size() > flagAt + 1) out.append(line.substr(flagAt + 1));
  return out;
}

const char* listKindName(ListKind kind) {
  switch (kind) {
    case ListKind::Begin:
      return "Begin";
    case ListKind::Repeat:
      return "Repeat";
    case ListKind::End:
      break;
  }
  return "End";
}

}  // namespace quillon::model
