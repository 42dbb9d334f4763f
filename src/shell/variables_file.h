#pragma once
#include <string_view>

#include "model/field_expander.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"

namespace quillon::shell {

// Follows a variables file ("-v"): every line of exactly two comma-separated
// fields either defines the variable named by the first field or, when that
// field is "!CLIP!", puts the second on the clipboard; other lines are
// ignored. Fields are expanded as the start-up code expands them (the name
// guarded, the value fully), line by line, so a value may use a variable of
// an earlier line. `text` is the file's CP932 content.
void applyVariablesFile(std::string_view text, ops::VariableTable& variables,
                        platform::Clipboard& clipboard, model::FieldExpander* expander);

}  // namespace quillon::shell
