#include "support/desktop_support.h"
// The backend's headers after GoogleTest's (see desktop_support.h).
#include <atspi/atspi-constants.h>

#include <algorithm>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/x11/atspi_controls.h"
#include "platform/x11/atspi_roles.h"

namespace quillon::desktop_test {
namespace {

using platform::AtspiControls;
using platform::ControlId;
using platform::ControlInfo;
using platform::ControlResult;
using platform::MenuEntry;
using platform::WindowId;

std::string sj(const std::string& utf8) { return cp932::sj(utf8); }
using AtspiRoleNumber = std::uint32_t;

TEST(AtspiRoles, ClassNamesFollowTheWin32NamesOfTheRole) {
  const std::pair<AtspiRoleNumber, const char*> cases[] = {
      {ATSPI_ROLE_PUSH_BUTTON, "Button"},        {ATSPI_ROLE_CHECK_BOX, "Button"},
      {ATSPI_ROLE_RADIO_BUTTON, "Button"},       {ATSPI_ROLE_TOGGLE_BUTTON, "Button"},
      {ATSPI_ROLE_TEXT, "Edit"},                 {ATSPI_ROLE_PASSWORD_TEXT, "Edit"},
      {ATSPI_ROLE_ENTRY, "Edit"},                {ATSPI_ROLE_COMBO_BOX, "ComboBox"},
      {ATSPI_ROLE_LIST_BOX, "ListBox"},          {ATSPI_ROLE_PAGE_TAB_LIST, "SysTabControl32"},
      {ATSPI_ROLE_SCROLL_BAR, "ScrollBar"},      {ATSPI_ROLE_LABEL, "Static"},
      {ATSPI_ROLE_DATE_EDITOR, "SysDateTimePick32"}, {ATSPI_ROLE_TREE_TABLE, "SysTreeView32"},
      {ATSPI_ROLE_TABLE, "SysListView32"},       {ATSPI_ROLE_PAGE_TAB, "PageTab"},
      {ATSPI_ROLE_FILLER, "Filler"},             {ATSPI_ROLE_SCROLL_PANE, "ScrollPane"},
  };
  for (const auto& [role, name] : cases) {
    EXPECT_EQ(platform::atspi::className(role), name) << platform::atspi::roleName(role);
  }
}

class AtspiControlsTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    windows = std::make_unique<platform::X11Windows>(connection);
    controls = std::make_unique<AtspiControls>(*windows);
  }

  // The program's window, once its program shows its controls on the bus.
  WindowId windowOf(const std::string& utf8Title) {
    const auto shown = shownWindow(*windows, sj(utf8Title), 10000ms);
    if (!shown) return 0;
    const bool listed =
        eventually([&] { return !controls->controlsOf(shown->id).empty(); }, 10000ms, 50ms);
    return listed ? shown->id : 0;
  }

  // The first control of the class whose text is given (UTF-8); nullopt when none.
  std::optional<ControlInfo> find(WindowId window, const std::string& className,
                                  const std::string& utf8Text = "", int occurrence = 1) {
    for (const auto& c : controls->controlsOf(window)) {
      if (c.className == className && (utf8Text.empty() || c.text == sj(utf8Text)) &&
          --occurrence == 0) {
        return c;
      }
    }
    return std::nullopt;
  }

  std::string textOf(ControlId id) {
    const auto read = controls->readText(id);
    EXPECT_EQ(read.result, ControlResult::done);
    return cp932::toUtf8(read.text);
  }

  // Waits for the text another program sets in its own time.
  bool textBecomes(ControlId id, const std::string& utf8) {
    return eventually([&] { return controls->readText(id).text == sj(utf8); });
  }

  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<AtspiControls> controls;
};

// A program whose standard output goes to a file of the test's.
struct Captured {
  explicit Captured(const std::string& command)
      : path("/tmp/" + uniqueName("atspi-out")),
        child({"sh", "-c", "exec " + command + " >" + path}) {}
  ~Captured() { std::remove(path.c_str()); }
  std::string output() { return readFile(path); }
  std::string path;
  Child child;
};

