#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ops/expression/expression_evaluator.h"
#include "ops/expression/expression_functions.h"
#include "ops/expression/expression_parser.h"
#include "ops/expression/expression_step.h"
#include "ops/step_rig.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

constexpr const char* kNoType = "<no type>";
constexpr const char* kFails = "<evaluation fails>";

// What the step makes of an expression written in UTF-8: no type, a failed
// evaluation, or the value's text (in UTF-8 again).
std::string outcomeOf(const std::string& utf8) {
  const auto parsed = expression::parseExpression(cp932::sj(utf8));
  if (!parsed) return kNoType;
  const auto text = expression::evaluateToText(*parsed);
  return text ? cp932::toUtf8(*text) : kFails;
}

struct Case {
  const char* expression;
  const char* expected;
};

void expectOutcomes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(outcomeOf(c.expression), c.expected) << c.expression;
  }
}

TEST(ExpressionTest, OperatorsFollowPrecedenceAndApplyFromLeftToRight) {
  expectOutcomes({
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"10 - 4 - 3", "3"},
      {"2 ^ 3 ^ 2", "64"},
      {"2 * 3 ^ 2", "18"},
      {"-2 ^ 2", "4"},  // the sign belongs to the operand
      {"2 ^ -1", "0.5"},
      {"- -3", "3"},
      {"1 - -1", "2"},
      {"+5", "5"},
      {"7 div 2", "3"},
      {"-7 div 2", "-3"},
      {"-7 mod 3", "-1"},
      {"7 mod 3 * 2", "2"},
      {"7 / 2", "3.5"},
      {"6 / 3", "2"},
      {"0.1 + 0.2", "0.3"},
      {"1 + 1 = 2", "True"},
      {"2 > 1 = true", "True"},
      {"1 < 2 and 3 > 4", "False"},
      {"true and false or true", "True"},
      {"true xor true", "False"},
      {"false and 1 / 0 > 0", "False"},  // the right operand is not needed
      {"'abc' < 'abd'", "True"},
      {"'B' < 'a'", "True"},  // byte order, case-sensitive
      {"'ab' + 'cd'", "abcd"},
      {"'it''s'", "it's"},
      {"'a' + 1", "a1"},
      {"ABS(-1) // a comment", "1"},
  });
}

TEST(ExpressionTest, ResultTypeAndItsTextForm) {
  expectOutcomes({
      // Arguments do not decide the type; the function's result does.
      {"pos('b', 'abc') + 1", "3"},
      {"iff(1 > 0, 2, 3)", "2"},
      {"length('abc') > 2", "True"},
      {"1 + 2.0", "3"},
      {"123456789012345678", "123456789012345678"},
      {"1.0 * 123456789012345678", "1.23456789012346E17"},
      {"1e20", "1E20"},
      {"0.00001", "0.00001"},
      {"0.0000015", "1.5E-6"},
      {"-0.0", "0"},
      {"'2020/1/2'", "2020/01/02"},
      {"'2020/1/31' + 1", "2020/02/01"},
      {"'2020/1/2 3:04'", "2020/01/02 3:04:00"},
      {"'10:30'", "10:30"},  // a time alone is no date: the text stays
      {"encodedate(2020, 1, 2) + encodetime(9, 5, 3, 0)", "2020/01/02 9:05:03"},
  });
}

