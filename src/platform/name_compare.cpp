#include "platform/name_compare.h"

#include "platform/cp932.h"

namespace quillon::platform {

std::string foldedName(std::string_view name) {
  std::string folded(name);
  for (std::size_t pos = 0; pos < folded.size();) {
    const std::size_t length = cp932::charLength(folded, pos);
    if (length == 1 && folded[pos] >= 'A' && folded[pos] <= 'Z') folded[pos] += 'a' - 'A';
    pos += length;
  }
  return folded;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && foldedName(a) == foldedName(b);
}

}  // namespace quillon::platform
