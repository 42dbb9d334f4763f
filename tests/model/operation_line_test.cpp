#include "model/operation_line.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "model/four_digit.h"
#include "platform/cp932.h"

namespace quillon::model {
namespace {

using cp932::sj;

TEST(FourDigit, WritesFourBytesAndReadsBack) {
  struct Case {
    int value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, "0000"},    {7, "0007"},      {12, "0012"},     {123, "0123"}, {1234, "1234"},
      {9999, "9999"}, {-1, "-001"},     {-5, "-005"},     {-12, "-012"}, {-123, "-123"},
      {-999, "-999"}, {10000, "10000"}, {-1000, "-1000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fourDigit(c.value), c.text) << c.value;
    EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
  }
}

TEST(FourDigit, ParseDecimalAcceptsOnlyAWholeInteger) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const std::vector<Case> cases = {
      {"  12", 12},
      {"\t3", 3},
      {"+7", 7},
      {"-005", -5},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},
      {"    ", std::nullopt},
      {"-", std::nullopt},
      {"+ 1", std::nullopt},
      {"12 ", std::nullopt},
      {"1a", std::nullopt},
      {"00a1", std::nullopt},
      {"1.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

StepColumns fullStep() {
  StepColumns s;
  s.delay = 12;
  s.x = -5;
  s.y = 1234;
  s.kindTag = sj("左ｸﾘｯｸ");
  s.parameter = sj("  abc{ENTER}　");
  s.conditionFlag = 1;
  s.conditionCode = 'A';
  s.conditionParameter = sj("0,メモ帳");
  s.timeout = 30;
  s.commentOut = 1;
  s.responseTime = 1;
  s.measuringPoint = sj("ログイン");
  s.repeatKey = 'R';
  s.xStep = 10;
  s.yStep = -3;
  s.comment = sj("コメント");
  return s;
}

// The columns the reader ignores outside the Repeat list.
StepColumns withoutRepeatColumns(StepColumns s) {
  s.repeatKey = ' ';
  s.xStep = 0;
  s.yStep = 0;
  return s;
}

TEST(OperationLine, BuildThenReadGivesTheSameStep) {
  std::vector<StepColumns> steps;
  steps.push_back(fullStep());
  StepColumns plain;
  plain.kindTag = sj("起　動");
  steps.push_back(plain);
  StepColumns longest = fullStep();
  longest.parameter = std::string(200, 'p');
  longest.comment = std::string(200, 'c');
  longest.conditionParameter = std::string(199, 'q') + "!";
  longest.measuringPoint = std::string(200, 'm');
  longest.delay = 9999;
  longest.x = -999;
  longest.y = 9999;
  longest.timeout = 9999;
  longest.repeatKey = ',';
  longest.xStep = -999;
  longest.yStep = 9999;
  steps.push_back(longest);

  for (const StepColumns& step : steps) {
    for (ListKind list : {ListKind::Begin, ListKind::Repeat, ListKind::End}) {
      std::string line = buildLine(step, list);
      ASSERT_EQ(line.size(), kFullLineLength);
      ReadStep read = readStep(line, list);
      ASSERT_TRUE(read);
      StepColumns expected = list == ListKind::Repeat ? step : withoutRepeatColumns(step);
      if (list == ListKind::Repeat && expected.repeatKey != 'R') expected.repeatKey = ',';
      EXPECT_EQ(*read.step, expected) << "list " << static_cast<int>(list) << "\n" << line;
    }
  }
}

TEST(OperationLine, BuildLinePutsSeparatorsAndPadsInPlace) {
  const std::string begin = buildLine(fullStep(), ListKind::Begin);
  const std::string repeat = buildLine(fullStep(), ListKind::Repeat);
  for (std::size_t offset : columns::kSeparators) {
    EXPECT_EQ(begin[offset], ',') << offset + 1;
    EXPECT_EQ(repeat[offset], ',') << offset + 1;
  }
  for (std::size_t pad : {222u, 434u, 640u, 849u}) EXPECT_EQ(begin[pad], ' ') << pad + 1;
  EXPECT_EQ(begin.substr(223, 10), std::string(10, ' '));
  EXPECT_EQ(repeat.substr(223, 10), "R0010,-003");
  EXPECT_EQ(begin.substr(0, 22), "0012,-005,1234," + sj("左ｸﾘｯｸ") + ",");
  EXPECT_EQ(begin.substr(641, 8), "00301,1,");
}

TEST(OperationLine, BuildLineRefusesWhatWouldShiftOrSplitTheLine) {
  struct Case {
    const char* column;
    void (*spoil)(StepColumns&);
  };
  const std::vector<Case> cases = {
      {"kind tag", [](StepColumns& s) { s.kindTag = sj("ﾘﾓｰﾄ"); }},
      {"kind tag", [](StepColumns& s) { s.kindTag = "Reg \r\n"; }},
      {"condition code", [](StepColumns& s) { s.conditionCode = '\n'; }},
      {"parameter", [](StepColumns& s) { s.parameter = std::string(201, 'x'); }},
      {"comment", [](StepColumns& s) { s.comment = "two\r\nlines"; }},
      {"condition parameter", [](StepColumns& s) { s.conditionParameter = std::string(1, '\0'); }},
      {"measuring point", [](StepColumns& s) { s.measuringPoint = std::string(201, 'm'); }},
      {"delay", [](StepColumns& s) { s.delay = -1; }},
      {"delay", [](StepColumns& s) { s.delay = 10000; }},
      {"X", [](StepColumns& s) { s.x = -1000; }},
      {"Y", [](StepColumns& s) { s.y = 10000; }},
      {"time-out", [](StepColumns& s) { s.timeout = -1; }},
      {"X step", [](StepColumns& s) { s.xStep = 10000; }},
      {"Y step", [](StepColumns& s) { s.yStep = -1000; }},
      {"comment-out flag", [](StepColumns& s) { s.commentOut = 10; }},
  };
  for (const Case& c : cases) {
    StepColumns step = fullStep();
    c.spoil(step);
    try {
      buildLine(step, ListKind::Repeat);
      ADD_FAILURE() << c.column << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.column, 0), 0u) << e.what();
    }
  }
}

TEST(OperationLine, NewStepLineReadsAsAnEmptyStep) {
  const std::string line = newStepLine(sj("起　動"));
  ASSERT_EQ(line.size(), kNewStepLineLength);
  EXPECT_EQ(line.substr(0, 22), "0000,0000,0000," + sj("起　動") + ",");
  EXPECT_EQ(line.substr(233, 1), ",");
  EXPECT_EQ(line.substr(435, 5), ",0,0,");
  EXPECT_EQ(line.substr(641), "0000");

  ReadStep read = readStep(line, ListKind::Begin);
  ASSERT_TRUE(read);
  StepColumns expected;
  expected.kindTag = sj("起　動");
  EXPECT_EQ(*read.step, expected);

  // In the Repeat list the blank per-pass area means no key repetition and no shift.
  ReadStep repeat = readStep(line, ListKind::Repeat);
  ASSERT_TRUE(repeat);
  EXPECT_NE(repeat.step->repeatKey, 'R');
  EXPECT_EQ(repeat.step->xStep, 0);
}

TEST(OperationLine, NewStepLineFromTheManualRecorder) {
  EXPECT_EQ(newStepLine(sj("左ｸﾘｯｸ"), 3, -20, 1080).substr(0, 15), "0003,0000,1080,");
  EXPECT_THROW(newStepLine(sj("ﾘﾓｰﾄ"), 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(newStepLine(sj("左ｸﾘｯｸ"), 0, 10000, 0), std::invalid_argument);
  EXPECT_THROW(newStepLine(sj("左ｸﾘｯｸ"), -1, 0, 0), std::invalid_argument);
}

TEST(OperationLine, CommentOutRewritesByte646Only) {
  const std::string fresh = newStepLine(sj("起　動"));
  const std::string out = setCommentOut(fresh, true);
  ASSERT_EQ(out.size(), 646u);
  EXPECT_EQ(out.back(), '1');
  EXPECT_EQ(out.substr(0, 645), fresh);
  EXPECT_EQ(readStep(out, ListKind::Begin).step->commentOut, 1);
  EXPECT_EQ(setCommentOut(out, false), fresh + "0");

  const std::string shortLine = "0001,0002,0003," + sj("左ｸﾘｯｸ") + ",";
  const std::string padded = setCommentOut(shortLine, true);
  EXPECT_EQ(padded, shortLine + std::string(645 - shortLine.size(), ' ') + "1");

  StepColumns measured = fullStep();
  measured.commentOut = 0;
  const std::string full = buildLine(measured, ListKind::Begin);
  std::string expected = full;
  expected[645] = '1';
  EXPECT_EQ(setCommentOut(full, true), expected);
}

TEST(OperationLine, ShortLinesReadWithDefaults) {
  const std::string click = sj("左ｸﾘｯｸ");
  const std::string keyOnly = sj("ｷｰOnly");
  const std::string newLine = newStepLine(sj("文字列"));
  std::string withCondition = buildLine(fullStep(), ListKind::Begin);
  struct Case {
    const char* what;
    std::string line;
    std::string parameter;
    int conditionFlag, timeout, commentOut, responseTime;
  };
  const std::vector<Case> cases = {
      {"recorded click", "0003,0100,0200," + click + ",", "", 0, 0, 0, 0},
      {"recorded click without comma", "0003,0100,0200," + click, "", 0, 0, 0, 0},
      {"recorded key text", "0001,0000,0000," + keyOnly + ",abc{ENTER}", "abc{ENTER}", 0, 0, 0, 0},
      {"flag without its code", withCondition.substr(0, 437), sj("  abc{ENTER}　"), 0, 0, 0, 0},
      {"ends inside the time-out", withCondition.substr(0, 643), sj("  abc{ENTER}　"), 1, 0, 0, 0},
      {"new step", newLine, "", 0, 0, 0, 0},
      {"commented new step", newLine + "1", "", 0, 0, 1, 0},
      {"ends before the response flag", withCondition.substr(0, 647), sj("  abc{ENTER}　"), 1, 30,
       1, 0},
      {"complete", withCondition, sj("  abc{ENTER}　"), 1, 30, 1, 1},
  };
  for (const Case& c : cases) {
    ReadStep read = readStep(c.line, ListKind::Begin);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read.step->parameter, c.parameter) << c.what;
    EXPECT_EQ(read.step->conditionFlag, c.conditionFlag) << c.what;
    EXPECT_EQ(read.step->timeout, c.timeout) << c.what;
    EXPECT_EQ(read.step->commentOut, c.commentOut) << c.what;
    EXPECT_EQ(read.step->responseTime, c.responseTime) << c.what;
    EXPECT_EQ(read.step->measuringPoint.empty(), c.responseTime == 0) << c.what;
  }
}

TEST(OperationLine, TextColumnsKeepEverythingButTrailingHalfSpaces) {
  std::string line = newStepLine(sj("文字列"));
  const std::string full200 = std::string(199, 'a') + "z";
  line.replace(22, 200, full200);
  line[222] = 'X';  // pad byte: never read
  EXPECT_EQ(readStep(line, ListKind::Begin).step->parameter, full200);

  line.replace(22, 201, std::string(201, ' '));
  const std::string withWideSpace = sj(" abc　");
  line.replace(22, withWideSpace.size(), withWideSpace);
  EXPECT_EQ(readStep(line, ListKind::Begin).step->parameter, withWideSpace);

  std::string measured = setCommentOut(line, false) + ",1," + "  " + sj("地点") + "   ";
  EXPECT_EQ(readStep(measured, ListKind::Begin).step->measuringPoint, sj("地点"));
  EXPECT_EQ(trimTrailingHalfSpaces(sj("あ　 ")), sj("あ　"));
}

TEST(OperationLine, RepeatColumnsAreReadInTheRepeatListOnly) {
  std::string line = newStepLine(sj("左ｸﾘｯｸ"));
  line.replace(223, 10, "R0010,0005");
  const StepColumns begin = *readStep(line, ListKind::Begin).step;
  EXPECT_EQ(begin.repeatKey, ' ');
  EXPECT_EQ(begin.xStep, 0);
  EXPECT_EQ(begin.yStep, 0);
  const StepColumns repeat = *readStep(line, ListKind::Repeat).step;
  EXPECT_EQ(repeat.repeatKey, 'R');
  EXPECT_EQ(repeat.xStep, 10);
  EXPECT_EQ(repeat.yStep, 5);

  // One step column that is not a number cancels the shift in both directions.
  line.replace(223, 10, "R0010,00y5");
  const StepColumns broken = *readStep(line, ListKind::Repeat).step;
  EXPECT_EQ(broken.repeatKey, 'R');
  EXPECT_EQ(broken.xStep, 0);
  EXPECT_EQ(broken.yStep, 0);
}

TEST(OperationLine, DelayXAndYMustBeNumbers) {
  const std::string tail = "," + sj("左ｸﾘｯｸ") + ",";
  struct Case {
    std::string line;
    const char* column;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"00a1,0000,0000" + tail, "delay", "00a1"},
      {"0001,    ,0000" + tail, "X", "    "},
      {"0001,0002,-0-3" + tail, "Y", "-0-3"},
      {"0001,00", "X", "00"},
      {"", "delay", ""},
  };
  for (const Case& c : cases) {
    ReadStep read = readStep(c.line, ListKind::Repeat);
    ASSERT_FALSE(read) << c.line;
    ASSERT_TRUE(read.fault);
    EXPECT_EQ(read.fault->column, c.column);
    EXPECT_EQ(read.fault->text, c.text);
  }
}

}  // namespace
}  // namespace quillon::model