TEST(ExpressionTest, EveryFunction) {
  expectOutcomes({
      {"dayofweek('2024/06/02')", "1"},
      {"dayofweek(encodedate(2024, 6, 8))", "7"},
      {"pos('b', 'abc')", "2"},
      {"pos('x', 'abc')", "0"},
      {"pos('', 'abc')", "0"},
      {"pos('A', 'ア')", "0"},  // not inside a double-byte character
      {"pos('ア', 'aア')", "2"},
      {"round(2.5)", "2"},
      {"round(3.5)", "4"},
      {"round(-2.5)", "-2"},
      {"length('ab日')", "4"},
      {"strtoint(' 42')", "42"},
      {"strtoint('4x')", kFails},
      {"strtoint('99999999999999999999')", kFails},
      {"iff(1 > 2, 10, 20)", "20"},
      {"iff(1 < 2, 10, 1 / 0)", "10"},  // only the chosen branch is evaluated
      {"frac(2.75)", "0.75"},
      {"int(-2.75)", "-2"},
      {"exp(0)", "1"},
      {"ln(1)", "0"},
      {"sin(0) + sinh(0) + tan(0) + tanh(0) + arcsinh(0) + arctanh(0)", "0"},
      {"cos(0) + cosh(0)", "2"},
      {"arcsin(1) * 2", "3.14159265358979"},
      {"arccos(1) + arccosh(1)", "0"},
      {"arctan(1) * 4", "3.14159265358979"},
      {"cotan(1)", "0.642092615934331"},
      {"sqr(-3)", "9"},
      {"sqrt(16)", "4"},
      {"abs(-2.5)", "2.5"},
      {"log(2, 8)", "3"},
      {"strtofloat('1.5e3')", "1500"},
      {"strtofloat('abc')", kFails},
      {"not(1 > 2)", "True"},
      {"isleapyear(1900)", "False"},
      {"isleapyear(2000)", "True"},
      {"ansilowercase('ＡＢＣ ΑБ abc')", "ａｂｃ αб abc"},
      {"ansiuppercase('ａｂｃ αб abc')", "ＡＢＣ ΑБ ABC"},
      {"lowercase('ABC ア')", "abc ア"},  // ア's second byte is "A"
      {"uppercase('aヂ')", "Aヂ"},        // ヂ's second byte is "a"
      {"uppercase('ａ')", "ａ"},
      {"trim('  a b \t')", "a b"},
      {"copy('abcdef', 2, 3)", "bcd"},
      {"copy('abc', 0, 2)", "ab"},
      {"copy('abc', 2, 100)", "bc"},
      {"copy('abc', 1.6, 1)", "b"},
      {"copy('abc', 5, 1) + 'x'", "x"},
      {"copy('abc', 2, -1) + 'x'", "x"},
      {"inttostr(42) + 'x'", "42x"},
      {"floattostr(0.5)", "0.5"},
      {"datetimetostr(encodedate(2020, 1, 2))", "2020/01/02"},
      {"datetostr(encodedate(2020, 1, 2) + 0.5)", "2020/01/02"},
      {"timetostr(encodetime(13, 4, 5, 0))", "13:04:05"},
      {"formatdatetime('yyyy\"年\"m\"月\"d\"日\"(aaa) hh:nn:ss', '2024/6/2 7:08:09')",
       "2024年6月2日(日) 07:08:09"},
      {"formatdatetime('AM/PMh:nn', encodetime(13, 5, 0, 0))", "PM1:05"},
      {"formatdatetime('yyyy年', encodedate(2024, 1, 1))", "2024年"},
      {"encodedate(2024, 2, 29)", "2024/02/29"},
      {"encodedate(2023, 2, 29)", kFails},
      {"encodedate(10000, 1, 1)", kFails},
      {"encodetime(24, 0, 0, 0)", kFails},
      {"incmonth('2020/01/31', 1)", "2020/02/29"},
      {"incmonth(encodedate(2020, 3, 31) + encodetime(6, 0, 0, 0), -1)", "2020/02/29 6:00:00"},
      {"incmonth('9999/12/1', 1)", kFails},
      {"strtodate('2020/2/3')", "2020/02/03"},
      {"strtodate('2020/2/30')", kFails},
      {"strtodate('2020/2/3 4:05')", kFails},
      {"strtodatetime('2020/02/03 04:05')", "2020/02/03 4:05:00"},
      {"strtotime('12:30')", "1899/12/30 12:30:00"},
      {"strtotime('25:00')", kFails},
      {"isincludezenkaku('abｱ')", "False"},  // half-width kana are single bytes
      {"isincludezenkaku('a日')", "True"},
      {"isnumeric('1.5e3')", "True"},
      {"isnumeric('1,000')", "False"},
      {"isnumeric('')", "False"},
      {"isascii('a b')", "False"},
      {"isascii('')", "True"},
      {"isdatetimestr('2020/2/3 4:05:06')", "True"},
      {"isdatetimestr('2020/02/30')", "False"},
      {"comparestr('a', 'b')", "-1"},
      {"comparestr('b', 'A')", "1"},
      {"comparestr('a', 'A')", "-1"},
      {"comparestr('a', 'a')", "0"},
      {"line('a!CR!b!CR!c', 2)", "b"},
      {"line('a!CR!b', 1.6)", "b"},
      {"line('a!CR!b', 3) + 'x'", "x"},
      {"line('a!CR!b', 0) + 'x'", "x"},
  });
}

