#include "model/kind_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/cp932.h"

namespace quillon::model {
namespace {

using cp932::sj;

TEST(KindTable, TheInsertTableIsCompleteAndWellFormed) {
  const auto& kinds = insertableKinds();
  EXPECT_EQ(kinds.size(), 63u);
  std::set<std::string> tags;
  std::set<std::string> insertedAsIs;
  for (const KindInfo& kind : kinds) {
    EXPECT_EQ(kind.tag.size(), 6u) << cp932::toUtf8(kind.tag);
    EXPECT_FALSE(kind.caption.empty());
    EXPECT_TRUE(tags.insert(kind.tag).second) << "duplicate " << cp932::toUtf8(kind.tag);
    EXPECT_EQ(findInsertableKind(kind.tag), &kind);
    EXPECT_TRUE(isKnownToPlayer(kind.tag));
    if (!kind.opensEditorOnInsert) insertedAsIs.insert(kind.tag);
  }
  EXPECT_EQ(kinds.front().tag, sj("相　対"));
  EXPECT_EQ(kinds.back().tag, sj("ｷｰOnly"));
  EXPECT_EQ(kinds.back().caption, sj("手動/ｷｰﾎﾞｰﾄﾞ..."));
  const std::set<std::string> expectedAsIs = {sj("再起動"), sj("終　了"), sj("強　制"),
                                              sj("ｸｲｯｸＲ"), sj("吸出し"), sj("Ｄ切断")};
  EXPECT_EQ(insertedAsIs, expectedAsIs);
}

TEST(KindTable, FamiliesFollowTheExecutors) {
  const std::vector<std::pair<const char*, ExecutorFamily>> cases = {
      {"相　対", ExecutorFamily::Mouse},
      {"MWheel", ExecutorFamily::Mouse},
      {"ｷｰOnly", ExecutorFamily::KeyString},
      {"文字列", ExecutorFamily::KeyString},
      {"MsgBox", ExecutorFamily::WindowSystem},
      {"ﾘﾓｰﾄ  ", ExecutorFamily::WindowSystem},
      {"Ｔ処理", ExecutorFamily::FileText},
      {"CSV   ", ExecutorFamily::FileText},
      {"Ｄ切断", ExecutorFamily::Web},
      {"関　数", ExecutorFamily::IniRegistryExcelExpression},
      {"Excel ", ExecutorFamily::IniRegistryExcelExpression},
      {"連　番", ExecutorFamily::Value},
      {"入　力", ExecutorFamily::Value},
      {"ﾗﾍﾞﾙ  ", ExecutorFamily::Flow},
      {"連携Ｃ", ExecutorFamily::Flow},
      {"高　度", ExecutorFamily::Controls},
      {"画認識", ExecutorFamily::Recognition},
      {"色取得", ExecutorFamily::Colour},
      {"ｷｬﾌﾟﾁｬ", ExecutorFamily::Capture},
  };
  for (const auto& [tag, family] : cases) {
    const KindInfo* kind = findInsertableKind(sj(tag));
    ASSERT_NE(kind, nullptr) << tag;
    EXPECT_EQ(kind->family, family) << tag;
  }
}

TEST(KindTable, MouseActionsAreSixBytesAndNotInsertable) {
  const auto& mouse = mouseActionTags();
  EXPECT_EQ(mouse.size(), 23u);
  for (const std::string& tag : mouse) {
    EXPECT_EQ(tag.size(), 6u) << cp932::toUtf8(tag);
    EXPECT_TRUE(isMouseActionTag(tag));
    EXPECT_FALSE(isKnownToPlayer(tag)) << cp932::toUtf8(tag);
  }
  EXPECT_TRUE(isMouseActionTag(sj("Ｗｸﾘｯｸ")));
  EXPECT_FALSE(isMouseActionTag(sj("Wｸﾘｯｸ")));  // half-width W: a different tag
  EXPECT_FALSE(isMouseActionTag(sj("相　対")));
}

TEST(KindTable, TagsCompareByteForByte) {
  struct Case {
    std::string tag;
    bool known;
    bool insertable;
  };
  const std::vector<Case> cases = {
      {sj("ﾘﾓｰﾄ  "), true, true},  {sj("ﾘﾓｰﾄ"), false, false},  {sj("ﾘﾓｰﾄ "), false, false},
      {sj("変　数"), true, false}, {sj("複合化"), true, false}, {sj("変 数"), false, false},
      {"csv   ", false, false},    {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isKnownToPlayer(c.tag), c.known) << cp932::toUtf8(c.tag);
    EXPECT_EQ(findInsertableKind(c.tag) != nullptr, c.insertable) << cp932::toUtf8(c.tag);
  }
}

TEST(KindTable, OnlyFourKindsDependOnThePass) {
  std::set<std::string> passDependent;
  for (const KindInfo& kind : insertableKinds()) {
    if (isPassDependentKind(kind.tag)) passDependent.insert(kind.tag);
  }
  for (const std::string& tag : mouseActionTags()) EXPECT_FALSE(isPassDependentKind(tag));
  if (isPassDependentKind(sj("変　数"))) passDependent.insert(sj("変　数"));
  EXPECT_FALSE(isPassDependentKind(sj("複合化")));
  EXPECT_FALSE(isPassDependentKind(sj("読込み")));
  const std::set<std::string> expected = {sj("連　番"), sj("CSV   "), sj("Column"), sj("変　数")};
  EXPECT_EQ(passDependent, expected);
}

// A row's dispatch rule and its executor must agree: the player runs its own
// kinds and skips the ones without an action; everything else reaches an
// executor through the registry.
TEST(KindTable, DispatchRulesAndExecutorsAgree) {
  for (const KindInfo& kind : allKinds()) {
    const std::string name = cp932::toUtf8(kind.tag);
    EXPECT_EQ(kind.tag.size(), 6u) << name;
    EXPECT_EQ(findKind(kind.tag), &kind) << name;
    switch (kind.dispatch) {
      case DispatchRule::Link:
      case DispatchRule::Jump:
      case DispatchRule::MessageBox:
        EXPECT_EQ(kind.executor, Executor::Player) << name;
        break;
      case DispatchRule::Nothing:
      case DispatchRule::KeyOnly:
        EXPECT_EQ(kind.executor, Executor::None) << name;
        break;
      default:
        EXPECT_NE(kind.executor, Executor::Player) << name;
        EXPECT_NE(kind.executor, Executor::None) << name;
    }
    if (kind.executor == Executor::Mouse) {
      EXPECT_EQ(kind.family, ExecutorFamily::Mouse) << name;
    }
  }
  EXPECT_EQ(dispatchRuleOf(sj("左ｸﾘｯｸ")), DispatchRule::Mouse);
  EXPECT_EQ(dispatchRuleOf(sj("ﾘﾓｰﾄ")), DispatchRule::Mouse);
  EXPECT_TRUE(parameterIsKeyText(sj("左ｸﾘｯｸ")));
  EXPECT_TRUE(parameterIsKeyText(sj("ｷｰOnly")));
  EXPECT_FALSE(parameterIsKeyText(sj("ﾘﾓｰﾄ  ")));
}

// Shrinks as the executors land; empty when every kind plays.
TEST(KindTable, KindsNotBuiltYet) {
  std::set<std::string> notBuilt;
  for (const KindInfo& kind : allKinds()) {
    if (kind.executor == Executor::NotBuilt) notBuilt.insert(cp932::toUtf8(kind.tag));
  }
  EXPECT_EQ(notBuilt, std::set<std::string>{});
}

}  // namespace
}  // namespace quillon::model
