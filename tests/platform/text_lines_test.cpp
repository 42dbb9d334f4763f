#include "platform/text_lines.h"

#include <gtest/gtest.h>

namespace quillon::platform {
namespace {

using Lines = std::vector<std::string_view>;

TEST(TextLines, EveryBreakKindEndsALineAndAFinalBreakAddsNone) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n\r", {"", ""}},  // LF then CR: two breaks, not one
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\0b\nc"sv, {"a\0b"sv, "c"}},  // a zero byte is an ordinary byte here
  };
  for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST(TextLines, LineAtCountsFromOne) {
  const std::string_view text = "one\r\ntwo\nthree\r";
  EXPECT_EQ(lineAt(text, 1), "one");
  EXPECT_EQ(lineAt(text, 3), "three");
  EXPECT_EQ(lineAt(text, 4), std::nullopt);
  EXPECT_EQ(lineAt(text, 0), std::nullopt);
  EXPECT_EQ(lineAt("", 1), std::nullopt);
}

TEST(TextLines, CrLfAfterEveryLineAndTextBeforeZeroByte) {
  EXPECT_EQ(linesWithCrLf("a\nb\rc"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(linesWithCrLf(""), "");
  using namespace std::string_view_literals;
  EXPECT_EQ(beforeZeroByte("ab\0c"sv), "ab");
  EXPECT_EQ(beforeZeroByte("abc"), "abc");
}

}  // namespace
}  // namespace quillon::platform
