#include "targeting/advanced_step.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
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

namespace quillon::platform::sim {
void PrintTo(const SimControls::Request& r, std::ostream* os) {
  *os << r.action << " " << r.id << " \"" << r.text << "\" " << r.number;
}
}  // namespace quillon::platform::sim

namespace quillon::targeting {
namespace {

using namespace std::chrono_literals;
using cp932::sj;
using platform::ControlId;
using platform::ControlResult;
using Request = platform::sim::SimControls::Request;

class RecordingInputMethod : public ops::InputMethodSwitch {
 public:
  explicit RecordingInputMethod(platform::sim::SimControls& controls) : controls_(controls) {}
  void setOpen(bool open) override { calls.push_back({controls_.focused, open}); }
  std::vector<std::pair<ControlId, bool>> calls;

 private:
  platform::sim::SimControls& controls_;
};

// A window titled "Form" (class "TForm1") holding a label that reads "Edit",
// three edit fields (so named "Edit(2)" to "Edit(4)"), a check box, a combo
// box, a tab list and a date editor; a hidden window "Hidden" with one edit
// field; a window with a menu.
class AdvancedStepTest : public ::testing::Test {
 protected:
  AdvancedStepTest() {
    form = desk.windows.add("Form", "TForm1");
    label = desk.controls.add(form, "Static", "Edit");
    edit1 = desk.controls.add(form, "Edit", "one");
    edit2 = desk.controls.add(form, "Edit", "two");
    edit3 = desk.controls.add(form, "Edit", "three");
    box = desk.controls.add(form, "Button", "&Ticked");
    desk.controls.find(box)->info.checkable = true;
    combo = desk.controls.add(form, "ComboBox");
    desk.controls.find(combo)->entries = {"apple", "apricot", "ap"};
    tabs = desk.controls.add(form, "SysTabControl32");
    desk.controls.find(tabs)->tabs = {"General", " Details ", "Advanced"};
    date = desk.controls.add(form, "SysDateTimePick32");
    hidden = desk.windows.add("Hidden", "THidden", false);
    hiddenEdit = desk.controls.add(hidden, "Edit");
    menuWindow = desk.windows.add("Menus", "TMenus");
    desk.controls.menus[menuWindow] = {{"File", 1, -1}, {"Open", 2, 1}, {"Save", 2, 2}};
  }

  // Runs a parameter written in UTF-8.
  void run(std::string_view parameter) {
    step.run(sj(parameter), [this](std::string_view m) { reports.emplace_back(m); });
  }
  std::string text(ControlId id) { return desk.controls.find(id)->info.text; }
  std::optional<std::string> variable(std::string_view name) const {
    const ops::THensu* entry = variables.find(name);
    return entry ? std::optional(entry->value) : std::nullopt;
  }
  std::vector<Request> sent() const { return desk.controls.sent(); }

