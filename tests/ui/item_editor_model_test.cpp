// The item editor's rules on real lines, without widgets.
#include "ui/item_editor_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "model/condition_texts.h"
#include "model/macro_file.h"
#include "platform/cp932.h"

namespace quillon::ui {
namespace {

using cp932::sj;
using model::ListKind;

model::MacroDocument everyKind() {
  const auto path = std::filesystem::path(QUILLON_TEST_DATA) / "macros" / "every_kind.stv";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const model::LoadResult read = model::readMacro(bytes.str(), {});
  EXPECT_FALSE(read.failed) << read.reason;
  return read.document;
}

// The first line of `list` whose kind tag is `tag`.
int lineOf(const std::vector<std::string>& list, const char* tag) {
  const std::string wanted = sj(tag);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (model::kindTagOf(list[i]) == wanted) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no step of this kind in the fixture";
  return 0;
}

// 0-based positions where two lines differ.
std::vector<std::size_t> differences(const std::string& a, const std::string& b) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.push_back(i);
  }
  return at;
}

TEST(ItemEditorModel, EveryKindOpenedAndAcceptedUnchangedKeepsItsBytes) {
  const model::MacroDocument doc = everyKind();
  std::set<std::string> tags;
  for (const ListKind list : {ListKind::Begin, ListKind::Repeat, ListKind::End}) {
    const std::vector<std::string>& lines = doc.list(list);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(std::string(model::listKindName(list)) + " line " + std::to_string(i + 1) + " " +
                   cp932::toUtf8(model::kindTagOf(lines[i])));
      ItemEditorModel editor(list, lines, static_cast<int>(i));
      const EditorOutcome outcome = editor.accept();
      EXPECT_TRUE(outcome.stored);
      EXPECT_TRUE(outcome.messages.empty());
      EXPECT_EQ(editor.lines(), lines);
      tags.insert(std::string(model::kindTagOf(lines[i])));
    }
  }
  for (const std::string& offered : editorKinds(ListKind::Repeat, {})) {
    EXPECT_TRUE(tags.contains(offered)) << cp932::toUtf8(offered) << " has no step in the fixture";
  }
}

TEST(ItemEditorModel, EachFieldChangesExactlyItsColumns) {
  const model::MacroDocument doc = everyKind();
  struct Case {
    const char* name;
    ListKind list;
    const char* tag;
    std::function<void(ItemEditorModel&)> change;
    std::size_t first, last;  // 0-based, inclusive
  };
  const Case cases[] = {
      {"delay", ListKind::Begin, "右ｸﾘｯｸ", [](auto& m) { m.setDelay(42); }, 0, 3},
      {"X", ListKind::Begin, "右ｸﾘｯｸ", [](auto& m) { m.setX(-7); }, 5, 8},
      {"Y", ListKind::Begin, "右ｸﾘｯｸ", [](auto& m) { m.setY(9999); }, 10, 13},
      {"kind", ListKind::Begin, "右ｸﾘｯｸ", [](auto& m) { m.setKind(sj("中Drop")); }, 15, 20},
      {"parameter", ListKind::Begin, "右ｸﾘｯｸ", [](auto& m) { m.setParameter(sj("ｱ{TAB}")); }, 22,
       221},
      {"repeat key", ListKind::Repeat, "左ｸﾘｯｸ", [](auto& m) { m.setRepeatKey(false); }, 223, 223},
      {"X step", ListKind::Repeat, "左ｸﾘｯｸ", [](auto& m) { m.setXStep(-15); }, 224, 227},
      {"Y step", ListKind::Repeat, "左ｸﾘｯｸ", [](auto& m) { m.setYStep(5); }, 229, 232},
      {"comment", ListKind::Begin, "右ｸﾘｯｸ", [](auto& m) { m.setComment(sj("新しいｺﾒﾝﾄ")); }, 234,
       433},
      {"condition off", ListKind::Begin, "左ｸﾘｯｸ", [](auto& m) { m.setCondition(false); }, 436,
       436},
      {"condition code", ListKind::Begin, "左ｸﾘｯｸ",
       [](auto& m) { m.setConditionDescription(model::conditionDescription('1')); }, 438, 438},
      {"condition parameter", ListKind::Begin, "左ｸﾘｯｸ",
       [](auto& m) { m.setConditionParameter(sj("別の窓")); }, 440, 639},
      {"time-out", ListKind::Begin, "左ｸﾘｯｸ", [](auto& m) { m.setTimeout(45); }, 641, 644},
      {"response time", ListKind::Begin, "左ｸﾘｯｸ", [](auto& m) { m.setResponseTime(false); }, 647,
       647},
      {"point name", ListKind::Begin, "左ｸﾘｯｸ", [](auto& m) { m.setPointName(sj("ﾛｸﾞｲﾝ")); }, 649,
       848},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string>& lines = doc.list(c.list);
    // The condition cases use the measured step with a condition (the last
    // "左ｸﾘｯｸ" of the Begin list); the others the first step of the kind.
    int index = lineOf(lines, c.tag);
    if (c.first >= 436) {
      index = static_cast<int>(std::find_if(lines.rbegin(), lines.rend(),
                                            [](const std::string& l) {
                                              return model::kindTagOf(l) == sj("左ｸﾘｯｸ");
                                            })
                                   .base() -
                               lines.begin()) -
              1;
    }
    ItemEditorModel editor(c.list, lines, index);
    c.change(editor);
    ASSERT_TRUE(editor.accept().stored);
    const std::string& edited = editor.lines()[index];
    ASSERT_EQ(edited.size(), model::kFullLineLength);
    const std::vector<std::size_t> changed = differences(lines[index], edited);
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.front(), c.first);
    EXPECT_LE(changed.back(), c.last);
  }
}