TEST(ExpressionTest, ArithmeticFaultsFailTheEvaluation) {
  expectOutcomes({
      {"1 / 0", kFails},
      {"1.5 / 0.0", kFails},
      {"1 div 0", kFails},
      {"1 mod 0", kFails},
      {"9223372036854775807 + 1", kFails},
      {"-9223372036854775807 - 2", kFails},
      {"4611686018427387904 * 2", kFails},
      {"(-9223372036854775807 - 1) div -1", kFails},
      {"(-9223372036854775807 - 1) mod -1", "0"},
      {"10 ^ 400", kFails},
      {"(-8) ^ 0.5", kFails},
      {"sqrt(-1)", kFails},
      {"ln(0)", kFails},
      {"log(1, 8)", kFails},
      {"cotan(0)", kFails},
      {"exp(1000)", kFails},
      {"round(1e300)", kFails},
      {"'a' * 2", kFails},
      {"true + 1", kFails},
      {"1 and true", kFails},
      {"'a' < 1", kFails},
      {"not(5)", kFails},
      {"7.5 div 2", kFails},
  });
}

TEST(ExpressionTest, MalformedInputHasNoType) {
  expectOutcomes({
      {"", kNoType},
      {"   ", kNoType},
      {"// only a comment", kNoType},
      {"(1 + 2", kNoType},
      {"1 + 2)", kNoType},
      {"()", kNoType},
      {"1 +", kNoType},
      {"1 + * 2", kNoType},
      {"* 2", kNoType},
      {"1 2", kNoType},
      {"1 = = 2", kNoType},
      {"foo(1)", kNoType},
      {"abs", kNoType},
      {"abs 1", kNoType},
      {"abs()", kNoType},
      {"abs(1, 2)", kNoType},
      {"abs(1,)", kNoType},
      {"'abc", kNoType},
      {"\"abc\"", kNoType},
      {"1.", kNoType},
      {".5", kNoType},
      {"1e", kNoType},
      {"1 ; 2", kNoType},
      {"99999999999999999999", kNoType},
      {"1e999", kNoType},
      {"$x$ + 1", kNoType},
      {"param", kNoType},
      {"if 1 > 0 then 1 else 2", kNoType},
      {"and", kNoType},
      {"日", kNoType},
  });
}

