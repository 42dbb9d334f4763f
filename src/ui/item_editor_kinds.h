#pragma once
// What the item editor offers and shows for each kind of step: the kind box's
// entries, and per kind the instruction above the parameter memo, the option
// button and which fields are open. Texts are CP932.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/kind_table.h"
#include "model/operation_line.h"

namespace quillon::ui {

struct KindPresentation {
  std::string instruction;
  std::string optionTip;  // empty: no tooltip
  bool optionEnabled = false;
  bool takesParameter = true;  // false: the memo is closed and its text kept out of the line
  bool position = false;       // X and Y
  bool keyButtons = false;
  bool repeatKey = false;     // chkPara, in the Repeat list
  bool perPassSteps = false;  // X and Y steps, in the Repeat list
  model::ParameterDialog dialog = model::ParameterDialog::None;
};

KindPresentation presentationOf(std::string_view tag);

// Whether the main window offers the insert command of a kind.
using KindOffered = std::function<bool(std::string_view tag)>;

// The kind box's entries in their order: the mouse and key names, then the
// kinds of the insert commands that are offered; the three pass-dependent
// kinds in the Repeat list only.
std::vector<std::string> editorKinds(model::ListKind list, const KindOffered& offered);

}  // namespace quillon::ui
