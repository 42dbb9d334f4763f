#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::cp932 {
namespace {

TEST(Cp932, RoundTripsCharactersThatShiftJisRejects) {
  // ～, ① and 髙 exist only in the Microsoft variant of Shift-JIS.
  const std::string utf8 = "Abc ～①髙ﾏｳｽ　こんにちは";
  auto bytes = fromUtf8Strict(utf8);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, std::string("Abc \x81\x60\x87\x40\xFB\xFC\xCF\xB3\xBD\x81\x40"
                                "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD"));
  EXPECT_EQ(toUtf8Strict(*bytes), utf8);
}

TEST(Cp932, LossyConversionsReplaceOnlyTheBadCharacter) {
  EXPECT_EQ(fromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji has no CP932 form
  EXPECT_FALSE(fromUtf8Strict("a\xF0\x9F\x98\x80"));
  EXPECT_EQ(toUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_FALSE(toUtf8Strict("a\x81"));  // a lead byte without its trail byte
}

TEST(Cp932, CharacterBoundaries) {
  const std::string text = sj("aあb");  // 'a', 0x82 0xA0, 'b'
  EXPECT_EQ(charLength(text, 0), 1u);
  EXPECT_EQ(charLength(text, 1), 2u);
  EXPECT_EQ(truncateAtCharBoundary(text, 2), "a");
  EXPECT_EQ(truncateAtCharBoundary(text, 3), sj("aあ"));
  EXPECT_THROW(sj("\xF0\x9F\x98\x80"), std::invalid_argument);
}

// A lead byte pairs only with a byte that can end a character; before
// anything else it is a character of its own, so the next byte is still seen.
TEST(Cp932, ALeadByteWithoutATrailByteStandsAlone) {
  struct Case {
    std::string text;
    std::size_t length;  // of the character at 0
  };
  const std::vector<Case> cases = {
      {"\x83\x40", 2}, {"\x83\x7E", 2}, {"\x83\x80", 2}, {"\x83\xFC", 2},
      {"\x83\x5C", 2},  // "ソ": a backslash can end a character
      {"\x83\x3F", 1}, {"\x83\x7F", 1}, {"\x83\xFD", 1}, {"\x83,", 1},
      {"\x83\n", 1},   {"\x83$", 1},    {"\x83!", 1},    {std::string("\x83\0", 2), 1},
      {"\x83", 1},     {"\xA0\x40", 1},  // 0xA0 leads nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charLength(c.text, 0), c.length) << toUtf8(c.text);
  }

  // Walking by characters reaches the comma and the line break after the
  // stray lead bytes, and steps over the trail byte 0x5C of "ソ".
  const std::string text = "\x83,\x83\n" + sj("ソ") + "\\";
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); i += charLength(text, i)) starts.push_back(i);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 2, 3, 4, 6}));

  // Truncation keeps the stray lead byte rather than cutting before it.
  EXPECT_EQ(truncateAtCharBoundary("ab\x83,cd", 3), "ab\x83");
  EXPECT_EQ(truncateAtCharBoundary("ab\x83\n", 3), "ab\x83");
  EXPECT_EQ(truncateAtCharBoundary("ab" + sj("ソ"), 3), "ab");

  // The lossy conversion replaces only the stray byte and keeps what follows.
  EXPECT_EQ(toUtf8("a\x83,b"), "a\xEF\xBF\xBD,b");
  EXPECT_EQ(toUtf8("\x83\r\n"), "\xEF\xBF\xBD\r\n");
  EXPECT_EQ(toUtf8("\x85\x40x"), "\xEF\xBF\xBDx");  // a pair with no character goes whole
}

}  // namespace
}  // namespace quillon::cp932
