#pragma once
// The list edits of the main window, on plain lists of operation lines so
// that the rules are the same whatever widget shows them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macro_document.h"

namespace quillon::ui {

// Where the placement rule put a new step: its index, and whether the list is
// to scroll to its end (appended) or only just far enough (inserted).
struct Placement {
  int index = 0;
  bool appended = false;
};

// After the single selected step when exactly one is selected, else at the end.
Placement placeNewStep(std::vector<std::string>& list, const std::vector<int>& selected,
                       std::string line);

// Deletes the selected steps, bottom up. Returns the step to select afterwards:
// the one now at the topmost deleted position, or the one before it when that
// is past the end; nullopt when the list is empty or nothing was deleted.
std::optional<int> deleteSteps(std::vector<std::string>& list, std::vector<int> selected);

// A drag inside one list. Without `copy` the step moves to the target's index;
// with it a copy goes after the target when the dragged step lies above it,
// before the target otherwise. Returns the index of the moved or copied step.
int dropWithinList(std::vector<std::string>& list, int from, int target, bool copy);

// A drag from another list: the step (or a copy of it) goes before `target`,
// or at the end when `target` is past the last entry. Returns its new index.
int dropAcrossLists(std::vector<std::string>& source, int from, std::vector<std::string>& target,
                    int targetIndex, bool copy);

// The comment field (bytes 235-435) of every selected step becomes `comment`
// (CP932, cut at 200 bytes without splitting a character) padded with blanks;
// a line too short to hold the field is padded first. Every other byte stays.
void setComment(std::vector<std::string>& list, const std::vector<int>& selected,
                std::string_view comment);

// Byte 646 read as a number; a missing or non-numeric byte counts as 0.
bool isCommentedOut(std::string_view line);
// Byte 437 (the condition flag) read the same way.
bool hasCondition(std::string_view line);

// The comment (bytes 235-434) without blanks at either end, for the comment box.
std::string commentOf(std::string_view line);

// Sets or clears the comment-out flag of every selected step.
void setCommentOut(std::vector<std::string>& list, const std::vector<int>& selected, bool on);

// Bytes 6-14 (X and Y) of every selected step become x and y, four digits
// each (clamped to 0-9999); the line is padded with blanks to 645 bytes.
void replacePoints(std::vector<std::string>& list, const std::vector<int>& selected, int x, int y);

// The one-level undo copy of all three lists.
struct UndoSnapshot {
  std::vector<std::string> begin, repeat, end;

  static UndoSnapshot of(const model::MacroDocument& document);
  void restoreInto(model::MacroDocument& document) const;
};

}  // namespace quillon::ui