  platform::sim::SimDesktop desk;
  ops::VariableTable variables;
  ops::Placeholders placeholders{desk.system};
  ops::Substituter substituter{variables, desk.clipboard, placeholders};
  ops::ValueSinks sinks{desk.clipboard, variables};
  model::MacroSettings settings;
  std::string key{ops::kDefaultCipherKey};
  AdvancedStep step{AdvancedStepServices{desk.windows, desk.controls, desk.clock, sinks, settings,
                                         &substituter, [this] { return key; }}};
  std::vector<std::string> reports;
  platform::WindowId form, hidden, menuWindow;
  ControlId label, edit1, edit2, edit3, box, combo, tabs, date, hiddenEdit;
};

TEST_F(AdvancedStepTest, DigitAndPhraseFormsWriteTheNamedControl) {
  run("0,Form,Edit(3),2,hello!COMMA!world");
  EXPECT_EQ(text(edit2), "hello,world");
  run("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,Form,Edit(4),文字列を送る(置換),x");
  EXPECT_EQ(text(edit3), "x");
  EXPECT_EQ(text(edit1), "one");
  EXPECT_EQ(sent(),
            (std::vector<Request>{{"writeText", edit2, "hello,world"}, {"writeText", edit3, "x"}}));
}

TEST_F(AdvancedStepTest, TheValueIsExpandedOnlyWhenSent) {
  variables.set("$v$", "value");
  run("0,Form,Edit(2),2,[$v$]");
  EXPECT_EQ(text(edit1), "[value]");
  run("0,Form,Edit(2),12,+$v$");  // append
  EXPECT_EQ(text(edit1), "[value]+value");
}

TEST_F(AdvancedStepTest, ReadsGoToAVariableOrElseTheClipboard) {
  desk.controls.find(edit1)->info.text = "typed";
  desk.controls.find(box)->info.checked = true;
  desk.controls.find(edit2)->info.enabled = false;
  variables.set("$x$", "old");
  struct Case {
    const char* parameter;
    std::optional<std::string> variable;  // $x$ afterwards; nullopt: the clipboard has it
    std::string value;
  };
  const std::vector<Case> cases = {
      {"0,Form,Edit(2),1,$x$", "typed", "typed"},
      {"0,Form,Edit(2),文字列の取得,!CLIP!", std::nullopt, "typed"},
      {"0,Form,Edit(2),1,", std::nullopt, "typed"},
      {"0,Form,Edit(2),1", std::nullopt, "typed"},
      {"0,Form,Edit(2),1,x", std::nullopt, "typed"},  // not a variable name
      {"0,Form,Button,6,$x$", "True", "True"},
      {"0,Form,Button,ﾁｪｯｸ状態取得,!CLIP!", std::nullopt, "True"},
      {"0,Form,Edit(3),ｵﾌﾞｼﾞｪｸﾄ状態取得,$x$", "False", "False"},
      {"0,Form,Edit(2),ｵﾌﾞｼﾞｪｸﾄ状態取得,", std::nullopt, "True"},
  };
  for (const Case& c : cases) {
    variables.set("$x$", "old");
    desk.clipboard.content = "before";
    run(c.parameter);
    if (c.variable) {
      EXPECT_EQ(variable("$x$"), c.value) << c.parameter;
      EXPECT_EQ(desk.clipboard.content, "before") << c.parameter;
    } else {
      EXPECT_EQ(desk.clipboard.content, c.value) << c.parameter;
      EXPECT_EQ(variable("$x$"), "old") << c.parameter;
    }
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(AdvancedStepTest, CheckOperations) {
  struct Case {
    const char* operation;
    bool ticked;
    std::vector<std::string> actions;  // what is sent, reads left out
    bool tickedAfter;
  };
  const std::vector<Case> cases = {
      {"3", false, {"setCheck"}, true},  // ticks without a click
      {"ﾁｪｯｸｵﾌ", true, {"setCheck"}, false},
      {"ﾁｪｯｸｵﾝ2", true, {}, true},  // already ticked: nothing after the read
      {"ﾁｪｯｸｵﾝ2", false, {"focus", "click"}, true},
      {"ﾁｪｯｸｵﾌ2", true, {"focus", "click"}, false},
      {"ﾁｪｯｸｵﾌ2", false, {}, false},
  };
  for (const Case& c : cases) {
    desk.controls.requests.clear();
    desk.controls.find(box)->info.checked = c.ticked;
    run(std::string("0,Form,Button,") + c.operation);
    std::vector<std::string> actions;
    for (const Request& r : sent()) actions.push_back(r.action);
    EXPECT_EQ(actions, c.actions) << c.operation << " " << c.ticked;
    EXPECT_EQ(desk.controls.find(box)->info.checked, c.tickedAfter) << c.operation;
  }
}

TEST_F(AdvancedStepTest, CheckByClickDoesNotGuessAStateItCannotRead) {
  run("0,Form,Edit(2),ﾁｪｯｸｵﾝ2");  // an edit field has no check state
  EXPECT_TRUE(sent().empty());
}

TEST_F(AdvancedStepTest, ClickFocusesAndHoldsForTheClickLength) {
  settings.clickLength = 3;
  run("0,Form,Edit(2),0");
  settings.clickLength = 0;
  run("0,Form,Edit(2),ﾏｳｽｸﾘｯｸ");
  EXPECT_EQ(
      sent(),
      (std::vector<Request>{
          {"focus", edit1}, {"click", edit1, {}, 300}, {"focus", edit1}, {"click", edit1, {}, 0}}));
}

TEST_F(AdvancedStepTest, AppendReadsWaitsOnTheClockAndWritesBoth) {
  const auto before = desk.clock.monotonicNow();
  run("0,Form,Edit(2),文字列を送る(追加),!COMMA!more");
  EXPECT_EQ(text(edit1), "one,more");
  EXPECT_EQ(desk.clock.monotonicNow() - before, 100ms);
  // A text that cannot be read is not replaced by the addition alone.
  desk.controls.find(edit1)->refuses = {"readText"};
  run("0,Form,Edit(2),12,again");
  EXPECT_EQ(text(edit1), "one,more");
}

TEST_F(AdvancedStepTest, ComboScrollWheelEnableFocus) {
  struct Case {
    const char* parameter;
    Request expected;
  };
  const std::vector<Case> cases = {
      {"0,Form,ComboBox,5,apr", {"selectEntry", combo, "apr", 0}},
      {"0,Form,ComboBox,ComboBox選択,ap", {"selectEntry", combo, "ap", 1}},
      {"0,Form,Edit(2),7,15", {"scrollVertical", edit1, {}, 15}},
      {"0,Form,Edit(2),横ｽｸﾛｰﾙ,x", {"scrollHorizontal", edit1, {}, 0}},
      {"0,Form,Edit(2),13,-2", {"wheel", edit1, {}, -240}},
      {"0,Form,Edit(2),ﾎｲｰﾙ回転,3", {"wheel", edit1, {}, 360}},
      {"0,Form,Edit(2),13,1000", {"wheel", edit1, {}, 32767}},  // as far as 16 bits go
      {"0,Form,Edit(2),ｵﾌﾞｼﾞｪｸﾄ無効化", {"setEnabled", edit1, {}, 0}},
      {"0,Form,Edit(2),ｵﾌﾞｼﾞｪｸﾄ有効化", {"setEnabled", edit1, {}, 1}},
      {"0,Form,Edit(2),ﾌｫｰｶｽ", {"focus", edit1}},
  };
  for (const Case& c : cases) {
    desk.controls.requests.clear();
    run(c.parameter);
    EXPECT_EQ(sent(), std::vector<Request>{c.expected}) << c.parameter;
  }
  EXPECT_EQ(desk.controls.find(combo)->selectedEntry, 2);  // "ap" exactly
}

TEST_F(AdvancedStepTest, TabByNumberOrCaption) {
  struct Case {
    const char* value;
    int selected;  // -1: nothing sent
  };
  const std::vector<Case> cases = {
      {"3", 2}, {"Details", 1},  // captions compare trimmed
      {"1", 0}, {"0", -1},      {"4", -1}, {"Nothing", -1}, {"details", -1},
  };
  for (const Case& c : cases) {
    desk.controls.requests.clear();
    run(std::string("0,Form,SysTabControl32,ﾀﾌﾞ選択,") + c.value);
    if (c.selected < 0) {
      EXPECT_TRUE(sent().empty()) << c.value;
    } else {
      EXPECT_EQ(sent(), (std::vector<Request>{{"selectTab", tabs, {}, c.selected}})) << c.value;
    }
  }
  run("0,Form,Edit(2),ﾀﾌﾞ選択,1");  // no tabs at all
  EXPECT_TRUE(sent().empty());
}

TEST_F(AdvancedStepTest, DateTimeInput) {
  struct Case {
    const char* value;
    const char* sent;  // nullptr: nothing
  };
  const std::vector<Case> cases = {
      {"2024/05/06 07:08:09", "2024/05/06 07:08:09"},
      {"2024/5/6", "2024/05/06 00:00:00"},
      {"not a date", nullptr},
      {"", nullptr},
      {"1899/12/30", nullptr},  // the zero date itself
  };
  for (const Case& c : cases) {
    desk.controls.requests.clear();
    run(std::string("0,Form,SysDateTimePick32,DateTimePicker入力,") + c.value);
    if (c.sent) {
      EXPECT_EQ(sent(), (std::vector<Request>{{"setDateTime", date, c.sent}})) << c.value;
    } else {
      EXPECT_TRUE(sent().empty()) << c.value;
    }
  }
}

TEST_F(AdvancedStepTest, HiddenParentsOnlyForTheWaysThatAcceptThem) {
  struct Case {
    const char* parameter;
    bool works;
  };
  const std::vector<Case> cases = {
      {"0,Hidden,Edit,2,x", false},
      {"ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,Hidden,Edit,2,x", false},
      {"2,Hidden,Edit,2,x", true},
      {"ﾀｲﾄﾙ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作,Hidden,Edit,2,x", true},
      {"4,THidden,Edit,2,x", false},
      {"6,THidden,Edit,2,x", true},
      {"ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,Hidden;THidden,Edit,2,x", false},
      {"ﾀｲﾄﾙ名&ｸﾗｽ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作,Hidden;THidden,Edit,2,x", true},
  };
  for (const Case& c : cases) {
    desk.controls.find(hiddenEdit)->info.text.clear();
    run(c.parameter);
    EXPECT_EQ(text(hiddenEdit), c.works ? "x" : "") << c.parameter;
  }
}

TEST_F(AdvancedStepTest, ParentPatterns) {
  struct Case {
    const char* parameter;
    bool works;
  };
  const std::vector<Case> cases = {
      {"0,For,Edit(2),2,x", false},       // exact title, not a part
      {"0,\"Form\",Edit(2),2,x", false},  // quotes are part of the title
      {"4,TForm1,Edit(2),2,x", true},
      {"4,Form,Edit(2),2,x", false},
      {"ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作, \"Form\" ; \"TForm1\" ,Edit(2),2,x", true},
      {"ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,Form,Edit(2),2,x", false},  // no ";"
      {"ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,Form;TForm1;x,Edit(2),2,x", false},
      {"0,Form,Edit,2,x", false},  // the label took the plain name
      {"0,Form,edit(2),2,x", false},
  };
  for (const Case& c : cases) {
    desk.controls.find(edit1)->info.text = "one";
    run(c.parameter);
    EXPECT_EQ(text(edit1), c.works ? "x" : "one") << c.parameter;
  }
  // A title may hold ";": the class is what follows the last one.
  const auto semicolons = desk.windows.add("a;b", "TForm1");
  const auto field = desk.controls.add(semicolons, "Edit", "one");
  run("ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,a;b;TForm1,Edit,2,x");
  EXPECT_EQ(text(field), "x");
}

TEST_F(AdvancedStepTest, MenuCommands) {
  desk.windows.add("Hidden menus", "THiddenMenus", false);
  desk.controls.menus[desk.windows.windows.back().id] = {{"Go", 1, 1}};
  struct Case {
    const char* parameter;
    std::vector<Request> sent;
  };
  const std::vector<Case> cases = {
      {"1,Menus,2", {{"menu", menuWindow, {}, 2}}},
      {"ﾀｲﾄﾙ名でﾒﾆｭｰ操作,Menus,1", {{"menu", menuWindow, {}, 1}}},
      {"5,TMenus,2", {{"menu", menuWindow, {}, 2}}},
      {"ﾀｲﾄﾙ名&ｸﾗｽ名でﾒﾆｭｰ操作, Menus ;TMenus,2", {{"menu", menuWindow, {}, 2}}},
      // Menu ways keep the quotes of a title and class.
      {"ﾀｲﾄﾙ名&ｸﾗｽ名でﾒﾆｭｰ操作,\"Menus\";\"TMenus\",2", {}},
      {"1,Menus,0", {}},  // no command 0
      {"1,Menus,-1", {}},
      {"1,Menus,x", {}},
      {"1,Menus", {}},
      {"1,Hidden menus,1", {}},
      {"3,Hidden menus,1", {{"menu", desk.windows.windows.back().id, {}, 1}}},
  };
  for (const Case& c : cases) {
    desk.controls.requests.clear();
    run(c.parameter);
    EXPECT_EQ(sent(), c.sent) << c.parameter;
  }
}

TEST_F(AdvancedStepTest, InputMethodOfTheFocusedControl) {
  run("0,Form,Edit(2),10");  // no switch on this desktop: nothing
  EXPECT_TRUE(sent().empty());

  RecordingInputMethod ime(desk.controls);
  AdvancedStep withIme{AdvancedStepServices{
      desk.windows, desk.controls, desk.clock, sinks, settings, &substituter, {}, &ime}};
  withIme.run(sj("0,Form,Edit(3),IMEｵﾝ"));
  withIme.run("0,Form,Edit(2),9");
  EXPECT_EQ(ime.calls, (std::vector<std::pair<ControlId, bool>>{{edit2, true}, {edit1, false}}));
  desk.controls.find(edit1)->refuses = {"focus"};
  withIme.run("0,Form,Edit(2),9");
  EXPECT_EQ(ime.calls.size(), 2u);
}

TEST_F(AdvancedStepTest, EncryptedTextIsDecryptedExpandedAndWritten) {
  const ops::CipherResult secret = ops::encryptText(sj("pass!COMMA!語"), key);
  ASSERT_TRUE(secret.ok);
  run("0,Form,Edit(2),11," + cp932::toUtf8(secret.text));
  EXPECT_EQ(desk.controls.find(edit1)->info.text, sj("pass,語"));
  run("0,Form,Edit(3),暗号化文字列を送る," + cp932::toUtf8(secret.text));
  EXPECT_EQ(desk.controls.find(edit2)->info.text, sj("pass,語"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(AdvancedStepTest, EncryptedTextThatDoesNotDecryptSendsNothing) {
  struct Case {
    std::string value;
    std::string key;
    std::string_view message;
  };
  const std::string good = ops::encryptText("secret", key).text;
  const std::vector<Case> cases = {
      {"", key, ops::kCipherTooShortError},
      {"QUJD", key, ops::kCipherTooShortError},  // 3 bytes
      {"not base64 at all", key, ops::kCipherMalformedError},
      {"QUJDREVGR0hJ", key, ops::kCipherMalformedError},  // 9 bytes, not whole blocks
      {good, "", ops::kCipherKeyLengthError},
      {good, std::string(57, 'k'), ops::kCipherKeyLengthError},
  };
  for (const Case& c : cases) {
    desk.controls.requests.clear();
    reports.clear();
    key = c.key;
    run("0,Form,Edit(2),暗号化文字列を送る," + c.value);
    EXPECT_TRUE(desk.controls.requests.empty()) << c.value;
    EXPECT_EQ(reports, std::vector<std::string>{std::string(c.message)}) << c.value;
  }
  EXPECT_EQ(text(edit1), "one");
}

TEST_F(AdvancedStepTest, UnknownOrIncompleteStepsDoNothing) {
  for (const char* parameter : {
           "",
           "8,Form,Edit(2),2,x",
           "ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ,Form,Edit(2),2,x",
           "0,Form,Edit(2),14,x",
           "0,Form,Edit(2),文字列を送る,x",
           "0,Form,Edit(2),02,x",
           "0,Form,Edit(2)",
           "0,Form",
           "0",
           "0,,,,",
           "0,Form,Nothing(9),2,x",
           "0,Nowhere,Edit(2),2,x",
       }) {
    desk.controls.requests.clear();
    run(parameter);
    EXPECT_TRUE(sent().empty()) << parameter;
  }
  EXPECT_EQ(text(edit1), "one");
  EXPECT_TRUE(reports.empty());
}

TEST_F(AdvancedStepTest, AWindowClosingOrNotAnsweringLeavesTheStepWithoutEffect) {
  // A program that does not answer.
  desk.controls.answer = ControlResult::noAnswer;
  run("0,Form,Edit(2),2,x");
  desk.controls.answer.reset();
  EXPECT_EQ(text(edit1), "one");
  // The window closes between finding the control and acting on it.
  desk.controls.onRequest = [this](const Request& r) {
    if (r.action != "controlsOf") {
      std::erase_if(desk.windows.windows,
                    [this](const platform::WindowInfo& w) { return w.id == form; });
    }
  };
  run("0,Form,Edit(2),12,more");
  EXPECT_EQ(desk.controls.requests.back().action, "readText");
  EXPECT_EQ(desk.clock.monotonicNow(), 0ms);  // no pause before a write that cannot follow
  form = desk.windows.add("Form", "TForm1");
  for (ControlId id : {label, edit1}) desk.controls.find(id)->window = form;
  run("0,Form,Edit(2),1,$x$");
  EXPECT_EQ(desk.controls.requests.back().action, "readText");
  EXPECT_FALSE(variable("$x$"));
  EXPECT_EQ(text(edit1), "one");
}

TEST_F(AdvancedStepTest, TheOperaWindowKeepsItsTableWhileAsked) {
  const auto opera = desk.windows.add("Opera", "ThunderRT6FormDC");
  const ControlId field = desk.controls.add(opera, "Edit");
  step.finder().setKeepOperaTable(true);
  const auto enumerations = [this] {
    return std::count_if(desk.controls.requests.begin(), desk.controls.requests.end(),
                         [](const Request& r) { return r.action == "controlsOf"; });
  };
  for (const char* pattern : {"OPERA", "ThunderRT6FormDC", "OPERA;ThunderRT6FormDC"}) {
    run(std::string("0,") + pattern + ",Edit,2," + pattern);
    EXPECT_EQ(text(field), pattern);
  }
  EXPECT_EQ(enumerations(), 1);
  // A new window of the program is enumerated afresh.
  desk.windows.windows.erase(desk.windows.windows.end() - 1);
  const auto again = desk.windows.add("Opera", "ThunderRT6FormDC");
  const ControlId newField = desk.controls.add(again, "Edit");
  run("0,OPERA,Edit,2,new");
  EXPECT_EQ(text(newField), "new");
  EXPECT_EQ(enumerations(), 2);
  step.finder().forgetKeptTable();
  run("0,OPERA,Edit,2,x");
  EXPECT_EQ(enumerations(), 3);
  // Off, "OPERA" is an ordinary title.
  step.finder().setKeepOperaTable(false);
  run("0,OPERA,Edit,2,y");
  EXPECT_EQ(text(newField), "x");
}

}  // namespace
}  // namespace quillon::targeting
