#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillon::model {

// The 8 bytes that open every step entry on the clipboard.
inline constexpr std::string_view kStepClipboardPrefix = "STVDATA>";

// The clipboard text for the selected entries of `list`: "STVDATA>" + line per
// entry, the entry nearest the end of the list first, joined by CR LF with no
// break after the last. Indices outside the list are ignored; "" when none.
std::string copySteps(const std::vector<std::string>& list, const std::vector<int>& selected);

// The clipboard text split into lines (CR LF, or LF alone), each without its
// first 8 bytes. The prefix is not checked.
std::vector<std::string> clipboardLines(std::string_view text);

// Whether the Paste command applies: the text starts with "STVDATA>".
bool isStepClipboardText(std::string_view text);

// Pastes the clipboard lines into `list` so that they arrive in their source
// order: appended at the end without a selection, else inserted right after
// the last selected entry. Returns the indices of the new entries, ascending.
std::vector<int> pasteSteps(std::vector<std::string>& list, const std::vector<int>& selected,
                            std::string_view clipboardText);

}  // namespace quillon::model
