#include "ops/substitution.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"

namespace quillon::ops {
namespace {

using cp932::sj;
using Column = Substituter::Column;

class SubstitutionTest : public ::testing::Test {
 protected:
  std::string pass(std::string_view text, std::string_view kind = "", char code = '0',
                   Column column = Column::Parameter, bool force = false) {
    static const std::string mouse = sj("相　対");
    return substituter.playerPass(text, column, kind.empty() ? mouse : kind, code, force);
  }

  VariableTable variables;
  platform::sim::SimClipboard clipboard;
  platform::sim::SimSystem system;
  Placeholders placeholders{system, "/home/tester/macros/daily.run.stv"};
  Substituter substituter{variables, clipboard, placeholders};
};

TEST_F(SubstitutionTest, FullExpansion) {
  variables.set("$a$", "1");
  variables.set("$b$", "$a$2");
  variables.set("$c$", "$b$3");
  variables.set("$gone$", "x");
  variables.set("$gone$", "!NULL!");
  clipboard.content = "clip $a$";
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {"$b$", "12"},       // second pass
      {"$c$", "$a$23"},    // but no third
      {"$a$ $A$", "1 1"},  // found exactly, replaced ignoring case
      {"$A$", "$A$"},      // never found exactly
      {"$zz$ $gone$", "$zz$ $gone$"},
      {"x!COMMA!y!comma!", "x,y,"},
      {"!comma!", "!comma!"},
      {"<!CLIP!>", "<clip 1>"},  // the clipboard text goes through the variables
      {"!ERROR_CODE!", "!ERROR_CODE!"},
  };
  for (const Case& c : cases) EXPECT_EQ(substituter.fullExpansion(c.text), c.expected) << c.text;

  clipboard.failReads = true;
  EXPECT_EQ(substituter.fullExpansion("!COMMA!!CLIP!$a$"), ",!CLIP!1");
}

// A value that names its own variable twice doubles at every definition; a
// variables file of such lines once ran the program out of memory.
TEST_F(SubstitutionTest, SelfDoublingDefinitionsStopGrowingInsteadOfExhaustingMemory) {
  variables.set("!", "!!");
  std::size_t size = 0;
  for (int line = 0; line < 40; ++line) {
    variables.set("!", substituter.fullExpansion("!!"));
    const std::size_t now = variables.find("!")->value.size();
    if (now <= size) break;  // no longer growing
    size = now;
  }
  EXPECT_GT(size, std::size_t{1} << 20);
  EXPECT_LE(size, std::size_t{16} << 20);
}

TEST_F(SubstitutionTest, RedefiningADeletedVariableAppendsAndExpandsAgain) {
  variables.set("$x$", "old");
  variables.set("$x$", "!NULL!");
  EXPECT_EQ(substituter.fullExpansion("$x$"), "$x$");
  variables.set("$y$", "$x$");
  variables.set("$x$", "new");
  EXPECT_EQ(substituter.fullExpansion("$y$"), "new");  // $x$ now comes after $y$
}

TEST_F(SubstitutionTest, GuardedExpansion) {
  variables.set("$x$", "X");
  variables.set("$y$", "Y");
  clipboard.content = "C";
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {"$x$", "$x$"},                                  // one name: as written
      {"$y$$x$", "$y$X"},                              // only the table's first entry that occurs
      {"!$y$!", "!Y!"},                                // one name and two "!"
      {"$!COMMA!", "$!COMMA!"},                        // does not qualify
      {"$x$!COMMA!", "$x$,"},                          // comma replaced, so no variable
      {"$x$!CLIP!", "$x$C"},    {"$a$$b$", "$a$$b$"},  // nothing defined
  };
  for (const Case& c : cases) {
    EXPECT_EQ(substituter.guardedExpansion(c.text), c.expected) << c.text;
  }
}

TEST_F(SubstitutionTest, DefinedAndVariableNames) {
  variables.set("$x$", "1");
  variables.set("$old$", "1");
  variables.set("$old$", "!NULL!");
  EXPECT_TRUE(substituter.isDefined("$x$"));
  EXPECT_FALSE(substituter.isDefined("$X$"));
  EXPECT_FALSE(substituter.isDefined("$old$"));
  EXPECT_FALSE(substituter.isDefined(""));  // not the deleted entry's empty name

  for (auto [text, expected] : std::vector<std::pair<std::string, bool>>{
           {"$", true}, {"$a$", true}, {"a$", false}, {"$a", false}, {"", false}}) {
    EXPECT_EQ(Substituter::isVariableName(text), expected) << text;
  }
}

TEST_F(SubstitutionTest, PlayerPassWithoutMarkersTouchesNothing) {
  variables.setErrorCode("NO_ERROR");
  clipboard.content = "c";
  for (std::string text : {"plain text", "!desktop!", "!self!", "!ERROR_CODE!", "!CL IP! 100!"}) {
    const std::string before = text;
    const char* data = text.data();
    substituter.playerPassInPlace(text, Column::Parameter, sj("相　対"), '0');
    EXPECT_EQ(text, before);
    EXPECT_EQ(text.data(), data);
  }
  EXPECT_EQ(system.calls, 0);
  EXPECT_EQ(clipboard.reads, 0);
}

