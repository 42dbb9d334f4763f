#include "model/field_splitter.h"

#include <gtest/gtest.h>

#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"

namespace quillon::model {
namespace {

using cp932::sj;

// Marks each field with the expansion it went through.
class RecordingExpander : public FieldExpander {
 public:
  std::string fullExpansion(std::string_view text) override {
    ++calls;
    return "F(" + std::string(text) + ")";
  }
  std::string guardedExpansion(std::string_view text) override {
    ++calls;
    return "G(" + std::string(text) + ")";
  }
  int calls = 0;
};

TEST(FieldSplitter, SplitsRawAtEverySeparatorByte) {
  struct Case {
    std::string text;
    char separator;
    TArrStr fields;
  };
  const std::vector<Case> cases = {
      {"", ',', {""}},
      {"a,b,", ',', {"a", "b", ""}},
      {",,", ',', {"", "", ""}},
      {"a;b,c;d", ';', {"a", "b,c", "d"}},
      {"\"a,b\"", ',', {"\"a", "b\""}},
      {"a!COMMA!b", ',', {"a!COMMA!b"}},
      // The second bytes of ソ and 表 are 0x5C, of ア 0x41: never cut, never mangled.
      {sj("ソ,表;ア"), ',', {sj("ソ"), sj("表;ア")}},
      {sj("ソ;表,ア"), ';', {sj("ソ"), sj("表,ア")}},
      // A separator that can be a second byte still splits only between characters.
      {sj("ソ\\表\\"), '\\', {sj("ソ"), sj("表"), ""}},
      {sj("アA"), 'A', {sj("ア"), ""}},
      // A zero byte ends the text.
      {std::string("a,b\0c,d", 7), ',', {"a", "b"}},
      {std::string("\0,x", 3), ',', {""}},
  };
  for (const Case& c : cases) {
    RecordingExpander expander;
    TDiv div(c.text, c.separator, TDiv::kRaw, &expander);
    EXPECT_EQ(div.Fields(), c.fields) << c.text;
    EXPECT_EQ(div.Count(), static_cast<int>(c.fields.size())) << c.text;
    EXPECT_EQ(expander.calls, 0) << "raw mode must not expand";
  }
}

TEST(FieldSplitter, ModeChoosesTheExpansionPerField) {
  struct Case {
    int mode;
    TArrStr fields;
  };
  const std::vector<Case> cases = {
      {TDiv::kExpandAll, {"F(a)", "F()", "F(c)", "F(d)"}},
      {0, {"G(a)", "F()", "F(c)", "F(d)"}},
      {2, {"F(a)", "F()", "G(c)", "F(d)"}},
      {9, {"F(a)", "F()", "F(c)", "F(d)"}},  // an index past the last field guards none
  };
  for (const Case& c : cases) {
    RecordingExpander expander;
    EXPECT_EQ(TDiv("a,,c,d", ',', c.mode, &expander).Fields(), c.fields) << c.mode;
  }
  // Without an expander every mode gives the raw fields.
  EXPECT_EQ(TDiv("a,$b$", ',', TDiv::kExpandAll).Fields(), (TArrStr{"a", "$b$"}));
  EXPECT_EQ(TDiv("a,$b$", ',', 1).Fields(), (TArrStr{"a", "$b$"}));
}

TEST(FieldSplitter, FieldsOutliveTheSplitter) {
  std::shared_ptr<const TArrStr> fields;
  {
    TDiv div("x,y", ',', TDiv::kRaw);
    fields = div.SharedFields();
  }
  EXPECT_EQ(*fields, (TArrStr{"x", "y"}));
}

// The splitter with the real substitutions: expansion comes after the split.
class FieldSplitterExpansion : public ::testing::Test {
 protected:
  ops::VariableTable variables;
  platform::sim::SimClipboard clipboard;
  platform::sim::SimSystem system;
  ops::Placeholders placeholders{system};
  ops::Substituter substituter{variables, clipboard, placeholders};
};

TEST_F(FieldSplitterExpansion, ExpandedCommasAndValuesNeverMakeFields) {
  variables.set("$v$", "1,2");
  clipboard.content = "p,q";
  EXPECT_EQ(TDiv("a!COMMA!b", ',', TDiv::kExpandAll, &substituter).Fields(), (TArrStr{"a,b"}));
  EXPECT_EQ(TDiv("a!COMMA!b", ',', TDiv::kRaw, &substituter).Fields(), (TArrStr{"a!COMMA!b"}));
  EXPECT_EQ(TDiv("$v$,!CLIP!", ',', TDiv::kExpandAll, &substituter).Fields(),
            (TArrStr{"1,2", "p,q"}));
}

TEST_F(FieldSplitterExpansion, GuardedFieldStaysRawUnlessItQualifies) {
  variables.set("$v$", "V");
  // Field 2 holds a single "$": raw, "!COMMA!" included.
  EXPECT_EQ(TDiv("$v$,x!COMMA!,$!COMMA!,$v$", ',', 2, &substituter).Fields(),
            (TArrStr{"V", "x,", "$!COMMA!", "V"}));
  // A single variable name stays; two "!" make it qualify.
  EXPECT_EQ(TDiv("$v$,$v$", ',', 1, &substituter).Fields(), (TArrStr{"V", "$v$"}));
  EXPECT_EQ(TDiv("$v$,!$v$!", ',', 1, &substituter).Fields(), (TArrStr{"V", "!V!"}));
}

}  // namespace
}  // namespace quillon::model
