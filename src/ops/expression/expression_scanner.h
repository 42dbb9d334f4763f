#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ops/expression/expression_value.h"

namespace quillon::ops::expression {

enum class TokenKind {
  Number,  // `number` holds an integer or, with a decimal point or exponent, a float
  String,  // `text` holds the literal's bytes without its apostrophes
  Name,    // `text` holds the name in lower case (functions and word operators)
  Comma,
  LeftParen,
  RightParen,
  Plus,
  Minus,
  Star,
  Slash,
  Caret,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  End,
};

struct Token {
  TokenKind kind = TokenKind::End;
  Value number;
  std::string text;
};

// Cuts an expression into tokens, the last one End. Blanks and line breaks
// separate tokens; "//" comments out the rest of the line; an apostrophe
// inside a string literal is written twice. nullopt when the text holds
// anything else: an unterminated literal, a number that is malformed or out
// of range, or a character no token starts with (the double quote, ";" and
// "." outside numbers included).
std::optional<std::vector<Token>> scanExpression(std::string_view text);

}  // namespace quillon::ops::expression
