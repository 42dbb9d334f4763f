#include "ops/expression/expression_parser.h"

#include <algorithm>

#include "ops/expression/expression_date_text.h"
#include "ops/expression/expression_scanner.h"

namespace quillon::ops::expression {
namespace {

std::optional<BinaryOp> logicalOp(const Token& token) {
  if (token.kind != TokenKind::Name) return std::nullopt;
  if (token.text == "and") return BinaryOp::And;
  if (token.text == "or") return BinaryOp::Or;
  if (token.text == "xor") return BinaryOp::Xor;
  return std::nullopt;
}

std::optional<BinaryOp> comparisonOp(const Token& token) {
  switch (token.kind) {
    case TokenKind::Equal:
      return BinaryOp::Equal;
    case TokenKind::NotEqual:
      return BinaryOp::NotEqual;
    case TokenKind::Less:
      return BinaryOp::Less;
    case TokenKind::Greater:
      return BinaryOp::Greater;
    case TokenKind::LessEqual:
      return BinaryOp::LessEqual;
    case TokenKind::GreaterEqual:
      return BinaryOp::GreaterEqual;
    default:
      return std::nullopt;
  }
}

std::optional<BinaryOp> additiveOp(const Token& token) {
  if (token.kind == TokenKind::Plus) return BinaryOp::Add;
  if (token.kind == TokenKind::Minus) return BinaryOp::Subtract;
  return std::nullopt;
}

std::optional<BinaryOp> multiplicativeOp(const Token& token) {
  if (token.kind == TokenKind::Star) return BinaryOp::Multiply;
  if (token.kind == TokenKind::Slash) return BinaryOp::Divide;
  if (token.kind == TokenKind::Name && token.text == "div") return BinaryOp::IntegerDivide;
  if (token.kind == TokenKind::Name && token.text == "mod") return BinaryOp::Modulo;
  return std::nullopt;
}

std::optional<BinaryOp> powerOp(const Token& token) {
  if (token.kind == TokenKind::Caret) return BinaryOp::Power;
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::optional<ParsedExpression> run() {
    const auto root = logical();
    if (!root || peek().kind != TokenKind::End) return std::nullopt;
    result_.root = *root;
    return std::move(result_);
  }

 private:
  using Level = std::optional<int> (Parser::*)();
  using OpOf = std::optional<BinaryOp> (*)(const Token&);

  const Token& peek() const { return tokens_[at_]; }
  // The scanner always ends the tokens with End; never step past it.
  const Token& take() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }

  int add(Node node) {
    result_.nodes.push_back(std::move(node));
    return static_cast<int>(result_.nodes.size()) - 1;
  }

  // operand (op operand)* of one precedence level, as one Chain node.
  std::optional<int> chain(Level next, OpOf opOf) {
    const auto first = (this->*next)();
    if (!first) return std::nullopt;
    auto op = opOf(peek());
    if (!op) return first;
    Node node;
    node.kind = NodeKind::Chain;
    node.operands.push_back(*first);
    for (; op; op = opOf(peek())) {
      take();
      const auto operand = (this->*next)();
      if (!operand) return std::nullopt;
      node.ops.push_back(*op);
      node.operands.push_back(*operand);
    }
    return add(std::move(node));
  }

  std::optional<int> logical() { return chain(&Parser::comparison, logicalOp); }
  std::optional<int> comparison() { return chain(&Parser::additive, comparisonOp); }
  std::optional<int> additive() { return chain(&Parser::multiplicative, additiveOp); }
  std::optional<int> multiplicative() { return chain(&Parser::power, multiplicativeOp); }
  std::optional<int> power() { return chain(&Parser::signedOperand, powerOp); }

  // Any number of signs collapse into one node, so a long run of them
  // neither recurses nor deepens the tree.
  std::optional<int> signedOperand() {
    bool hasSign = false;
    bool negate = false;
    while (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus) {
      negate ^= take().kind == TokenKind::Minus;
      hasSign = true;
    }
    const auto operand = primary();
    if (!operand || !hasSign) return operand;
    Node node;
    node.kind = NodeKind::Sign;
    node.negate = negate;
    node.operands.push_back(*operand);
    return add(std::move(node));
  }

