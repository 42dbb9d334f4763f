#include "model/step_clipboard.h"

#include <algorithm>

namespace quillon::model {

std::string copySteps(const std::vector<std::string>& list, const std::vector<int>& selected) {
  std::vector<bool> isSelected(list.size(), false);
  for (int index : selected) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) isSelected[index] = true;
  }
  std::string text;
  // From the end of the list, so the entry nearest the end comes first.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (!isSelected[i]) continue;
    if (!text.empty()) text += "\r\n";
    text += kStepClipboardPrefix;
    text += list[i];
  }
  return text;
}

std::vector<std::string> clipboardLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find('\n', start);
    const std::size_t next = stop == std::string_view::npos ? text.size() : stop + 1;
    if (stop == std::string_view::npos) stop = text.size();
    if (stop > start && text[stop - 1] == '\r' && stop < text.size()) --stop;
    const std::string_view line = text.substr(start, stop - start);
    lines.emplace_back(line.size() > kStepClipboardPrefix.size()
                           ? line.substr(kStepClipboardPrefix.size())
                           : std::string_view{});
    start = next;
  }
  return lines;
}

bool isStepClipboardText(std::string_view text) {
  return text.starts_with(kStepClipboardPrefix);
}

std::vector<int> pasteSteps(std::vector<std::string>& list, const std::vector<int>& selected,
                            std::string_view clipboardText) {
  std::vector<std::string> lines = clipboardLines(clipboardText);
  int lastSelected = -1;
  for (int index : selected) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
      lastSelected = std::max(lastSelected, index);
    }
  }
  // The clipboard holds the entries in reverse list order; either rule below
  // brings them back into source order.
  const std::size_t at =
      lastSelected < 0 ? list.size() : static_cast<std::size_t>(lastSelected) + 1;
  std::reverse(lines.begin(), lines.end());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
              std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  std::vector<int> inserted(lines.size());
  for (std::size_t i = 0; i < inserted.size(); ++i) inserted[i] = static_cast<int>(at + i);
  return inserted;
}

}  // namespace quillon::model
