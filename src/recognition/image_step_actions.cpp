#include "recognition/image_step_actions.h"

#include "model/four_digit.h"

namespace quillon::recognition {

bool jumpByRule(std::string_view list, std::string_view line, std::string_view labelMarker,
                const JumpTable& table, ops::PlayerServices& player) {
  std::string listText(list), lineText(line);
  if (list == labelMarker) {
    const auto place = table.findLabel ? table.findLabel(line) : std::nullopt;
    if (place) {
      listText = std::to_string(place->list);
      lineText = std::to_string(place->line);
    }
  }
  if (listText != labelMarker) {
    const int listNumber = integerOr(listText, 0);
    if (listNumber > 3) return false;
    if (listNumber >= 1) {
      const int length = table.listLength ? table.listLength(listNumber) : 0;
      if (integerOr(lineText, 0) > length) return false;
    }
  }
  player.setJumpTaken();
  player.jump(listText + "," + lineText);
  return true;
}

int integerOr(std::string_view text, int otherwise) {
  return model::parseDecimal(text).value_or(otherwise);
}

int halfRoundedToEven(int size) {
  const int half = size / 2;
  if (size % 2 != 0 && half % 2 != 0) return half + 1;
  return half;
}

}  // namespace quillon::recognition
