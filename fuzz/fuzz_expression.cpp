// The expression evaluator: parse, evaluate, format.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ops/expression/expression_evaluator.h"
#include "ops/expression/expression_parser.h"

using namespace quillon::ops::expression;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = parseExpression(text);
  if (!parsed) return 0;
  evaluateExpression(*parsed);
  evaluateToText(*parsed);
  return 0;
}