TEST(ItemEditorModel, WalksThroughTheWorkingListAndStopsAtItsEnds) {
  const std::vector<std::string> lines = {model::newStepLine(sj("起　動"), 1),
                                          model::newStepLine(sj("起　動"), 2),
                                          model::newStepLine(sj("起　動"), 3)};
  ItemEditorModel editor(ListKind::Repeat, lines, 0);
  EXPECT_EQ(editor.caption(), sj("項目の編集 - 繰り返し処理の1行目"));

  EditorOutcome outcome = editor.previous();
  EXPECT_TRUE(outcome.stored);
  EXPECT_FALSE(outcome.moved);
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{sj("この項目が『繰り返し処理』のはじめです。")});
  EXPECT_EQ(editor.index(), 0);

  for (int i = 0; i < 3; ++i) {
    editor.setDelay(10 + i);
    outcome = editor.next();
    EXPECT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.moved, i < 2);
  }
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{sj("この項目が『繰り返し処理』のおわりです。")});
  EXPECT_EQ(editor.caption(), sj("項目の編集 - 繰り返し処理の3行目"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model::readStep(editor.lines()[i], ListKind::Repeat).step->delay, 10 + i);
  }

  // Walking back shows what was stored, not the original line.
  editor.previous();
  EXPECT_EQ(editor.index(), 1);
  EXPECT_EQ(editor.fields().delay, 11);
}

