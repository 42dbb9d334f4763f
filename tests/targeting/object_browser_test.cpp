#include "targeting/object_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/macro_settings.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/text_cipher.h"
#include "ops/value_destination.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "targeting/advanced_step.h"

namespace quillon::targeting {
namespace {

using cp932::sj;
using Op = ControlOperation;

// A desktop with a calculator whose title holds a comma, a hidden tool
// window, a window with a menu bar, the program's own windows, a window
// without a title and one that hangs.
class ObjectBrowserTest : public ::testing::Test {
 protected:
  ObjectBrowserTest() {
    desk.windows.add(sj("Stavo - a.stv"), "TfrmStav");
    desk.windows.add(sj("項目の編集"), "TfrmEdit");
    desk.windows.add(sj("ｵﾌﾞｼﾞｪｸﾄﾌﾞﾗｳｻﾞ"), "TfrmMenuID");
    calc = desk.windows.add("Calc, Pro", "TCalc");
    desk.windows.add("  ", "TBlank");
    hung = desk.windows.add("Hung", "THung");
    desk.windows.hung.insert(hung);
    tool = desk.windows.add("Tool", "TTool", false);
    menus = desk.windows.add("Menus", "TMenus");
    label = desk.controls.add(calc, "Static", "Edit");
    edit1 = desk.controls.add(calc, "Edit", "one");
    edit2 = desk.controls.add(calc, "Edit", "two\r\nlines");
    combo = desk.controls.add(calc, "ComboBox");
    desk.controls.find(combo)->entries = {"apple", "banana"};
    toolEdit = desk.controls.add(tool, "Edit");
    desk.controls.menus[menus] = {
        {"&File", 1, -1}, {"&Open", 2, 1},   {"", 2, 0},         {"Recent", 2, -1},
        {"a.txt", 3, 2},  {"Deeper", 3, -1}, {"too deep", 4, 3}, {" ", 3, 4},
        {"E&xit", 2, 5},  {"&Help", 1, -1},  {"About", 2, 6},
    };
  }

  // Picks the listed window with this title.
  void pick(const char* title) {
    const auto& rows = browser.windows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].window.title == sj(title)) return browser.pickWindow(static_cast<int>(i));
    }
    FAIL() << "not listed: " << title;
  }
  void pickControl(const char* name) {
    const auto& rows = browser.controls();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].name == name) return browser.pickControl(static_cast<int>(i));
    }
    FAIL() << "no control " << name;
  }
  std::string parameter() { return browser.parameter().text.value_or("(incomplete)"); }
  std::vector<std::string> titles() {
    std::vector<std::string> found;
    for (const auto& r : browser.windows()) found.push_back(cp932::toUtf8(r.window.title));
    return found;
  }

  platform::sim::SimDesktop desk;
  std::string key{ops::kDefaultCipherKey};
  ObjectBrowserModel browser{desk.windows, desk.controls, [this] { return key; }};
  platform::WindowId calc, hung, tool, menus;
  platform::ControlId label, edit1, edit2, combo, toolEdit;
};

TEST_F(ObjectBrowserTest, ListsOtherProgramsWindowsThatAnswer) {
  browser.refreshWindows();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Calc, Pro", "Menus"}));
  const BrowserWindowRow& row = browser.windows()[0];
  EXPECT_EQ(row.mark, sj("○"));
  EXPECT_EQ(row.handle, "$0000000" + std::to_string(calc));

  browser.setVisibleOnly(false);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Calc, Pro", "Tool", "Menus"}));
  EXPECT_EQ(browser.windows()[1].mark, sj("×"));
  EXPECT_EQ(browser.windowListText(), sj("○,Calc, Pro,TCalc,$00000004\r\n×,Tool,TTool,$00000007\r\n"
                                         "○,Menus,TMenus,$00000008\r\n"));
}

