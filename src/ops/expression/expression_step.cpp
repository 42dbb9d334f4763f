#include "ops/expression/expression_step.h"

#include <optional>
#include <string>

#include "model/field_splitter.h"
#include "ops/expression/expression_evaluator.h"
#include "ops/expression/expression_parser.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

// The destination, field 1, gets the guarded expansion.
constexpr int kFieldMode = 1;

bool mentionsLine(std::string_view expression) {
  std::string lower(expression);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("line") != std::string::npos;
}

// The player's pass turned "!CR!" into line breaks; "line" splits its text
// at the marker, so it gets the marker back.
void restoreLineBreakMarkers(std::string& expression) {
  for (std::size_t at = 0; (at = expression.find("\r\n", at)) != std::string::npos; at += 4) {
    expression.replace(at, 2, "!CR!");
  }
}

// "!ERROR_CODE!" as it stands, to put back when the value could not be
// stored after all.
void restoreErrorCode(VariableTable& variables, const std::optional<std::string>& previous) {
  variables.setErrorCode(previous ? std::string_view(*previous) : VariableTable::kNull);
}

}  // namespace

void runExpressionStep(std::string_view parameter, ExpressionStepServices& services) {
  VariableTable& variables = services.variables;
  if (parameter.empty()) {
    variables.setErrorCode(kKansuEmpty);
    return;
  }
  const model::TDiv fields(parameter, ';', kFieldMode, services.expander);
  if (fields.Count() < 2) {
    variables.setErrorCode(kKansuElements);
    return;
  }
  std::string expression = fields.Fields()[0];
  const std::string& destination = fields.Fields()[1];
  if (mentionsLine(expression)) restoreLineBreakMarkers(expression);

  const auto parsed = expression::parseExpression(expression);
  if (!parsed) {
    variables.setErrorCode(kKansuNoType);
    return;
  }
  const auto text = expression::evaluateToText(*parsed);
  if (!text || text->empty()) return;

  const THensu* current = variables.find(VariableTable::kErrorCode);
  const std::optional<std::string> previous =
      current ? std::optional<std::string>(current->value) : std::nullopt;
  variables.setErrorCode(kKansuSuccess);
  if (!services.sinks.store(*text, destination)) restoreErrorCode(variables, previous);
}

void registerExpressionStep(ExecutorRegistry& registry, ExpressionStepServices& services) {
  registry.add(cp932::sj("関　数"), [&services](StepContext& context) {
    runExpressionStep(context.step.parameter, services);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