TEST_F(AtspiControlsTest, ZenityFormsTakesWrittenTextsAndItsOkButton) {
  const std::string title = "フォーム " + uniqueName("z");
  Captured zenity("zenity --forms --title='" + title + "' --add-entry=名前 --add-entry=Mail");
  const WindowId window = windowOf(title);
  ASSERT_NE(window, 0u);

  const auto table = controls->controlsOf(window);
  for (const auto& c : table) {
    EXPECT_FALSE(c.className.empty());
    EXPECT_GE(c.depth, 1);
  }
  const auto ok = find(window, "Button", "OK");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->visible && ok->enabled);
  EXPECT_GT(ok->width, 0);
  EXPECT_FALSE(ok->checkable);
  // GTK lists a grid's children last first: the second field comes first.
  const auto mail = find(window, "Edit", "", 1);
  const auto name = find(window, "Edit", "", 2);
  ASSERT_TRUE(mail && name);

  EXPECT_EQ(controls->writeText(name->id, sj("山田 太郎")), ControlResult::done);
  EXPECT_EQ(controls->writeText(mail->id, "taro@example.jp"), ControlResult::done);
  EXPECT_EQ(textOf(name->id), "山田 太郎");
  EXPECT_EQ(controls->control(mail->id).text, "taro@example.jp");
  // Buttons have a caption, no text to replace; labels no check state.
  EXPECT_EQ(controls->writeText(ok->id, "x"), ControlResult::notPossible);
  EXPECT_EQ(controls->readCheck(ok->id).result, ControlResult::notPossible);
  EXPECT_EQ(textOf(ok->id), "OK");

  EXPECT_EQ(controls->click(ok->id, 0), ControlResult::done);
  ASSERT_TRUE(zenity.child.exits());
  EXPECT_EQ(zenity.child.exitCode(), 0);
  EXPECT_EQ(zenity.output(), "山田 太郎|taro@example.jp\n");

  // The program has gone, and its controls with it.
  EXPECT_EQ(controls->readText(name->id).result, ControlResult::notFound);
  EXPECT_EQ(controls->click(ok->id, 0), ControlResult::notFound);
  EXPECT_EQ(controls->control(ok->id).id, 0u);
  EXPECT_TRUE(controls->controlsOf(window).empty());
}

