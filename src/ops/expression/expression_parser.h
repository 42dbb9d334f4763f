#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "ops/expression/expression_functions.h"
#include "ops/expression/expression_operators.h"
#include "ops/expression/expression_value.h"

namespace quillon::ops::expression {

enum class NodeKind {
  Literal,  // `literal`
  Sign,     // `negate` applied to operands[0]
  Chain,    // operands[0] ops[0] operands[1] ops[1] ... from left to right
  Call,     // `function` with `operands` as its arguments
};

struct Node {
  NodeKind kind = NodeKind::Literal;
  Value literal;
  bool negate = false;
  std::vector<int> operands;  // indices into ParsedExpression::nodes
  std::vector<BinaryOp> ops;
  const FunctionInfo* function = nullptr;
};

// An expression's syntax tree, its nodes held flat so that no input can make
// building or dropping it recurse; the depth of the tree is bounded by
// kMaxNesting, which keeps the evaluation's recursion bounded as well.
struct ParsedExpression {
  std::vector<Node> nodes;
  int root = 0;
  ValueType resultType = ValueType::Integer;
};

// Parentheses and function calls nested deeper than this are refused.
inline constexpr int kMaxNesting = 64;

// Parses an expression and determines its result type. Precedence from
// tightest: the sign of an operand; "^"; "*", "/", "div", "mod"; "+", "-";
// the comparisons; "and", "or", "xor". Each level applies from left to
// right. The result type is taken from the tokens outside function
// arguments, the first kind found in this order winning: boolean
// (comparisons, logical operators, "true", "false", functions with a boolean
// result), string (a literal that does not read as a date, functions with a
// string result), date-time (a literal that reads as a date, functions with
// a date-time result), float (a number with a decimal point or exponent,
// "/", "^", functions with a float result), integer.
// nullopt when the text is no expression: a scanner error, a missing or
// extra operand or parenthesis, an unknown name, a function with the wrong
// number of arguments, or nesting beyond kMaxNesting.
std::optional<ParsedExpression> parseExpression(std::string_view text);

}  // namespace quillon::ops::expression