TEST_F(ObjectBrowserTest, ControlTableNamesTextsAndExport) {
  browser.refreshWindows();
  pick("Calc, Pro");
  std::vector<std::string> names;
  for (const auto& r : browser.controls()) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Static", "Edit(2)", "Edit(3)", "ComboBox"}));
  EXPECT_EQ(browser.controls()[2].text, "two lines");
  EXPECT_EQ(browser.controlListText(),
            "Static,Edit,$00000001\r\nEdit(2),one,$00000002\r\nEdit(3),two lines,$00000003\r\n"
            "ComboBox,,$00000004\r\n");
  EXPECT_EQ(windowListFileName(), sj("ｳｨﾝﾄﾞｳ一覧.txt"));
  EXPECT_EQ(targetListFileName(), sj("ﾀｰｹﾞｯﾄ一覧.txt"));
}

// What the browser writes for a pick is what the step then does.
TEST_F(ObjectBrowserTest, PicksWriteAParameterTheStepPlays) {
  browser.refreshWindows();
  pick("Calc, Pro");
  EXPECT_EQ(parameter(), "(incomplete)");
  pickControl("Edit(3)");
  browser.pickOperation(Op::SetText);
  browser.setValue("hello,world");
  EXPECT_EQ(parameter(), sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,Calc!COMMA! Pro,Edit(3),文字列を送る(置換),"
                            "hello!COMMA!world"));

  ops::VariableTable variables;
  ops::Placeholders placeholders{desk.system};
  ops::Substituter substituter{variables, desk.clipboard, placeholders};
  ops::ValueSinks sinks{desk.clipboard, variables};
  model::MacroSettings settings;
  AdvancedStep step{AdvancedStepServices{desk.windows, desk.controls, desk.clock, sinks, settings,
                                         &substituter, [this] { return key; }}};
  step.run(parameter());
  EXPECT_EQ(desk.controls.find(edit2)->info.text, "hello,world");

  browser.setParentBy(ParentBy::TitleAndClass);
  browser.pickOperation(Op::Click);
  EXPECT_EQ(parameter(), sj("ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,Calc!COMMA! Pro;TCalc,Edit(3),ﾏｳｽｸﾘｯｸ"));
  step.run(parameter());
  EXPECT_EQ(desk.controls.sent().back().action, "click");

  // A hidden window is only found by a way that accepts hidden parents.
  browser.setVisibleOnly(false);
  pick("Tool");
  browser.setParentBy(ParentBy::Class);
  pickControl("Edit");
  browser.pickOperation(Op::GetText);
  EXPECT_EQ(browser.value(), "!CLIP!");
  EXPECT_EQ(parameter(), sj("ｸﾗｽ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作,TTool,Edit,文字列の取得,!CLIP!"));
}

