#include "player/return_point.h"

#include <vector>

#include "model/four_digit.h"

namespace quillon::player {
namespace {

std::string_view trimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

int numberOrZero(std::string_view text) {
  return model::parseDecimal(trimSpaces(text)).value_or(0);
}

}  // namespace

std::string formatReturnPoint(const ReturnPoint& point) {
  return point.path + "," + std::to_string(point.list) + "," + std::to_string(point.index) + "," +
         std::to_string(point.repeatTotal);
}

ReturnPoint parseReturnPoint(std::string_view entry) {
  entry = trimSpaces(entry);
  // Cut the three numbers off the end; whatever precedes them is the path.
  std::vector<std::string_view> numbers;
  std::string_view rest = entry;
  while (numbers.size() < 3) {
    const auto comma = rest.rfind(',');
    if (comma == std::string_view::npos) break;
    numbers.insert(numbers.begin(), rest.substr(comma + 1));
    rest = rest.substr(0, comma);
  }
  // An entry with fewer fields fills the numbers in order; the rest read 0.
  ReturnPoint point;
  point.path = std::string(rest);
  int* const targets[] = {&point.list, &point.index, &point.repeatTotal};
  for (std::size_t i = 0; i < numbers.size(); ++i) *targets[i] = numberOrZero(numbers[i]);
  return point;
}

}  // namespace quillon::player
