#pragma once
// Which of the window, image, colour and capture dialogs a kind or a
// condition opens from the item editor, and opening it.
#include <optional>
#include <string>
#include <string_view>

#include "model/kind_table.h"
#include "ui/item_editor_model.h"
#include "ui/picker_support.h"

class QWidget;

namespace quillon::ui {

bool opensSpecialDialog(model::ParameterDialog dialog);
bool opensSpecialPicker(ConditionPicker picker);

// The dialog of a kind (its tag tells the window list's use) on the step's
// parameter; the text written, or nullopt.
std::optional<std::string> openSpecialDialog(const PickerServices& services, QWidget* parent,
                                             model::ParameterDialog dialog,
                                             std::string_view kindTag,
                                             const std::string& parameter);
// The picker of a condition on its parameter.
std::optional<std::string> openSpecialPicker(const PickerServices& services, QWidget* parent,
                                             ConditionPicker picker,
                                             const std::string& conditionParameter);

}  // namespace quillon::ui