TEST_F(ObjectBrowserTest, ValueLabelsPresetsAndQuestions) {
  struct Case {
    Op operation;
    const char* label;  // "": no value
  };
  const std::vector<Case> cases = {
      {Op::SetText, "送る文字列"},       {Op::AppendText, "送る文字列"},
      {Op::SendEncrypted, "送る文字列"}, {Op::ComboSelectExact, "選択文字列"},
      {Op::DateTime, "入力する日付"},    {Op::SelectTab, "番号 or 名称"},
      {Op::GetText, "結果の格納先"},     {Op::GetCheck, "結果の格納先"},
      {Op::GetEnabled, "結果の格納先"},  {Op::Click, ""},
      {Op::CheckOnByClick, ""},          {Op::Focus, ""},
  };
  for (const Case& c : cases) {
    const BrowserValueField field = valueFieldFor(c.operation);
    EXPECT_EQ(field.label, sj(c.label)) << c.label;
    EXPECT_EQ(field.used, *c.label != '\0') << c.label;
  }
  EXPECT_EQ(questionFor(Op::ScrollVertical)->caption, sj("ｽｸﾛｰﾙ位置の指定"));
  EXPECT_EQ(questionFor(Op::ScrollHorizontal)->prompt, sj("ｽｸﾛｰﾙさせたい位置を数値で指定します"));
  EXPECT_EQ(questionFor(Op::Wheel)->prompt, sj("回転量を数値で指定(例:下に1目盛り回転は-1)"));
  EXPECT_FALSE(questionFor(Op::SetText));

  // A destination is preset once; a text typed for a send does not become one.
  browser.refreshWindows();
  pick("Calc, Pro");
  pickControl("Edit(2)");
  browser.pickOperation(Op::GetText);
  browser.setValue("$x$");
  browser.pickOperation(Op::GetCheck);
  EXPECT_EQ(browser.value(), "$x$");
  browser.pickOperation(Op::SetText);
  EXPECT_EQ(browser.value(), "");
  browser.setValue("typed");
  browser.pickOperation(Op::AppendText);
  EXPECT_EQ(browser.value(), "typed");
  browser.pickOperation(Op::Click);
  EXPECT_EQ(parameter(), sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,Calc!COMMA! Pro,Edit(2),ﾏｳｽｸﾘｯｸ"));
}

TEST_F(ObjectBrowserTest, TextSentToAComboBoxSelectsItsEntry) {
  browser.refreshWindows();
  pick("Calc, Pro");
  pickControl("ComboBox");
  browser.pickOperation(Op::SetText);
  browser.setValue("ban");
  EXPECT_EQ(parameter(), sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,Calc!COMMA! Pro,ComboBox,ComboBox項目選択,ban"));
  pickControl("Edit(2)");
  EXPECT_EQ(browser.operation(), Op::SetText);
  browser.pickOperation(Op::AppendText);
  pickControl("ComboBox");
  EXPECT_EQ(browser.operation(), Op::AppendText);
}

TEST_F(ObjectBrowserTest, MenuTreeHasThreeLevelsOfCommands) {
  const std::vector<BrowserMenuNode> tree = menuTree(desk.controls.menus[menus]);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].text, "&File");
  ASSERT_EQ(tree[0].children.size(), 3u);  // no separator
  EXPECT_EQ(tree[0].children[0].text, "&Open --> 1");
  const BrowserMenuNode& recent = tree[0].children[1];
  EXPECT_EQ(recent.commandId, -1);
  ASSERT_EQ(recent.children.size(), 2u);  // no blank caption
  EXPECT_EQ(recent.children[0].text, "a.txt --> 2");
  EXPECT_EQ(recent.children[1].text, "Deeper");
  EXPECT_TRUE(recent.children[1].children.empty());  // the fourth level is not walked
  EXPECT_EQ(tree[0].children[2].text, "E&xit --> 5");
  EXPECT_EQ(tree[1].children[0].text, "About --> 6");

  browser.refreshWindows();
  pick("Menus");
  EXPECT_EQ(browser.menu().size(), 2u);
  browser.setMenuMode(true);
  browser.pickMenuCommand(5);
  EXPECT_EQ(parameter(), sj("ﾀｲﾄﾙ名でﾒﾆｭｰ操作,Menus,5"));
  browser.setParentBy(ParentBy::Class);
  EXPECT_EQ(parameter(), sj("ｸﾗｽ名でﾒﾆｭｰ操作,TMenus,5"));
}

TEST_F(ObjectBrowserTest, EncryptedTextIsTypedPlainAndStoredSealed) {
  browser.refreshWindows();
  pick("Calc, Pro");
  pickControl("Edit(2)");
  browser.pickOperation(Op::SendEncrypted);
  browser.setValue("s3cret,pw");
  const std::string written = parameter();
  const std::string prefix = sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,Calc!COMMA! Pro,Edit(2),暗号化文字列を送る,");
  ASSERT_EQ(written.substr(0, prefix.size()), prefix);
  const ops::CipherResult plain = ops::decryptText(written.substr(prefix.size()), key);
  ASSERT_TRUE(plain.ok);
  EXPECT_EQ(plain.text, "s3cret,pw");

  // Shown plain again; kept byte for byte unless retyped, also when it does
  // not decrypt.
  ObjectBrowserModel again{desk.windows, desk.controls, [this] { return key; }};
  again.load(written);
  EXPECT_EQ(again.value(), "s3cret,pw");
  EXPECT_EQ(again.parameter().text, written);
  ObjectBrowserModel broken{desk.windows, desk.controls, [this] { return key; }};
  broken.load(prefix + "abc");
  EXPECT_EQ(broken.value(), "");
  EXPECT_EQ(broken.parameter().text, prefix + "abc");
  key = std::string(60, 'k');
  browser.setValue("x");
  EXPECT_FALSE(browser.parameter().text);
  EXPECT_EQ(browser.parameter().error, ops::kCipherKeyLengthError);
}