TEST_F(AtspiControlsTest, YadCheckBoxAndComboBoxAreSetAsAsked) {
  const std::string title = uniqueName("yad");
  Captured yad("yad --form --title=" + title +
               " --field=Chk:CHK --field=Cmb:CB TRUE 'alpha!beta!gamma!Beta Max'");
  const WindowId window = windowOf(title);
  ASSERT_NE(window, 0u);
  const auto box = find(window, "Button", "Chk");
  const auto combo = find(window, "ComboBox");
  ASSERT_TRUE(box && combo);
  EXPECT_TRUE(box->checkable);
  EXPECT_TRUE(box->checked);
  EXPECT_EQ(combo->text, "alpha");

  // Setting the state it already has does nothing; the other one toggles it.
  for (const bool wanted : {true, false, false, true, false}) {
    EXPECT_EQ(controls->setCheck(box->id, wanted), ControlResult::done);
    const auto read = controls->readCheck(box->id);
    EXPECT_EQ(read.result, ControlResult::done);
    EXPECT_EQ(read.checked, wanted);
  }

  struct Case {
    std::string text;
    bool exact;
    ControlResult result;
    std::string selected;
  };
  const Case cases[] = {
      {"gamma", true, ControlResult::done, "gamma"},
      {"gam", true, ControlResult::notFound, "gamma"},
      {"BETA", true, ControlResult::done, "beta"},    // case is ignored, as on Windows
      {"Beta M", false, ControlResult::done, "Beta Max"},
      {"al", false, ControlResult::done, "alpha"},
      {"be", false, ControlResult::done, "beta"},     // the first that begins so
      {"delta", false, ControlResult::notFound, "beta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(controls->selectEntry(combo->id, c.text, c.exact), c.result);
    EXPECT_TRUE(textBecomes(combo->id, c.selected)) << textOf(combo->id);
  }
  EXPECT_EQ(controls->selectEntry(box->id, "alpha", true), ControlResult::notPossible);

  // What the dialog reports is what was set.
  const auto ok = find(window, "Button", "OK");
  ASSERT_TRUE(ok);
  EXPECT_EQ(controls->click(ok->id, 0), ControlResult::done);
  ASSERT_TRUE(yad.child.exits());
  EXPECT_EQ(yad.output(), "FALSE|beta|\n");
}

class QtTargetTest : public AtspiControlsTest {
 protected:
  void SetUp() override {
    AtspiControlsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    title = "Qt 部品 " + uniqueName("q");
    target = std::make_unique<Child>(
        std::vector<std::string>{QUILLON_BINARY_DIR "/controls_target", title},
        std::vector<std::string>{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    window = windowOf(title);
    ASSERT_NE(window, 0u);
    edit = find(window, "Edit").value_or(ControlInfo{});
    ASSERT_NE(edit.id, 0u);
  }

  std::string title;
  std::unique_ptr<Child> target;
  WindowId window = 0;
  ControlInfo edit;
};

TEST_F(QtTargetTest, TextCheckComboAndTabs) {
  EXPECT_EQ(controls->writeText(edit.id, sj("こんにちは ABC")), ControlResult::done);
  EXPECT_TRUE(textBecomes(edit.id, "こんにちは ABC"));

  const auto box = find(window, "Button", "確認する");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->checked);
  for (const bool wanted : {true, true, false}) {
    EXPECT_EQ(controls->setCheck(box->id, wanted), ControlResult::done);
    EXPECT_EQ(controls->readCheck(box->id).checked, wanted);
  }

  // Qt 6.4 offers no way to choose a combo box entry over AT-SPI: said, not faked.
  const auto combo = find(window, "ComboBox");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->text, sj("りんご"));
  EXPECT_EQ(controls->selectEntry(combo->id, "apple", true), ControlResult::notPossible);
  EXPECT_EQ(textOf(combo->id), "りんご");
  EXPECT_EQ(controls->selectEntry(combo->id, "none such", true), ControlResult::notFound);

  const auto tabs = find(window, "SysTabControl32");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(controls->tabCaptions(tabs->id),
            (std::vector<std::string>{sj("一枚目"), sj("二枚目"), sj("三枚目")}));
  EXPECT_EQ(controls->selectTab(tabs->id, 2), ControlResult::done);
  EXPECT_TRUE(eventually([&] {
    const auto page = find(window, "Static", "三枚目 page");
    return page && page->visible;
  }));
  EXPECT_EQ(controls->selectTab(tabs->id, 3), ControlResult::notFound);
  EXPECT_EQ(controls->selectTab(edit.id, 0), ControlResult::notPossible);
  EXPECT_TRUE(controls->tabCaptions(edit.id).empty());
  EXPECT_EQ(controls->focus(edit.id), ControlResult::done);
  // What AT-SPI cannot do is said, not faked.
  EXPECT_EQ(controls->setEnabled(edit.id, false), ControlResult::notPossible);
  EXPECT_EQ(controls->wheel(box->id, -120), ControlResult::notPossible);
  // Only a date editor takes a date; a text field keeps its text.
  EXPECT_EQ(controls->setDateTime(edit.id, "2024/01/02 00:00:00"), ControlResult::notPossible);
  EXPECT_EQ(textOf(edit.id), "こんにちは ABC");
}

TEST_F(QtTargetTest, MenuBarIsListedDepthFirstAndCommandsRunById) {
  // The menu bar is not listed among the controls.
  for (const auto& c : controls->controlsOf(window)) EXPECT_NE(c.className, "MenuBar");

  const std::vector<MenuEntry> expected = {
      {"File", 1, -1, true},   {"New", 2, 1, true},      {"Open", 2, 2, true},
      {"", 2, 0, true},        {"Recent", 2, -1, true},  {"First", 3, 3, true},
      {"Second", 3, 4, true},  {"Tools", 1, -1, true},   {sj("標準"), 2, 5, true},
      {"Disabled", 2, 6, false},
  };
  const auto menu = controls->menuOf(window);
  ASSERT_EQ(menu.size(), expected.size());
  for (std::size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu[i].caption, expected[i].caption);
    EXPECT_EQ(menu[i].depth, expected[i].depth);
    EXPECT_EQ(menu[i].commandId, expected[i].commandId);
    if (menu[i].commandId != 0) {
      EXPECT_EQ(menu[i].enabled, expected[i].enabled);
    }
  }

  EXPECT_EQ(controls->invokeMenuCommand(window, 5), ControlResult::done);
  EXPECT_TRUE(textBecomes(edit.id, "ran 標準")) << textOf(edit.id);
  EXPECT_EQ(controls->invokeMenuCommand(window, 4), ControlResult::done);
  EXPECT_TRUE(textBecomes(edit.id, "ran Second")) << textOf(edit.id);
  for (const int id : {0, -1, 7}) {
    EXPECT_EQ(controls->invokeMenuCommand(window, id), ControlResult::notFound);
  }
  EXPECT_EQ(controls->invokeMenuCommand(window, 6), ControlResult::notPossible);
}

