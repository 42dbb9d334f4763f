#include "platform/cp932.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillon::cp932