TEST(ItemEditorModel, ValidationMessagesAndWhatTheyLeave) {
  const std::string fresh = model::newStepLine(sj("左ｸﾘｯｸ"));
  const std::string cpu = sj("CPUの負荷率は半角数字で指定して下さい(%は付けません)。");
  struct Case {
    const char* name;
    std::function<void(ItemEditorModel&)> fill;
    bool stored;
    std::vector<std::string> messages;
    char conditionFlag;  // byte 437 of the stored line
    const char* conditionParameter;
  };
  const Case cases[] = {
      {"blank in the point name",
       [](auto& m) {
         m.setResponseTime(true);
         m.setPointName("log in");
       },
       false,
       {sj("計測ﾎﾟｲﾝﾄ名に半角ｽﾍﾟｰｽは使えません。")},
       '0',
       ""},
      {"empty parameter switches the condition off",
       [](auto& m) {
         m.setCondition(true);
         m.setConditionDescription(model::conditionDescription('W'));
         m.setConditionParameter("   ");
       },
       true,
       {},
       '0',
       ""},
      {"dial-up codes need no parameter",
       [](auto& m) {
         m.setCondition(true);
         m.setConditionDescription(model::conditionDescription('J'));
       },
       true,
       {},
       '1',
       ""},
      {"CPU load that is not a number",
       [](auto& m) {
         m.setCondition(true);
         m.setConditionDescription(model::conditionDescription('4'));
         m.setConditionParameter("50%");
       },
       true,
       {cpu},
       '0',
       ""},
      {"CPU load as a number",
       [](auto& m) {
         m.setCondition(true);
         m.setConditionDescription(model::conditionDescription('4'));
         m.setConditionParameter("50");
       },
       true,
       {},
       '1',
       "50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemEditorModel editor(ListKind::Begin, {fresh, fresh}, 0);
    c.fill(editor);
    for (const bool walk : {false, true}) {
      ItemEditorModel copy = editor;
      const EditorOutcome outcome = walk ? copy.next() : copy.accept();
      EXPECT_EQ(outcome.stored, c.stored);
      EXPECT_EQ(outcome.messages, c.messages);
      if (!c.stored) {
        EXPECT_EQ(copy.lines()[0], fresh);
        EXPECT_EQ(copy.index(), 0) << "a refused step does not move";
        continue;
      }
      const model::StepColumns step = *model::readStep(copy.lines()[0], ListKind::Begin).step;
      EXPECT_EQ(copy.lines()[0][436], c.conditionFlag);
      EXPECT_EQ(step.conditionParameter, c.conditionParameter);
    }
  }
}

TEST(ItemEditorModel, ResponseTimeNeedsAWaitingConditionAndNoDelay) {
  ItemEditorModel editor(ListKind::Begin, {model::newStepLine(sj("左ｸﾘｯｸ"), 2)}, 0);
  EXPECT_FALSE(editor.states().responseTime) << "no condition";
  editor.setCondition(true);
  editor.setConditionDescription(model::conditionDescription('7'));
  EXPECT_FALSE(editor.states().responseTime) << "a condition that does not wait";
  editor.setConditionDescription(model::conditionDescription('9'));
  EXPECT_TRUE(editor.states().responseTime);

  EXPECT_EQ(editor.setResponseTime(true),
            sj("ﾚｽﾎﾟﾝｽﾀｲﾑ計測時は「実行までの間隔」を\"0\"に設定してください。"));
  EXPECT_FALSE(editor.fields().responseTime);
  EXPECT_FALSE(editor.states().pointName);
  editor.setDelay(0);
  EXPECT_EQ(editor.setResponseTime(true), std::nullopt);
  EXPECT_TRUE(editor.states().pointName);
}

TEST(ItemEditorModel, PerPassFieldsOnlyForKeyKindsInTheRepeatList) {
  for (const ListKind list : {ListKind::Begin, ListKind::Repeat, ListKind::End}) {
    for (const char* tag : {"左ｸﾘｯｸ", "ｷｰOnly", "文字列", "相　対"}) {
      SCOPED_TRACE(std::string(model::listKindName(list)) + " " + tag);
      ItemEditorModel editor(list, {model::newStepLine(sj(tag))}, 0);
      const FieldStates s = editor.states();
      const bool repeat = list == ListKind::Repeat;
      const bool mouse = std::string_view(tag) == "左ｸﾘｯｸ";
      const bool keys = mouse || std::string_view(tag) == "ｷｰOnly";
      EXPECT_EQ(s.perPassSteps, repeat && mouse);
      EXPECT_EQ(s.repeatKey, repeat && keys);
      EXPECT_EQ(s.keyButtons, keys);
      EXPECT_EQ(s.position, mouse || std::string_view(tag) == "相　対");
    }
  }

  // The End list writes ten blanks where the Repeat list keeps its per-pass values.
  ItemEditorModel end(ListKind::End, {model::newStepLine(sj("左ｸﾘｯｸ"))}, 0);
  ASSERT_TRUE(end.setKind(sj("ｷｰOnly")));
  EXPECT_FALSE(end.states().perPassSteps);
  EXPECT_FALSE(end.states().repeatKey);
  ASSERT_TRUE(end.accept().stored);
  EXPECT_EQ(end.lines()[0].substr(223, 10), std::string(10, ' '));

  ItemEditorModel repeat(ListKind::Repeat, {model::newStepLine(sj("左ｸﾘｯｸ"))}, 0);
  repeat.setRepeatKey(true);
  repeat.setYStep(-20);
  ASSERT_TRUE(repeat.accept().stored);
  EXPECT_EQ(repeat.lines()[0].substr(223, 10), "R0000,-020");
}

TEST(ItemEditorModel, KindListFollowsTheListAndTheOfferedCommands) {
  const std::string serial = sj("連　番");
  const std::string wallpaper = sj("壁　紙");
  const auto hidden = [&](std::string_view tag) { return tag != wallpaper; };
  const std::vector<std::string> begin = editorKinds(ListKind::Begin, hidden);
  const std::vector<std::string> repeat = editorKinds(ListKind::Repeat, {});
  EXPECT_EQ(begin.front(), sj("左ｸﾘｯｸ"));
  EXPECT_EQ(begin[9], sj("ｷｰOnly"));
  EXPECT_EQ(begin[24], sj("相　対"));
  EXPECT_EQ(begin.back(), sj("乱　数"));
  EXPECT_EQ(repeat.back(), "Column");
  EXPECT_EQ(std::count(begin.begin(), begin.end(), serial), 0);
  EXPECT_EQ(std::count(repeat.begin(), repeat.end(), serial), 1);
  EXPECT_EQ(std::count(begin.begin(), begin.end(), wallpaper), 0) << "hidden by Interface.ini";
  EXPECT_EQ(std::count(begin.begin(), begin.end(), sj("ﾘﾓｰﾄ  ")), 0) << "never offered here";

  // A step of a kind the box does not offer keeps it.
  for (const char* tag : {"連　番", "壁　紙", "ﾘﾓｰﾄ  ", "変　数"}) {
    SCOPED_TRACE(tag);
    const std::string line = model::newStepLine(sj(tag));
    ItemEditorModel editor(ListKind::Begin, {line}, 0, hidden);
    EXPECT_EQ(editor.kindChoices().back(), sj(tag));
    ASSERT_TRUE(editor.accept().stored);
    EXPECT_EQ(model::kindTagOf(editor.lines()[0]), sj(tag));
  }
  ItemEditorModel editor(ListKind::Begin, {model::newStepLine(sj("起　動"))}, 0, hidden);
  EXPECT_FALSE(editor.setKind(wallpaper));
  EXPECT_FALSE(editor.setKind("Junk  "));
}

TEST(ItemEditorModel, EveryOfferedKindHasItsInstruction) {
  for (const std::string& tag : editorKinds(ListKind::Repeat, {})) {
    EXPECT_FALSE(presentationOf(tag).instruction.empty()) << cp932::toUtf8(tag);
  }
  struct Case {
    const char* tag;
    const char* instruction;
    const char* tip;
    bool option;
    bool parameter;
  };
  const Case cases[] = {
      {"相　対", "右のﾎﾞﾀﾝでｸﾘｯｸ方法を選択してください。", "ｸﾘｯｸ方法を表示", true, true},
      {"ｷｬﾌﾟﾁｬ", "右のﾎﾞﾀﾝを使ってｷｬﾌﾟﾁｬｵﾌﾟｼｮﾝを設定してください。", "ｷｬﾌﾟﾁｬｵﾌﾟｼｮﾝ", true, true},
      {"MsgBox", "右のﾎﾞﾀﾝを使ってMsgBoxｵﾌﾟｼｮﾝを指定してください。", "MsgBoxｵﾌﾟｼｮﾝ指定画面を表示",
       true, true},
      {"連　番", "連番の開始番号を指定して下さい。詳細なｵﾌﾟｼｮﾝは右のﾎﾞﾀﾝを使って指定してください。",
       "", true, true},
      {"音　量", "設定したい音量を\"0(MIN)～20(MAX)\"の間でこの欄に指定してください。", "", false,
       true},
      {"ﾌｧｲﾙ数", "右のﾎﾞﾀﾝを使ってﾌｧｲﾙやﾌｫﾙﾀﾞを指定して下さい。", "ﾌｧｲﾙ・ﾌｫﾙﾀﾞの選択", true, true},
      {"Ｄ切断", "この欄は使用しません。", "", false, false},
      {"ｷｰOnly", "ｷｰﾎﾞｰﾄﾞ操作を設定します。ﾎﾞﾀﾝのない文字ｷｰはそのまま記入して下さい。", "", false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const KindPresentation p = presentationOf(sj(c.tag));
    EXPECT_EQ(p.instruction, sj(c.instruction));
    EXPECT_EQ(p.optionTip, sj(c.tip));
    EXPECT_EQ(p.optionEnabled, c.option);
    EXPECT_EQ(p.takesParameter, c.parameter);
  }
}

TEST(ItemEditorModel, ConditionBoxAndTheRulesOfEachCode) {
  ItemEditorModel begin(ListKind::Begin, {model::newStepLine(sj("左ｸﾘｯｸ"))}, 0);
  ItemEditorModel repeat(ListKind::Repeat, {model::newStepLine(sj("左ｸﾘｯｸ"))}, 0);
  ASSERT_EQ(begin.conditionChoices().size(), 36u);
  ASSERT_EQ(repeat.conditionChoices().size(), 37u);
  EXPECT_EQ(begin.conditionChoices()[4], model::conditionDescription('!'));
  EXPECT_EQ(repeat.conditionChoices().back(), model::conditionDescription('A'));

  std::string timeout, picker, noParameter, measured;
  repeat.setCondition(true);
  for (const char code : model::allConditionCodes()) {
    repeat.setConditionDescription(model::conditionDescription(code));
    ASSERT_EQ(repeat.fields().conditionCode, code);
    const FieldStates s = repeat.states();
    if (s.timeout) timeout += code;
    if (s.picker) picker += code;
    if (!s.conditionParameter) noParameter += code;
    if (s.responseTime) measured += code;
  }
  EXPECT_EQ(timeout, "0149BGHILSVYZ!#");
  EXPECT_EQ(picker, "0123789BCEFGHLMNYZ!#");
  EXPECT_EQ(noParameter, "IJK");
  EXPECT_EQ(measured, "0149BGHILSVY!#");

  repeat.setConditionDescription(sj("どれでもない"));
  EXPECT_EQ(repeat.fields().conditionCode, '0');
}

TEST(ItemEditorModel, EdgeCasesOfTheLineWritten) {
  // A fresh insert becomes a full line.
  ItemEditorModel fresh(ListKind::Begin, {model::newStepLine(sj("起　動"))}, 0);
  ASSERT_TRUE(fresh.accept().stored);
  const std::string& full = fresh.lines()[0];
  ASSERT_EQ(full.size(), 850u);
  EXPECT_EQ(full[647], '0');
  EXPECT_EQ(full.substr(649), std::string(201, ' '));

  // A code without a time-out keeps 0 whatever was typed before.
  ItemEditorModel windowShown(ListKind::Begin, {model::newStepLine(sj("左ｸﾘｯｸ"))}, 0);
  windowShown.setCondition(true);
  windowShown.setConditionParameter("Editor");
  ASSERT_TRUE(windowShown.setTimeout(30));
  windowShown.setConditionDescription(model::conditionDescription('2'));
  EXPECT_EQ(windowShown.fields().timeout, 0);
  EXPECT_FALSE(windowShown.setTimeout(5));
  ASSERT_TRUE(windowShown.accept().stored);
  EXPECT_EQ(windowShown.lines()[0].substr(641, 4), "0000");
  EXPECT_EQ(windowShown.lines()[0][438], '2');

  // "#" is not offered but shown and kept.
  const model::MacroDocument doc = everyKind();
  const int gone = static_cast<int>(
      std::find_if(doc.begin.begin(), doc.begin.end(),
                   [](const std::string& l) { return l.size() > 438 && l[438] == '#'; }) -
      doc.begin.begin());
  ASSERT_LT(gone, static_cast<int>(doc.begin.size()));
  ItemEditorModel image(ListKind::Begin, doc.begin, gone);
  EXPECT_EQ(image.conditionDescription(), sj("次の画像が認識されなくなるまで待機"));
  EXPECT_EQ(image.conditionChoices().back(), image.conditionDescription());
  EXPECT_EQ(std::count(image.conditionChoices().begin(), image.conditionChoices().end(),
                       image.conditionDescription()),
            1);
  ASSERT_TRUE(image.accept().stored);
  EXPECT_EQ(image.lines()[gone][438], '#');
}

TEST(ItemEditorModel, BadInputNeverShiftsOrSplitsTheLine) {
  ItemEditorModel editor(ListKind::Repeat, {model::newStepLine(sj("左ｸﾘｯｸ"))}, 0);
  std::string longText = "a";
  for (int i = 0; i < 150; ++i) longText += sj("あ");
  editor.setParameter(longText);
  editor.setComment(longText);
  editor.setCondition(true);
  editor.setConditionParameter(longText);
  editor.setPointName(std::string(300, 'p'));
  EXPECT_EQ(editor.fields().parameter.size(), 199u) << "cut before a split character";
  EXPECT_EQ(editor.fields().pointName.size(), 200u);

  EXPECT_FALSE(editor.setDelay(-5));
  EXPECT_FALSE(editor.setDelay(10000));
  EXPECT_FALSE(editor.setTimeout(10000));
  EXPECT_FALSE(editor.setX(-1000));
  EXPECT_FALSE(editor.setYStep(10000));
  EXPECT_EQ(editor.fields().delay, 0);

  ASSERT_TRUE(editor.accept().stored);
  std::string line = editor.lines()[0];
  ASSERT_EQ(line.size(), 850u);
  for (const std::size_t separator : model::columns::kSeparators) EXPECT_EQ(line[separator], ',');
  EXPECT_EQ(line[228], ',');
  for (const std::size_t pad : {222u, 434u, 640u, 849u}) EXPECT_EQ(line[pad], ' ');
  EXPECT_EQ(model::cutColumn(line, model::columns::kParameter), longText.substr(0, 199) + " ");

  // Line breaks typed or pasted into a text never reach the line.
  editor.setParameter("ab\r\ncd\n");
  editor.setComment("x\ry");
  ASSERT_TRUE(editor.accept().stored);
  line = editor.lines()[0];
  EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
  EXPECT_EQ(editor.fields().parameter, "abcd");
  EXPECT_EQ(editor.fields().comment, "xy");

  // A kind that takes no parameter keeps the memo's text out of the line,
  // and gives it back when another kind is chosen.
  editor.setKind(sj("再起動"));
  EXPECT_FALSE(editor.states().parameter);
  ASSERT_TRUE(editor.accept().stored);
  EXPECT_EQ(model::cutColumn(editor.lines()[0], model::columns::kParameter), std::string(200, ' '));
  editor.setKind(sj("文字列"));
  ASSERT_TRUE(editor.accept().stored);
  EXPECT_EQ(model::readStep(editor.lines()[0], ListKind::Repeat).step->parameter, "abcd");
}

TEST(ItemEditorModel, ShortAndDamagedLinesLoadWithTheirDefaults) {
  // A recorder's line that ends after its kind tag, and one whose numbers are damaged.
  const std::string recorded = "0003,0010,0020," + sj("左ｸﾘｯｸ") + ",";
  std::string damaged = model::newStepLine(sj("左ｸﾘｯｸ"), 5, 1, 2);
  damaged.replace(0, 4, "x1 y");
  damaged.replace(641, 4, "zz00");
  for (const ListKind list : {ListKind::Begin, ListKind::Repeat}) {
    ItemEditorModel editor(list, {recorded, damaged}, 0);
    EXPECT_EQ(editor.fields().delay, 3);
    EXPECT_EQ(editor.fields().y, 20);
    EXPECT_FALSE(editor.fields().condition);
    EXPECT_FALSE(editor.fields().repeatKey);
    ASSERT_TRUE(editor.next().moved);
    EXPECT_EQ(editor.fields().delay, 0);
    EXPECT_EQ(editor.fields().timeout, 0);
    ASSERT_TRUE(editor.accept().stored);
    EXPECT_EQ(editor.lines()[0].size(), 850u);
    EXPECT_EQ(editor.lines()[1].substr(0, 4), "0000");
    if (list == ListKind::Repeat) {
      EXPECT_EQ(editor.lines()[0].substr(223, 10), ",0000,0000");
    }
  }
}

}  // namespace
}  // namespace quillon::ui
