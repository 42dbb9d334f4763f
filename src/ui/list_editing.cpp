#include "ui/list_editing.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "model/operation_line.h"
#include "platform/cp932.h"

namespace quillon::ui {
namespace {

using model::columns::kComment;
using model::columns::kCommentOut;
using model::columns::kConditionFlag;
using model::columns::kTextFieldWidth;

bool flagIsOne(std::string_view line, std::size_t offset) {
  return line.size() > offset && line[offset] == '1';
}

std::vector<int> validSorted(const std::vector<std::string>& list, std::vector<int> selected) {
  std::erase_if(selected, [&](int i) { return i < 0 || i >= static_cast<int>(list.size()); });
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  return selected;
}

}  // namespace

Placement placeNewStep(std::vector<std::string>& list, const std::vector<int>& selected,
                       std::string line) {
  const std::vector<int> valid = validSorted(list, selected);
  if (valid.size() == 1) {
    const int index = valid.front() + 1;
    list.insert(list.begin() + index, std::move(line));
    return {index, false};
  }
  list.push_back(std::move(line));
  return {static_cast<int>(list.size()) - 1, true};
}

void replacePoints(std::vector<std::string>& list, const std::vector<int>& selected, int x, int y) {
  char point[16];
  std::snprintf(point, sizeof point, "%.4d,%.4d", std::clamp(x, 0, 9999), std::clamp(y, 0, 9999));
  for (const int row : validSorted(list, selected)) {
    std::string& line = list[static_cast<std::size_t>(row)];
    if (line.size() < 14) line.resize(14, ' ');
    line.replace(5, 9, point);
    if (line.size() < 645) line.resize(645, ' ');
  }
}

std::optional<int> deleteSteps(std::vector<std::string>& list, std::vector<int> selected) {
  selected = validSorted(list, std::move(selected));
  if (selected.empty()) return std::nullopt;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) list.erase(list.begin() + *it);
  if (list.empty()) return std::nullopt;
  return std::min(selected.front(), static_cast<int>(list.size()) - 1);
}

int dropWithinList(std::vector<std::string>& list, int from, int target, bool copy) {
  const int size = static_cast<int>(list.size());
  if (from < 0 || from >= size) return -1;
  target = std::clamp(target, 0, size - 1);
  std::string line = list[from];
  if (copy) {
    const int at = from < target ? target + 1 : target;
    list.insert(list.begin() + at, std::move(line));
    return at;
  }
  list.erase(list.begin() + from);
  list.insert(list.begin() + target, std::move(line));
  return target;
}

int dropAcrossLists(std::vector<std::string>& source, int from, std::vector<std::string>& target,
                    int targetIndex, bool copy) {
  if (from < 0 || from >= static_cast<int>(source.size())) return -1;
  std::string line = source[from];
  if (!copy) source.erase(source.begin() + from);
  const int at = std::clamp(targetIndex, 0, static_cast<int>(target.size()));
  target.insert(target.begin() + at, std::move(line));
  return at;
}

void setComment(std::vector<std::string>& list, const std::vector<int>& selected,
                std::string_view comment) {
  std::string field(cp932::truncateAtCharBoundary(comment, model::columns::kMaxTextBytes));
  field.resize(kTextFieldWidth, ' ');
  const std::vector<int> valid = validSorted(list, selected);
  for (auto it = valid.rbegin(); it != valid.rend(); ++it) {
    std::string& line = list[*it];
    if (line.size() < kComment.offset + kTextFieldWidth) {
      line.resize(kComment.offset + kTextFieldWidth, ' ');
    }
    line.replace(kComment.offset, kTextFieldWidth, field);
  }
}

bool isCommentedOut(std::string_view line) {
  return flagIsOne(line, kCommentOut.offset);
}

bool hasCondition(std::string_view line) {
  return flagIsOne(line, kConditionFlag.offset);
}

std::string commentOf(std::string_view line) {
  std::string_view text = model::cutColumn(line, kComment);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return model::trimTrailingHalfSpaces(text);
}

void setCommentOut(std::vector<std::string>& list, const std::vector<int>& selected, bool on) {
  for (const int i : validSorted(list, selected)) list[i] = model::setCommentOut(list[i], on);
}

UndoSnapshot UndoSnapshot::of(const model::MacroDocument& document) {
  return {document.begin, document.repeat, document.end};
}

void UndoSnapshot::restoreInto(model::MacroDocument& document) const {
  document.begin = begin;
  document.repeat = repeat;
  document.end = end;
}

}  // namespace quillon::ui
