#include "ops/expression/expression_evaluator.h"

namespace quillon::ops::expression {
namespace {

class Evaluator {
 public:
  explicit Evaluator(const ParsedExpression& expression) : expression_(expression) {}

  std::optional<Value> evaluate(int index) const {
    const Node& node = expression_.nodes[static_cast<std::size_t>(index)];
    switch (node.kind) {
      case NodeKind::Literal:
        return node.literal;
      case NodeKind::Sign: {
        const auto operand = evaluate(node.operands[0]);
        if (!operand) return std::nullopt;
        return applySign(node.negate, *operand);
      }
      case NodeKind::Chain:
        return chain(node);
      case NodeKind::Call:
        return call(node);
    }
    return std::nullopt;
  }

 private:
  std::optional<Value> chain(const Node& node) const {
    auto left = evaluate(node.operands[0]);
    for (std::size_t i = 0; left && i < node.ops.size(); ++i) {
      const BinaryOp op = node.ops[i];
      if (isLogical(op)) {
        left = logical(op, *left, node.operands[i + 1]);
        continue;
      }
      const auto right = evaluate(node.operands[i + 1]);
      if (!right) return std::nullopt;
      if (isComparison(op)) {
        const auto result = compareValues(op, *left, *right);
        left = result ? std::optional<Value>(*result) : std::nullopt;
      } else {
        left = applyArithmetic(op, *left, *right);
      }
    }
    return left;
  }

  // "and" and "or" skip their right operand once the left one decides.
  std::optional<Value> logical(BinaryOp op, const Value& left, int rightIndex) const {
    const bool* a = std::get_if<bool>(&left);
    if (!a) return std::nullopt;
    if (op == BinaryOp::And && !*a) return Value{false};
    if (op == BinaryOp::Or && *a) return Value{true};
    const auto right = evaluate(rightIndex);
    const bool* b = right ? std::get_if<bool>(&*right) : nullptr;
    if (!b) return std::nullopt;
    return Value{op == BinaryOp::Xor ? *a != *b : *b};
  }

  std::optional<Value> argument(const Node& node, std::size_t i) const {
    const auto value = evaluate(node.operands[i]);
    if (!value) return std::nullopt;
    return convert(*value, node.function->parameters[i]);
  }

  std::optional<Value> call(const Node& node) const {
    const FunctionInfo& function = *node.function;
    if (!function.apply) return choose(node);
    std::vector<Value> arguments;
    for (std::size_t i = 0; i < node.operands.size(); ++i) {
      auto value = argument(node, i);
      if (!value) return std::nullopt;
      arguments.push_back(std::move(*value));
    }
    return function.apply(arguments);
  }

  // "iff": only the branch the condition picks is evaluated.
  std::optional<Value> choose(const Node& node) const {
    const auto condition = argument(node, 0);
    if (!condition) return std::nullopt;
    return argument(node, std::get<bool>(*condition) ? 1 : 2);
  }

  const ParsedExpression& expression_;
};

}  // namespace

std::optional<Value> evaluateExpression(const ParsedExpression& expression) {
  const auto value = Evaluator(expression).evaluate(expression.root);
  if (!value) return std::nullopt;
  return convert(*value, expression.resultType);
}

std::optional<std::string> evaluateToText(const ParsedExpression& expression) {
  const auto value = evaluateExpression(expression);
  if (!value) return std::nullopt;
  return toText(*value);
}

}  // namespace quillon::ops::expression
