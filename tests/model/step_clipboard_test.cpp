#include "model/step_clipboard.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace quillon::model {
namespace {

using Lines = std::vector<std::string>;

TEST(StepClipboard, CopiesInReverseAndPastesInSourceOrder) {
  const Lines source = {"L1", "L2", "L3", "L4", "L5", "L6"};
  const std::string text = copySteps(source, {1, 4});  // lines 2 and 5
  EXPECT_EQ(text, "STVDATA>L5\r\nSTVDATA>L2");
  EXPECT_TRUE(isStepClipboardText(text));

  Lines empty;
  EXPECT_EQ(pasteSteps(empty, {}, text), (std::vector<int>{0, 1}));
  EXPECT_EQ(empty, (Lines{"L2", "L5"}));

  Lines target = {"a", "b", "c", "d"};
  EXPECT_EQ(pasteSteps(target, {2, 0}, text), (std::vector<int>{3, 4}));
  EXPECT_EQ(target, (Lines{"a", "b", "c", "L2", "L5", "d"}));

  Lines appended = {"a"};
  EXPECT_EQ(pasteSteps(appended, {7, -1}, text), (std::vector<int>{1, 2}))
      << "indices outside the list are no selection";
  EXPECT_EQ(appended, (Lines{"a", "L2", "L5"}));
}

TEST(StepClipboard, OperationLinesSurviveTheRoundTrip) {
  const Lines source = {cp932::sj("0001,0010,0020,左ｸﾘｯｸ,ﾃｽﾄ　") + std::string(180, ' ') + ",R",
                        cp932::sj("0000,0000,0000,文字列,こんにちは"), ""};
  Lines target;
  pasteSteps(target, {}, copySteps(source, {0, 1, 2}));
  EXPECT_EQ(target, source);
}

TEST(StepClipboard, NothingSelectedCopiesNothing) {
  EXPECT_EQ(copySteps({"a", "b"}, {}), "");
  EXPECT_EQ(copySteps({"a", "b"}, {5, -2}), "");
  Lines list = {"a"};
  EXPECT_TRUE(pasteSteps(list, {0}, "").empty());
  EXPECT_EQ(list, Lines{"a"});
}

TEST(StepClipboard, SplittingTheClipboardText) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"STVDATA>a\r\nSTVDATA>b", {"a", "b"}},
      {"STVDATA>a\nSTVDATA>b\n", {"a", "b"}},
      {"STVDATA>a\r\n\r\nSTVDATA>b\r\n", {"a", "", "b"}},
      {"12345678rest\r\nshort", {"rest", ""}},  // the prefix is not checked
      {"STVDATA>a\rb\r\nSTVDATA>c", {"a\rb", "c"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(clipboardLines(c.text), c.lines) << c.text;
}

TEST(StepClipboard, RecognisesStepText) {
  EXPECT_TRUE(isStepClipboardText("STVDATA>"));
  EXPECT_FALSE(isStepClipboardText("stvdata>x"));
  EXPECT_FALSE(isStepClipboardText(" STVDATA>x"));
  EXPECT_FALSE(isStepClipboardText("STVDATA"));
}

}  // namespace
}  // namespace quillon::model
