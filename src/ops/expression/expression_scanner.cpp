#include "ops/expression/expression_scanner.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace quillon::ops::expression {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isNamePart(char c) {
  return isNameStart(c) || isDigit(c);
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<std::vector<Token>> run() {
    std::vector<Token> tokens;
    while (skipBlanksAndComments()) {
      Token token;
      if (!next(token)) return std::nullopt;
      tokens.push_back(std::move(token));
    }
    tokens.push_back(Token{});
    return tokens;
  }

 private:
  // False at the end of the text.
  bool skipBlanksAndComments() {
    while (at_ < text_.size()) {
      if (isBlank(text_[at_])) {
        ++at_;
      } else if (text_.substr(at_, 2) == "//") {
        const std::size_t lineEnd = text_.find_first_of("\r\n", at_);
        at_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd;
      } else {
        return true;
      }
    }
    return false;
  }

  bool next(Token& token) {
    const char c = text_[at_];
    if (isDigit(c)) return number(token);
    if (isNameStart(c)) return name(token);
    if (c == '\'') return string(token);
    return symbol(token);
  }

  bool number(Token& token) {
    const std::size_t start = at_;
    bool isFloat = false;
    skipDigits();
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!skipDigits()) return false;  // "1." is not a number
      isFloat = true;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!skipDigits()) return false;
      isFloat = true;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    token.kind = TokenKind::Number;
    if (isFloat) {
      double value = 0;
      const auto [end, error] = std::from_chars(first, last, value);
      if (error != std::errc() || end != last || !std::isfinite(value)) return false;
      token.number = value;
    } else {
      std::int64_t value = 0;
      const auto [end, error] = std::from_chars(first, last, value);
      if (error != std::errc() || end != last) return false;  // too large for an integer
      token.number = value;
    }
    return true;
  }

  // True if at least one digit was skipped.
  bool skipDigits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
    return at_ > start;
  }

  bool name(Token& token) {
    token.kind = TokenKind::Name;
    while (at_ < text_.size() && isNamePart(text_[at_])) {
      const char c = text_[at_++];
      token.text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
  }

  // An apostrophe is never the second byte of a double-byte character, so
  // the literal can be scanned byte by byte.
  bool string(Token& token) {
    token.kind = TokenKind::String;
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c != '\'') {
        token.text += c;
      } else if (at_ < text_.size() && text_[at_] == '\'') {
        token.text += '\'';
        ++at_;
      } else {
        return true;
      }
    }
    return false;
  }

  bool symbol(Token& token) {
    const std::string_view two = text_.substr(at_, 2);
    if (two == "<=" || two == ">=" || two == "<>") {
      token.kind = two == "<="   ? TokenKind::LessEqual
                   : two == ">=" ? TokenKind::GreaterEqual
                                 : TokenKind::NotEqual;
      at_ += 2;
      return true;
    }
    switch (text_[at_]) {
      case ',':
        token.kind = TokenKind::Comma;
        break;
      case '(':
        token.kind = TokenKind::LeftParen;
        break;
      case ')':
        token.kind = TokenKind::RightParen;
        break;
      case '+':
        token.kind = TokenKind::Plus;
        break;
      case '-':
        token.kind = TokenKind::Minus;
        break;
      case '*':
        token.kind = TokenKind::Star;
        break;
      case '/':
        token.kind = TokenKind::Slash;
        break;
      case '^':
        token.kind = TokenKind::Caret;
        break;
      case '=':
        token.kind = TokenKind::Equal;
        break;
      case '<':
        token.kind = TokenKind::Less;
        break;
      case '>':
        token.kind = TokenKind::Greater;
        break;
      default:
        return false;
    }
    ++at_;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<Token>> scanExpression(std::string_view text) {
  return Scanner(text).run();
}

}  // namespace quillon::ops::expression