  std::optional<int> primary() {
    const Token& token = take();
    switch (token.kind) {
      case TokenKind::Number:
        return literal(token.number);
      case TokenKind::String:
        return literal(Value{token.text});
      case TokenKind::LeftParen:
        return group();
      case TokenKind::Name:
        if (token.text == "true" || token.text == "false")
          return literal(Value{token.text == "true"});
        return call(token.text);
      default:
        return std::nullopt;
    }
  }

  int literal(Value value) {
    Node node;
    node.literal = std::move(value);
    return add(std::move(node));
  }

  // Entered after "(" of a group or a call; false when nested too deep.
  bool enterNesting() { return ++nesting_ <= kMaxNesting; }

  std::optional<int> group() {
    if (!enterNesting()) return std::nullopt;
    const auto inner = logical();
    if (!inner || take().kind != TokenKind::RightParen) return std::nullopt;
    --nesting_;
    return inner;
  }

  std::optional<int> call(const std::string& name) {
    const FunctionInfo* function = findFunction(name);
    if (!function || take().kind != TokenKind::LeftParen || !enterNesting()) return std::nullopt;
    Node node;
    node.kind = NodeKind::Call;
    node.function = function;
    if (peek().kind != TokenKind::RightParen) {
      for (;;) {
        const auto argument = logical();
        if (!argument) return std::nullopt;
        node.operands.push_back(*argument);
        if (peek().kind != TokenKind::Comma) break;
        take();
      }
    }
    if (take().kind != TokenKind::RightParen ||
        node.operands.size() != function->parameters.size()) {
      return std::nullopt;
    }
    --nesting_;
    return add(std::move(node));
  }

  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  int nesting_ = 0;
  ParsedExpression result_;
};

// The types that decide the result, strongest first.
constexpr ValueType kTypePriority[] = {ValueType::Boolean, ValueType::String, ValueType::DateTime,
                                       ValueType::Float, ValueType::Integer};

int priorityOf(ValueType type) {
  return static_cast<int>(std::find(std::begin(kTypePriority), std::end(kTypePriority), type) -
                          std::begin(kTypePriority));
}

ValueType literalType(const Value& literal) {
  if (const auto* text = std::get_if<std::string>(&literal)) {
    return readsAsDate(*text) ? ValueType::DateTime : ValueType::String;
  }
  return typeOf(literal);
}

// Walks the tree outside function arguments; iterative, like the parser's
// node list.
ValueType resultTypeOf(const ParsedExpression& expression) {
  ValueType strongest = ValueType::Integer;
  const auto see = [&](ValueType type) {
    if (priorityOf(type) < priorityOf(strongest)) strongest = type;
  };
  std::vector<int> pending{expression.root};
  while (!pending.empty()) {
    const Node& node = expression.nodes[static_cast<std::size_t>(pending.back())];
    pending.pop_back();
    switch (node.kind) {
      case NodeKind::Literal:
        see(literalType(node.literal));
        break;
      case NodeKind::Call:
        see(node.function->result);
        break;
      case NodeKind::Chain:
        for (BinaryOp op : node.ops) {
          if (isComparison(op) || isLogical(op)) see(ValueType::Boolean);
          if (op == BinaryOp::Divide || op == BinaryOp::Power) see(ValueType::Float);
        }
        [[fallthrough]];
      case NodeKind::Sign:
        pending.insert(pending.end(), node.operands.begin(), node.operands.end());
        break;
    }
  }
  return strongest;
}

}  // namespace

std::optional<ParsedExpression> parseExpression(std::string_view text) {
  auto tokens = scanExpression(text);
  if (!tokens) return std::nullopt;
  auto parsed = Parser(std::move(*tokens)).run();
  if (parsed) parsed->resultType = resultTypeOf(*parsed);
  return parsed;
}

}  // namespace quillon::ops::expression