TEST_F(ObjectBrowserTest, LoadingAParameterPicksWhatItNames) {
  browser.load(sj("0,Calc!COMMA! Pro,Edit(3),2,a!COMMA!b"));
  ASSERT_GE(browser.pickedWindow(), 0);
  EXPECT_EQ(browser.windows()[browser.pickedWindow()].window.id, calc);
  EXPECT_EQ(browser.controls()[browser.pickedControl()].name, "Edit(3)");
  EXPECT_EQ(browser.operation(), Op::SetText);
  EXPECT_EQ(browser.value(), "a,b");
  EXPECT_EQ(parameter(),
            sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,Calc!COMMA! Pro,Edit(3),文字列を送る(置換),a!COMMA!b"));

  // A hidden parent shows all windows; a window that is gone keeps the text.
  ObjectBrowserModel hidden{desk.windows, desk.controls};
  hidden.load(sj("ｸﾗｽ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作,TTool,Edit,ﾌｫｰｶｽ"));
  EXPECT_FALSE(hidden.visibleOnly());
  EXPECT_EQ(hidden.windows()[hidden.pickedWindow()].window.id, tool);
  ObjectBrowserModel gone{desk.windows, desk.controls};
  gone.load(sj("5,TGone,7"));
  EXPECT_EQ(gone.pickedWindow(), -1);
  EXPECT_TRUE(gone.menuMode());
  EXPECT_EQ(gone.parameter().text, sj("ｸﾗｽ名でﾒﾆｭｰ操作,TGone,7"));
  ObjectBrowserModel unknown{desk.windows, desk.controls};
  unknown.load("nonsense,Calc");
  EXPECT_FALSE(unknown.parameter().text);
}

TEST_F(ObjectBrowserTest, AParameterTooLongForItsColumnIsRefused) {
  const std::string title(190, 'T');
  desk.controls.add(desk.windows.add(title, "TLong"), "Button");
  browser.refreshWindows();
  pick(title.c_str());
  pickControl("Button");
  browser.pickOperation(Op::Click);
  ASSERT_TRUE(browser.parameter().text);
  EXPECT_GT(browser.parameter().text->size(), 200u);
  EXPECT_EQ(browser.parameter().error, sj("設定内容が長すぎます(200ﾊﾞｲﾄまで)。"));
}

TEST(ObjectBrowserTestRun, VariablesAreExpandedWithoutMovingFields) {
  platform::sim::SimDesktop desk;
  ops::VariableTable variables;
  ops::Placeholders placeholders{desk.system};
  ops::Substituter substituter{variables, desk.clipboard, placeholders};
  variables.set("$t$", "Calc, Pro");
  variables.set("$v$", "x,y");
  variables.set("$x$", "value of x");
  EXPECT_EQ(parameterForTest(sj("0,$t$,Edit,2,[$v$]!COMMA!z"), substituter),
            "0,Calc!COMMA! Pro,Edit,2,[x!COMMA!y]!COMMA!z");
  EXPECT_EQ(parameterForTest(sj("0,$t$,Edit,1,$x$"), substituter), "0,Calc!COMMA! Pro,Edit,1,$x$");
  EXPECT_EQ(parameterForTest(sj("ﾀｲﾄﾙ名でﾒﾆｭｰ操作,$t$,3"), substituter),
            sj("ﾀｲﾄﾙ名でﾒﾆｭｰ操作,Calc!COMMA! Pro,3"));
}

}  // namespace
}  // namespace quillon::targeting
