#pragma once
// Which top-level windows a window target names: a mode digit and a title or
// class pattern, matched exactly (in double quotes) or as a part.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_expander.h"
#include "platform/windows.h"

namespace quillon::targeting {

enum class WindowMode {
  VisibleByTitle = 0,          // "0"
  AllByTitle = 1,              // "1"
  VisibleByClass = 2,          // "2"
  AllByClass = 3,              // "3"
  VisibleByTitleAndClass = 4,  // "4": "title;class", the one window found must be visible
  AllByTitleAndClass = 5,      // "5": "title;class"
};

// The mode written as the single digit "0" to "5"; nullopt for any other text.
std::optional<WindowMode> parseWindowMode(std::string_view digit);

// Title or class pattern of modes 0-3 against one text: a pattern enclosed in
// double quotes must equal the text between them; any other pattern must occur
// in the text. Byte comparison of CP932 texts, case-sensitive, never matching
// from inside a double-byte character. An empty pattern matches nothing.
bool patternMatches(std::string_view pattern, std::string_view text);

// The window that the system's find-by-title-and-class call returns: the first
// window, front to back, whose title and class equal the given ones exactly
// (nullopt: any). Hidden windows count.
std::optional<platform::WindowInfo> findWindow(const std::vector<platform::WindowInfo>& windows,
                                               const std::optional<std::string>& title,
                                               const std::optional<std::string>& className);

// The halves of a "title;class" pattern of modes 4 and 5, each without its
// enclosing double quotes; nullopt unless it splits into exactly two parts.
// The split expands each half fully when an expander is given.
struct TitleAndClass {
  std::string title;
  std::string className;
};
std::optional<TitleAndClass> splitTitleAndClass(std::string_view pattern,
                                                model::FieldExpander* expander);

// Modes 4 and 5 name one window by title and class; modes 0-3 match patterns.
bool isTitleAndClassMode(WindowMode mode);

// The text that modes 0-3 match on, as the system reads it: the title (at most
// 255 bytes) in the title modes, the class name (at most 511) in the others.
std::string_view matchedText(const platform::WindowInfo& window, WindowMode mode);

// The windows of `windows` (front to back) that a target of modes 0-3 names,
// in that order: visible ones only for modes 0 and 2, and never one whose
// matched text is empty. Empty for modes 4 and 5.
std::vector<platform::WindowInfo> matchingWindows(const std::vector<platform::WindowInfo>& windows,
                                                  WindowMode mode, std::string_view pattern);

// The one window that a "title;class" target of modes 4 and 5 names, found as
// findWindow() finds it; in mode 4 only when it is visible. nullopt for modes
// 0-3 and for a pattern that does not split into two parts.
std::optional<platform::WindowInfo> titleAndClassWindow(
    const std::vector<platform::WindowInfo>& windows, WindowMode mode, std::string_view pattern,
    model::FieldExpander* expander);

// Whether a window matching the target exists now. Modes 0-3 look at every
// window (visible ones only for 0 and 2) whose title or class, read as the
// system reads it (title at most 255 bytes, class at most 511), is not empty.
bool windowShown(platform::Windows& windows, WindowMode mode, std::string_view pattern,
                 model::FieldExpander* expander = nullptr);

// As above with the mode as written; a mode that is not one of the digits
// "0" to "5" matches nothing.
bool windowShown(platform::Windows& windows, std::string_view modeDigit, std::string_view pattern,
                 model::FieldExpander* expander = nullptr);

}  // namespace quillon::targeting
