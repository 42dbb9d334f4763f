#include "platform/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::platform {
namespace {

using Words = std::vector<std::string>;

TEST(CommandWords, SplitsAtBlanksOutsideQuotes) {
  struct Case {
    std::string line;
    Words words;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"   ", {}},
      {"xclock", {"xclock"}},
      {"  xclock\t-update   1 ", {"xclock", "-update", "1"}},
      {"\"C:\\Program Files\\x.exe\" /a", {"C:\\Program Files\\x.exe", "/a"}},
      {"a\"b c\"d e", {"ab cd", "e"}},
      {"say \"\" done", {"say", "", "done"}},
      {"say \"he said \"\"hi\"\"\"", {"say", "he said \"hi\""}},
      {"open \"unterminated quote", {"open", "unterminated quote"}},
      {"C:\\dir\\ x", {"C:\\dir\\", "x"}},
      // CP932: no trail byte is a blank or a quote ("ソ" ends in 0x5C).
      {"\x83\x5C\x83\x74\x83\x67 \"\x95\x5C x\"", {"\x83\x5C\x83\x74\x83\x67", "\x95\x5C x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCommandWords(c.line), c.words) << c.line;
}

TEST(CommandWords, ShellQuotingKeepsEveryWordAsItIs) {
  EXPECT_EQ(shellQuoted({"prog", "a b", "it's", "$(rm -rf x)", ""}),
            "'prog' 'a b' 'it'\\''s' '$(rm -rf x)' ''");
}

}  // namespace
}  // namespace quillon::platform
