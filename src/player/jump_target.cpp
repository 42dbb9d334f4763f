#include "player/jump_target.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/four_digit.h"
#include "platform/cp932.h"

namespace quillon::player {
namespace {

int numberOr(const std::string& text, int fallback) {
  return model::parseDecimal(text).value_or(fallback);
}

JumpTarget stop() {
  return {};
}

JumpTarget endOfFile() {
  JumpTarget target;
  target.kind = JumpTarget::Kind::EndOfFile;
  return target;
}

}  // namespace

JumpTarget resolveJump(const model::TArrStr& fields, const JumpSituation& situation) {
  static const std::string kEndOfFile = cp932::sj("ﾌｧｲﾙ終了");
  static const std::string kStop = cp932::sj("停止");
  static const std::string kLabel = cp932::sj("ﾗﾍﾞﾙ指定");

  if (fields.empty()) return stop();
  std::string listField = fields[0];
  if (listField == kEndOfFile) return endOfFile();
  if (listField == kStop) return stop();
  if (fields.size() < 2) return stop();
  std::string lineField = fields[1];
  if (listField == kLabel && situation.labels) {
    // Without a match the field stays a word, which is no list number.
    if (const Label* label = findLabel(*situation.labels, lineField)) {
      listField = std::to_string(label->list);
      lineField = std::to_string(label->line);
    }
  }

  int list = numberOr(listField, 0);
  int line = numberOr(lineField, 0);
  if (list < 1 || list > 3 || line < 1 || line > situation.listLengths[list - 1]) return stop();

  // The pass the target line is played in, 1-based. The current pass never
  // lies beyond the repeat count, or the Repeat list would not end. Offsets
  // reach the limits of int, so passes are reckoned in 64 bits.
  std::int64_t pass =
      std::min<std::int64_t>(std::int64_t{situation.currentPass} + 1, situation.repeatCount);
  if (fields.size() >= 3) {
    const std::string& passField = fields[2];
    if (passField.starts_with('+') || passField.starts_with('-')) {
      const std::int64_t offset = numberOr(passField, 1);
      if (situation.currentPass + offset < 0) return stop();
      pass = situation.currentPass + 1 + offset;
      if (pass > situation.repeatCount) {
        // Past the last pass the macro goes on with its End list.
        if (situation.listLengths[2] == 0) return stop();
        list = 3;
        line = 1;
      }
    } else {
      pass = numberOr(passField, 1);
      if (pass < 1 || pass > situation.repeatCount) return stop();
    }
  }

  JumpTarget target;
  target.kind = JumpTarget::Kind::Line;
  target.list = list;
  target.line = line;
  // A pass of the Repeat list lies within 1..repeatCount here, so it fits an int.
  if (list == 2 && pass > 0) target.pass = static_cast<int>(pass);
  return target;
}

}  // namespace quillon::player