TEST_F(SubstitutionTest, PlayerPassPlaceholders) {
  system.folders[platform::SpecialFolder::Desktop] = "/home/テスト/Desktop";
  variables.setErrorCode("NO_ERROR");
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {"!DESKTOP!", sj("/home/テスト/Desktop")},
      {"!MY_DOCUMENTS!|!PUBDOC!|!APPDATA!",
       "/home/tester/Documents|/home/tester/.local/share|/home/tester/.config"},
      {"!TEMP!|!SELF!", "/tmp/sim|/opt/quillon/bin"},
      {"!COMPUTER_NAME!|!USER_NAME!|!DOMAIN_NAME!", "simhost|tester|SIMDOMAIN"},
      {"!MY_PATH!/!MY_NAME!", "/home/tester/macros/daily.run"},
      {"!TEMP! !temp!", "/tmp/sim /tmp/sim"},  // once exact, any case
      // Once some marker lets the pass in, !SELF! needs no exact occurrence.
      {"!desktop!!CR!", "!desktop!\r\n"},
      {"!self!!CR!", "/opt/quillon/bin\r\n"},
      {"!ERROR_CODE!!CR!", "NO_ERROR\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(pass(c.text), c.expected) << c.text;

  placeholders.setMacroPath("");
  EXPECT_EQ(pass("!MY_NAME!|!MY_PATH!|"), sj("無題||"));
}

TEST_F(SubstitutionTest, PlayerPassFetchesOnlyPlaceholdersThatOccur) {
  variables.set("$a$", "1");
  EXPECT_EQ(pass("$a$!CR!%x%"), "1\r\n%x%");
  EXPECT_EQ(system.calls, 0);
  pass("!USER_NAME! !temp!");
  EXPECT_EQ(system.calls, 1);
}

TEST_F(SubstitutionTest, PlayerPassLeavesSplittingKindsToTheSplitter) {
  variables.set("$a$", "1");
  const std::string text = "$a$!CR!!SELF!";
  const std::string expanded = "1\r\n/opt/quillon/bin";
  const std::string unexpanded = "$a$\r\n/opt/quillon/bin";
  struct Case {
    Column column;
    std::string kind;
    char code;
    bool force;
    const std::string& expected;
  };
  const std::vector<Case> cases = {
      {Column::Parameter, sj("起　動"), '0', false, unexpanded},
      {Column::Parameter, sj("ｽﾋﾟｰﾁ "), '0', false, unexpanded},
      {Column::Parameter, "CSV   ", '0', false, unexpanded},
      {Column::Parameter, "Reg   ", '0', false, unexpanded},
      {Column::Parameter, sj("Ｆ列挙"), '0', false, unexpanded},
      {Column::Parameter, sj("起　動"), '0', true, expanded},
      {Column::Parameter, sj("文字列"), '0', false, expanded},
      {Column::Parameter, sj("入　力"), '0', false, expanded},
      {Column::Parameter, sj("変　数"), '0', false, unexpanded},  // played as "連　番"
      {Column::Parameter, "CSV", '0', false, expanded},           // not the 6-byte tag
      {Column::Condition, sj("起　動"), 'A', false, expanded},
      {Column::Condition, sj("文字列"), '0', false, unexpanded},
      {Column::Condition, sj("文字列"), '#', false, unexpanded},
      {Column::Condition, sj("文字列"), '!', false, unexpanded},
      {Column::Condition, sj("文字列"), 'X', false, unexpanded},
      {Column::Condition, sj("文字列"), 'X', true, expanded},
      {Column::Condition, sj("文字列"), '4', false, expanded},
      {Column::Condition, sj("文字列"), 'Z', false, expanded},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pass(text, c.kind, c.code, c.column, c.force), c.expected)
        << cp932::toUtf8(c.kind) << " code " << c.code << " force " << c.force;
  }
}

TEST_F(SubstitutionTest, MatchesOnlyAtCharacterBoundaries) {
  // ア is 0x83 0x41 and ヂ 0x83 0x61: their second bytes read as "A" and "a".
  variables.set("AB", "X");
  variables.set(sj("$ア$"), "K");
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {sj("アB"), sj("アB")},
      {sj("アB AB"), sj("アB X")},   // the first exact hit is inside ア
      {sj("アB ab"), sj("アB ab")},  // and it is the only one
      {sj("アb ab AB"), sj("アb X X")},
      {sj("$ア$ $ヂ$"), sj("K $ヂ$")},  // double-byte characters never fold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(substituter.fullExpansion(c.text), c.expected) << cp932::toUtf8(c.text);
  }
}

}  // namespace
}  // namespace quillon::ops
