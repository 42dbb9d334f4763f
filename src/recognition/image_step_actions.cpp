#include "recognition/image_step_actions.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/cp932.h"

namespace quillon::recognition {

bool jumpByRule(std::string_view list, std::string_view line, std::string_view labelMarker,
                const JumpTable& table, player::PlayerServices& player) {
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
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  if (i == text.size()) return otherwise;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  std::int64_t value = 0;
  // A leading '-' is taken by from_chars; a '+' was skipped above.
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    return otherwise;
  }
  if (first[0] == '-' && i > 0 && text[i - 1] == '+') return otherwise;
  return static_cast<int>(value);
}

std::string upperCased(std::string_view cp932) {
  std::string out(cp932);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (cp932::isLeadByte(byte) && i + 1 < out.size()) {
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      out[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return out;
}

int halfRoundedToEven(int size) {
  const int half = size / 2;
  if (size % 2 != 0 && half % 2 != 0) return half + 1;
  return half;
}

}  // namespace quillon::recognition
