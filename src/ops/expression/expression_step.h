#pragma once
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/value_destination.h"
#include "ops/variable_table.h"

namespace quillon::ops {

// What the expression step ("関　数") needs: the variable table for its
// result code, the sinks for the value, and the expansion of its fields.
struct ExpressionStepServices {
  VariableTable& variables;
  ValueSinks& sinks;
  model::FieldExpander* expander = nullptr;
};

// Result codes the step leaves in "!ERROR_CODE!".
inline constexpr std::string_view kKansuSuccess = "SUCCESS_KANSU";
inline constexpr std::string_view kKansuEmpty = "ERROR_KANSU_EMPTY";
inline constexpr std::string_view kKansuElements = "ERROR_KANSU_ELEMENTS";
inline constexpr std::string_view kKansuNoType = "ERROR_KANSU_NOTYPE";

// The parameter is "expression;destination". Sets the empty, elements or
// no-type code when the parameter is empty, has no ";", or holds no
// expression; otherwise evaluates it and, when the value's text is not
// empty, sets the success code and stores the text by the store-result
// rule. A failed evaluation stores nothing and leaves the code as it was;
// so does a clipboard that cannot be written.
void runExpressionStep(std::string_view parameter, ExpressionStepServices& services);

// Registers the step under its kind tag; `services` must outlive `registry`.
void registerExpressionStep(ExecutorRegistry& registry, ExpressionStepServices& services);

}  // namespace quillon::ops
