#include "model/line_checks.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp932.h"

namespace quillon::model {
namespace {

using cp932::sj;
using Severity = LineProblem::Severity;

StepColumns clickStep() {
  StepColumns s;
  s.delay = 2;
  s.x = 100;
  s.y = 200;
  s.kindTag = sj("左ｸﾘｯｸ");
  s.parameter = "abc";
  s.comment = sj("ログイン画面");
  s.conditionFlag = 1;
  s.conditionCode = '3';
  s.conditionParameter = sj("0,メモ帳");
  s.timeout = 10;
  s.repeatKey = 'R';
  s.xStep = 10;
  return s;
}

// The line with `extra` bytes inserted at 0-based `offset`, shifting the rest.
std::string widened(std::string line, std::size_t offset, std::string_view extra) {
  return line.insert(offset, extra);
}

// The line with the text column at `offset` replaced by 205 bytes of text.
std::string overlong(std::string line, std::size_t offset, std::size_t width) {
  return line.replace(offset, width, std::string(width + 5, 'x'));
}

std::string withByte(std::string line, std::size_t offset, char byte) {
  line[offset] = byte;
  return line;
}

TEST(LineChecks, LinesAsWrittenAreClean) {
  const std::vector<std::string> lines = {
      buildLine(clickStep(), ListKind::Begin),          newStepLine(sj("起　動")),
      setCommentOut(newStepLine(sj("ｼﾞｬﾝﾌﾟ")), true),   "0003,0100,0200," + sj("右ｸﾘｯｸ") + ",",
      "0000,0000,0000," + sj("ｷｰOnly") + ",abc{ENTER}", "0000,0000,0000," + sj("変　数") + ",",
  };
  for (ListKind list : {ListKind::Begin, ListKind::Repeat, ListKind::End}) {
    for (const std::string& line : lines) {
      EXPECT_TRUE(checkLine(line, list).empty()) << cp932::toUtf8(line);
    }
  }
  EXPECT_TRUE(checkLine(buildLine(clickStep(), ListKind::Repeat), ListKind::Repeat).empty());
}

TEST(LineChecks, DamagedLinesAreDiagnosedOnce) {
  const std::string begin = buildLine(clickStep(), ListKind::Begin);
  const std::string repeat = buildLine(clickStep(), ListKind::Repeat);
  StepColumns commaKey = clickStep();
  commaKey.repeatKey = ',';
  const std::string repeatComma = buildLine(commaKey, ListKind::Repeat);
  struct Case {
    const char* what;
    std::string line;
    ListKind list;
    Severity severity;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"delay not a number", withByte(begin, 2, 'a'), ListKind::Begin, Severity::Error,
       "delay \"00a2\" is not a number"},
      {"Y not a number", withByte(begin, 12, ' '), ListKind::End, Severity::Error,
       "Y \"02 0\" is not a number"},
      {"line ends inside X", "0001,00", ListKind::Begin, Severity::Error,
       "X is missing: the line ends at byte 7"},
      {"five-digit delay", "1" + begin, ListKind::Begin, Severity::Error,
       "byte 5 is \"2\" instead of \",\": the delay is wider than 4 bytes"},
      {"short kind tag", begin.substr(0, 15) + sj("ﾘﾓｰﾄ") + begin.substr(21), ListKind::Begin,
       Severity::Error, "byte 22 is \"b\" instead of \",\": the kind tag is not 6 bytes"},
      {"long parameter", widened(begin, 25, "12345"), ListKind::Begin, Severity::Error,
       "byte 234 is \" \" instead of \",\": the parameter runs past byte 222"},
      // Shifted by five, the Repeat separators at 229 and 234 happen to hold ","; the
      // non-blank pad byte 223 still tells which text ran long.
      {"long parameter, Repeat list", overlong(repeatComma, 22, 200), ListKind::Repeat,
       Severity::Error, "byte 436 is \" \" instead of \",\": the parameter runs past byte 222"},
      {"long comment", widened(begin, 240, sj("長い")), ListKind::Begin, Severity::Error,
       "byte 436 is \" \" instead of \",\": the comment runs past byte 434"},
      {"wide X step", widened(repeat, 224, "0"), ListKind::Repeat, Severity::Error,
       "byte 229 is \"0\" instead of \",\": the X step is wider than 4 bytes"},
      {"long condition parameter", overlong(begin, 440, 200), ListKind::Begin, Severity::Error,
       "byte 647 is \"0\" instead of \",\": the condition parameter runs past byte 640"},
      {"condition flag", withByte(begin, 436, 'y'), ListKind::Begin, Severity::Error,
       "condition flag \"y\" is not a number"},
      {"unknown condition code", withByte(begin, 438, '?'), ListKind::Begin, Severity::Error,
       "condition code \"?\" is unknown: the step would wait for its time-out"},
      {"time-out", withByte(begin, 643, 'x'), ListKind::Begin, Severity::Error,
       "time-out \"00x0\" is not a number"},
      {"time-out cut short", begin.substr(0, 643), ListKind::Begin, Severity::Error,
       "time-out \"00\" is cut short"},
      {"X step", withByte(repeat, 226, 'q'), ListKind::Repeat, Severity::Warning,
       "X step \"00q0\" is not a number: the step is not moved per pass"},
      {"unknown tag", begin.substr(0, 15) + sj("ﾘﾓｰﾄ") + "__" + begin.substr(21), ListKind::Begin,
       Severity::Warning,
       "kind tag \"ﾘﾓｰﾄ__\" is not a known kind: the player hands it to the mouse executor"},
      {"recorded key text too long", "0000,0000,0000," + sj("ｷｰOnly") + "," + std::string(205, 'k'),
       ListKind::Repeat, Severity::Warning,
       "the parameter runs past byte 222: only its first 200 bytes are played"},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = checkLine(c.line, c.list);
    std::string all;
    for (const LineProblem& p : problems) all += "\n  " + p.message;
    ASSERT_EQ(problems.size(), 1u) << c.what << all;
    EXPECT_EQ(problems[0].severity, c.severity) << c.what;
    EXPECT_EQ(problems[0].message, c.message) << c.what;
  }
}

TEST(LineChecks, SeparateFaultsAreAllReported) {
  std::string line = buildLine(clickStep(), ListKind::Begin);
  line.replace(15, 6, "ABCDEF");
  line[436] = 'y';
  line[643] = '-';
  const std::vector<LineProblem> problems = checkLine(line, ListKind::Begin);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].severity, Severity::Warning);
  EXPECT_EQ(problems[1].message, "condition flag \"y\" is not a number");
  EXPECT_EQ(problems[2].message, "time-out \"00-0\" is not a number");

  // A line the player cannot play at all gets no advice on which executor takes it.
  line[1] = 'x';
  EXPECT_EQ(checkLine(line, ListKind::Begin).front().message, "delay \"0x02\" is not a number");
  EXPECT_EQ(checkLine(line, ListKind::Begin).size(), 3u);
}

}  // namespace
}  // namespace quillon::model