TEST(ExpressionTest, NestingIsBoundedWhileLongFlatInputWorks) {
  const auto nested = [](int depth, const std::string& open, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    return text + inner + std::string(static_cast<std::size_t>(depth), ')');
  };
  EXPECT_EQ(outcomeOf(nested(expression::kMaxNesting, "(", "1")), "1");
  EXPECT_EQ(outcomeOf(nested(expression::kMaxNesting + 1, "(", "1")), kNoType);
  EXPECT_EQ(outcomeOf(nested(expression::kMaxNesting, "abs(", "-1")), "1");
  EXPECT_EQ(outcomeOf(nested(20'000, "(", "1")), kNoType);
  EXPECT_EQ(outcomeOf(nested(20'000, "abs(", "1")), kNoType);
  EXPECT_EQ(outcomeOf(std::string(20'000, '(')), kNoType);

  std::string signs(100'000, '-');
  EXPECT_EQ(outcomeOf(signs + "1"), "1");
  std::string sum = "1";
  for (int i = 1; i < 100'000; ++i) sum += "+1";
  EXPECT_EQ(outcomeOf(sum), "100000");
  std::string powers = "1";
  for (int i = 1; i < 20'000; ++i) powers += "^1";
  EXPECT_EQ(outcomeOf(powers), "1");
}

// Random input must end in a type or no type, a value or a failure, and
// never in a crash, a hang or undefined behaviour: random bytes, a soup of
// tokens, and random well-formed expressions that reach every function.
class RandomExpressions {
 public:
  std::string bytes() {
    std::string text;
    for (std::size_t n = index(40); n > 0; --n) text += static_cast<char>(index(256));
    return text;
  }
  std::string tokenSoup() {
    static const std::vector<std::string> kPieces = {
        "(",    ")", ",",   "+",   "-", "*",    "/",     "^",  "<=",   "<>", " div ", " and ",
        "true", "1", "2.5", "'a'", "'", "abs(", "copy(", "//", "\r\n", " ",  "\x83"};
    std::string text;
    for (std::size_t n = index(30); n > 0; --n) text += kPieces[index(kPieces.size())];
    return text;
  }
  std::string wellFormed(int depth = 0) {
    static const std::vector<std::string> kLiterals = {"0",
                                                       "1",
                                                       "2.5",
                                                       "1e308",
                                                       "9223372036854775807",
                                                       "true",
                                                       "''",
                                                       "'a!CR!b'",
                                                       "'ア'",
                                                       "'2020/1/31'",
                                                       "'9999/12/31 23:59:59'",
                                                       "'1/1/1'",
                                                       "'12:30'",
                                                       "' 42 '",
                                                       "'yyyy/mm/dd aaa AM/PM h:nn c'"};
    static const std::vector<std::string> kOperators = {
        "+", "-", "*", "/", "^", " div ", " mod ", "=", "<", ">=", "<>", " and ", " or ", " xor "};
    static const std::vector<std::string> kFunctions = {"dayofweek",
                                                        "pos",
                                                        "round",
                                                        "length",
                                                        "strtoint",
                                                        "iff",
                                                        "frac",
                                                        "exp",
                                                        "ln",
                                                        "arcsin",
                                                        "arccosh",
                                                        "cotan",
                                                        "arctanh",
                                                        "sqrt",
                                                        "log",
                                                        "strtofloat",
                                                        "not",
                                                        "isleapyear",
                                                        "ansiuppercase",
                                                        "lowercase",
                                                        "trim",
                                                        "copy",
                                                        "inttostr",
                                                        "floattostr",
                                                        "timetostr",
                                                        "formatdatetime",
                                                        "encodedate",
                                                        "encodetime",
                                                        "incmonth",
                                                        "strtodate",
                                                        "strtotime",
                                                        "isincludezenkaku",
                                                        "isnumeric",
                                                        "isdatetimestr",
                                                        "comparestr",
                                                        "line"};
    switch (depth > 4 ? 0 : index(5)) {
      case 0:
        return kLiterals[index(kLiterals.size())];
      case 1:
        return wellFormed(depth + 1) + kOperators[index(kOperators.size())] + wellFormed(depth + 1);
      case 2: {
        const std::string& name = kFunctions[index(kFunctions.size())];
        std::string call = name + "(";
        const auto arity = expression::findFunction(name)->parameters.size();
        for (std::size_t i = 0; i < arity; ++i) call += (i ? "," : "") + wellFormed(depth + 1);
        return call + ")";
      }
      case 3:
        return "(" + wellFormed(depth + 1) + ")";
      default:
        return "-" + wellFormed(depth + 1);
    }
  }

 private:
  std::size_t index(std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random_);
  }
  std::mt19937 random_{20240615};
};

TEST(ExpressionTest, RandomInputNeverCrashes) {
  RandomExpressions random;
  int parsed = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = i % 3 == 0   ? random.bytes()
                             : i % 3 == 1 ? random.tokenSoup()
                                          : random.wellFormed();
    if (const auto expression = expression::parseExpression(text)) {
      ++parsed;
      (void)expression::evaluateToText(*expression);
    }
  }
  EXPECT_GE(parsed, 1000);  // the well-formed third all parse
}

// The step as the player runs it, through the registry.
class ExpressionStepTest : public ::testing::Test {
 protected:
  ExpressionStepTest() { registerExpressionStep(rig.registry, services); }

  void run(const std::string& parameterUtf8) {
    EXPECT_EQ(rig.run("関　数", cp932::sj(parameterUtf8), model::ListKind::Repeat),
              ops::StepOutcome::Continue);
  }

  testing::StepRig rig;
  ExpressionStepServices services{rig.variables, rig.sinks, &rig.substituter};
};

TEST_F(ExpressionStepTest, ResultCodesAndDestinations) {
  struct StepCase {
    const char* parameter;
    const char* errorCode;
    const char* clipboard;  // nullptr: untouched
    const char* variableR;  // the value of $r$ afterwards
  };
  const std::vector<StepCase> cases = {
      {"", "ERROR_KANSU_EMPTY", nullptr, "<undefined>"},
      {"1+1", "ERROR_KANSU_ELEMENTS", nullptr, "<undefined>"},
      {"foo(1);!CLIP!", "ERROR_KANSU_NOTYPE", nullptr, "<undefined>"},
      {";!CLIP!", "ERROR_KANSU_NOTYPE", nullptr, "<undefined>"},
      {"isascii('a b');!CLIP!", "SUCCESS_KANSU", "False", "<undefined>"},
      {"1+2;$r$", "SUCCESS_KANSU", nullptr, "3"},
      {"1+2;$r$;ignored", "SUCCESS_KANSU", nullptr, "3"},
      {"1+1;", "SUCCESS_KANSU", nullptr, "<undefined>"},
      // A failed evaluation or an empty text stores nothing and keeps the code.
      {"1/0;$r$", "NO_ERROR", nullptr, "<undefined>"},
      {"'';$r$", "NO_ERROR", nullptr, "<undefined>"},
  };
  for (const StepCase& c : cases) {
    rig.variables.set("$r$", VariableTable::kNull);
    rig.variables.setErrorCode("NO_ERROR");
    rig.desk.clipboard.content.reset();
    run(c.parameter);
    EXPECT_EQ(rig.variable(VariableTable::kErrorCode), c.errorCode) << c.parameter;
    EXPECT_EQ(rig.desk.clipboard.content.value_or("<untouched>"),
              c.clipboard ? c.clipboard : "<untouched>")
        << c.parameter;
    EXPECT_EQ(rig.variable("$r$"), c.variableR) << c.parameter;
  }
}

TEST_F(ExpressionStepTest, VariablesExpandInTheExpressionButNotInASingleDestinationName) {
  rig.variables.set("$x$", "21");
  rig.variables.set("$r$", "old");
  run("$x$ * 2;$r$");
  EXPECT_EQ(rig.variable("$r$"), "42");
}

TEST_F(ExpressionStepTest, LineBreaksBecomeMarkersAgainOnlyForLine) {
  // The player's pass has already turned "!CR!" into CR LF.
  run("line('a\r\nb', 2);!CLIP!");
  EXPECT_EQ(rig.desk.clipboard.content, "b");
  run("'a\r\nb';!CLIP!");
  EXPECT_EQ(rig.desk.clipboard.content, "a\r\nb");
  // The markers are back for the whole expression once it mentions "line".
  run("length('a\r\nb') + length(line('x', 1));!CLIP!");
  EXPECT_EQ(rig.desk.clipboard.content, "7");
}

TEST_F(ExpressionStepTest, AClipboardThatCannotBeWrittenIsNoSuccess) {
  rig.variables.setErrorCode("NO_ERROR");
  rig.desk.clipboard.failWrites = true;
  run("1+1;!CLIP!");
  EXPECT_EQ(rig.variable(VariableTable::kErrorCode), "NO_ERROR");
}

}  // namespace
}  // namespace quillon::ops