TEST_F(AtspiControlsTest, WidgetFactoryTableTabsScrollAndMenuBar) {
  Child factory({"gtk3-widget-factory"});
  // Its frame has no name: it is found by the window's place.
  const WindowId window = windowOf("gtk3-widget-factory");
  ASSERT_NE(window, 0u);
  const auto table = controls->controlsOf(window);
  EXPECT_GT(table.size(), 100u);
  // The cheaper read a step finds its control with names the same controls.
  const auto names = controls->controlNames(window);
  ASSERT_EQ(names.size(), table.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].id, table[i].id) << i;
    EXPECT_EQ(names[i].className, table[i].className) << i;
    EXPECT_EQ(names[i].text, table[i].text) << i;
  }
  // Occurrences follow the tree: three combo boxes before the text fields.
  const auto tabs = find(window, "SysTabControl32");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(controls->tabCaptions(tabs->id),
            (std::vector<std::string>{"page 1", "page 2", "page 3"}));
  EXPECT_EQ(controls->selectTab(tabs->id, 1), ControlResult::done);

  // A bar scrolls itself; the tree view scrolls through the bar of its scroll pane.
  const auto bar = std::find_if(table.begin(), table.end(), [](const ControlInfo& c) {
    return c.className == "ScrollBar" && c.visible;
  });
  ASSERT_NE(bar, table.end());
  EXPECT_EQ(controls->scrollTo(bar->id, true, 0), ControlResult::done);
  EXPECT_EQ(controls->wheel(bar->id, -120), ControlResult::done);
  const auto view = find(window, "SysListView32");
  ASSERT_TRUE(view);
  EXPECT_EQ(controls->scrollTo(view->id, true, 0), ControlResult::done);
  EXPECT_EQ(controls->wheel(view->id, 120), ControlResult::done);
  EXPECT_EQ(controls->scrollTo(tabs->id, true, 0), ControlResult::notPossible);

  // The menu bar is on the second page.
  EXPECT_TRUE(controls->menuOf(window).empty());
  const auto page2 = find(window, "Button", "Page 2");
  ASSERT_TRUE(page2);
  EXPECT_EQ(controls->click(page2->id, 0), ControlResult::done);
  std::vector<MenuEntry> menu;
  ASSERT_TRUE(eventually([&] {
    menu = controls->menuOf(window);
    return !menu.empty();
  }));
  EXPECT_EQ(menu.front().caption, "File");
  EXPECT_EQ(menu.front().commandId, -1);
  const auto quit = std::find_if(menu.begin(), menu.end(),
                                 [](const MenuEntry& e) { return e.caption == "Quit"; });
  ASSERT_NE(quit, menu.end());
  EXPECT_GT(quit->commandId, 0);
  EXPECT_EQ(controls->invokeMenuCommand(window, quit->commandId), ControlResult::done);
  EXPECT_TRUE(factory.exits());
}

TEST_F(AtspiControlsTest, StoppedProgramGivesNoAnswerWithinTheTimeOut) {
  const std::string title = uniqueName("stopped");
  Child zenity({"zenity", "--entry", "--title=" + title});
  ASSERT_NE(windowOf(title), 0u);
  AtspiControls quick(*windows, 500);
  const WindowId window = shownWindow(*windows, title)->id;
  ControlInfo field;
  for (const auto& c : quick.controlsOf(window)) {
    if (c.className == "Edit") field = c;
  }
  ASSERT_NE(field.id, 0u);

  ASSERT_EQ(kill(zenity.pid(), SIGSTOP), 0);
  const auto bounded = [](auto&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start < 1500ms;
  };
  EXPECT_TRUE(bounded([&] { EXPECT_EQ(quick.readText(field.id).result, ControlResult::noAnswer); }));
  EXPECT_TRUE(bounded([&] { EXPECT_EQ(quick.writeText(field.id, "x"), ControlResult::noAnswer); }));
  EXPECT_TRUE(bounded([&] { EXPECT_TRUE(quick.controlsOf(window).empty()); }));
  EXPECT_TRUE(bounded([&] {
    EXPECT_EQ(quick.invokeMenuCommand(window, 1), ControlResult::noAnswer);
  }));
  // Once it runs again it answers as before.
  kill(zenity.pid(), SIGCONT);
  EXPECT_EQ(quick.writeText(field.id, "again"), ControlResult::done);
  EXPECT_TRUE(eventually([&] { return quick.readText(field.id).text == "again"; }));
}

}  // namespace
}  // namespace quillon::desktop_test
