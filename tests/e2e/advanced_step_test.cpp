// The "高　度" step played by the real player against real programs (zenity,
// yad, gtk3-widget-factory and the Qt program of the x11 tests) through the
// X11 window list, AT-SPI and the Qt clipboard. Every play ends with a line
// that marks that the player got past the steps under test.
#include <gtest/gtest.h>
// Qt's and the core's headers before Xlib's (e2e_support.h): Xlib defines
// None, Bool and Status as macros.
#include <atspi/atspi-constants.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ops/text_cipher.h"
#include "platform/cp932.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "player/player_assembly.h"
#include "support/gui_application.h"
#include "support/player_stand_ins.h"
#include "targeting/control_table.h"
// Last: these bring in Xlib.
#include "platform/x11/atspi_controls.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using cp932::sj;
using platform::AtspiControls;
using platform::WindowId;
using player::testing::Line;

// What AT-SPI itself says of a program's objects, asked call by call on the
// bus apart from the backend under test. Not through libatspi: its event
// handling, run inside its own calls, can call back into the bus and hang.
struct Seen {
  std::string role;  // the role's name as AT-SPI gives it
  std::string text;  // the name, else a text's contents (UTF-8)
  bool focused = false;
  bool sensitive = false;
  bool vertical = false;
  std::optional<double> value;
  double increment = 0;
};

void see(platform::atspi::Bus& bus, const platform::atspi::ObjectRef& object,
         std::vector<Seen>& seen, int depth = 0) {
  using platform::atspi::Arg;
  constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
  constexpr const char* kValue = "org.a11y.atspi.Value";
  platform::atspi::Batch batch(bus);
  const std::size_t role = batch.call(object, kAccessible, "GetRole");
  const std::size_t roleName = batch.call(object, kAccessible, "GetRoleName");
  const std::size_t name = batch.property(object, kAccessible, "Name");
  const std::size_t states = batch.call(object, kAccessible, "GetState");
  const std::size_t interfaces = batch.call(object, kAccessible, "GetInterfaces");
  const std::size_t children = batch.call(object, kAccessible, "GetChildren");
  if (depth > 0) {
    const auto offered = batch.reply(interfaces).strings();
    const auto offers = [&](const char* interface) {
      return std::find(offered.begin(), offered.end(), interface) != offered.end();
    };
    Seen s;
    s.role = batch.reply(roleName).string();
    s.text = batch.reply(name).string();
    const std::uint64_t bits = batch.reply(states).states();
    s.focused = (bits >> ATSPI_STATE_FOCUSED) & 1u;
    s.sensitive = (bits >> ATSPI_STATE_SENSITIVE) & 1u;
    s.vertical = (bits >> ATSPI_STATE_VERTICAL) & 1u;
    platform::atspi::Batch more(bus);
    if (s.text.empty() && offers("org.a11y.atspi.Text")) {
      s.text =
          more.reply(more.call(object, "org.a11y.atspi.Text", "GetText", {Arg::i(0), Arg::i(-1)}))
              .string();
    }
    if (offers(kValue)) {
      s.value = more.reply(more.property(object, kValue, "CurrentValue")).real();
      s.increment = more.reply(more.property(object, kValue, "MinimumIncrement")).real();
    }
    seen.push_back(std::move(s));
  }
  // Menus and the rows of lists are no controls.
  const std::uint32_t r = batch.reply(role).uint32();
  if (r == ATSPI_ROLE_MENU_BAR || r == ATSPI_ROLE_TABLE || r == ATSPI_ROLE_TREE_TABLE ||
      r == ATSPI_ROLE_LIST || r == ATSPI_ROLE_LIST_BOX) {
    return;
  }
  for (const auto& child : batch.reply(children).objects()) see(bus, child, seen, depth + 1);
}

// The objects of the program's windows, depth first.
std::vector<Seen> seenOf(pid_t pid) {
  static const auto bus = platform::atspi::Bus::connect(AtspiControls::kDefaultTimeoutMs);
  std::vector<Seen> seen;
  if (!bus) return seen;
  platform::atspi::Batch registry(*bus);
  const auto& apps =
      registry.reply(registry.call({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"},
                                   "org.a11y.atspi.Accessible", "GetChildren"));
  for (const auto& app : apps.objects()) {
    platform::atspi::Batch owner(*bus);
    const auto& process = owner.reply(
        owner.call({"org.freedesktop.DBus", "/org/freedesktop/DBus"}, "org.freedesktop.DBus",
                   "GetConnectionUnixProcessID", {platform::atspi::Arg::s(app.bus)}));
    if (process.ok() && static_cast<pid_t>(process.uint32()) == pid) see(*bus, app, seen);
  }
  return seen;
}

// Its objects with a value (scroll bars, sliders, ...), depth first.
std::vector<Seen> valuesOf(pid_t pid) {
  std::vector<Seen> all = seenOf(pid);
  std::erase_if(all, [](const Seen& s) { return !s.value; });
  return all;
}

// The object that has the focus, as "role:text"; "(none)" when none has.
std::string focusedIn(pid_t pid) {
  for (const Seen& s : seenOf(pid)) {
    if (s.focused) return s.role + ":" + s.text;
  }
  return "(none)";
}

// A program whose standard output goes to a file of the test's.
struct Captured {
  explicit Captured(const std::string& command)
      : path("/tmp/" + uniqueName("advanced-out")),
        child({"sh", "-c", "exec " + command + " >" + path}) {}
  ~Captured() { std::remove(path.c_str()); }
  std::string output() { return readFile(path); }
  std::string path;
  Child child;
};

class AdvancedStepE2ETest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ensureGuiApplication();
    windows = std::make_unique<platform::X11Windows>(connection);
    documents.doc.path = "/macros/advanced.stv";
    documents.doc.settings.stepInterval = 0;
    assemble(AtspiControls::kDefaultTimeoutMs);
  }
  void TearDown() override {
    parts.reset();
    controls.reset();
    DesktopTest::TearDown();
  }

  // The player as the program wires it, with controls that wait at most
  // `timeoutMs` for a program.
  void assemble(int timeoutMs) {
    parts.reset();
    controls = std::make_unique<AtspiControls>(*windows, timeoutMs);
    parts = std::make_unique<player::PlayerAssembly>(
        player::PlayerBackends{
            files, desk.system, clipboard, desk.clock, desk.input, *windows, desk.screen,
            player::LogSettings{"/data/Log/", "/results/", "qnresult.csv", "/data/Log/"}, registry,
            controls.get()},
        player::PlayerHost{view, documents, desk.prompter});
  }

  // Plays "高　度" steps (parameters in UTF-8) and then the marking line;
  // true when the play ended and reached the mark.
  bool play(const std::vector<std::string>& parameters) {
    documents.doc.begin.clear();
    for (const std::string& p : parameters) {
      documents.doc.begin.push_back(
          Line{.tag = "高　度", .parameter = sj(p)}.in(model::ListKind::Begin));
    }
    documents.doc.begin.push_back(
        Line{.tag = "定　義", .parameter = "$after$,reached"}.in(model::ListKind::Begin));
    parts->variables().set("$after$", "");
    parts->player().start();
    const bool ended =
        desk.clock.runUntil([this] { return !parts->player().playing(); }, std::chrono::hours(1));
    return ended && variable("$after$") == "reached";
  }

  // A variable's value in UTF-8; "(none)" when it is not set.
  std::string variable(std::string_view name) {
    const ops::THensu* entry = parts->variables().find(name);
    return entry ? cp932::toUtf8(entry->value) : "(none)";
  }
  std::string clipboardText() { return cp932::toUtf8(clipboard.text().value_or("(none)")); }
  std::string log() { return cp932::toUtf8(files.content[parts->log().path()]); }

  // The window with the title (UTF-8) once its program shows its controls.
  WindowId windowOf(const std::string& title) {
    const auto shown = shownWindow(*windows, sj(title), kProgramStart);
    if (!shown) return 0;
    const bool listed =
        eventually([&] { return !controls->controlsOf(shown->id).empty(); }, kProgramStart, 50ms);
    return listed ? shown->id : 0;
  }

  // The text of the control a step names so, read past the step (UTF-8);
  // "(none)" when there is no such control.
  std::string textOf(WindowId window, const std::string& name) {
    const auto table = targeting::controlTable(*controls, window);
    const targeting::ControlEntry* entry = targeting::findEntry(table, name);
    if (!entry) return "(none)";
    return cp932::toUtf8(controls->readText(entry->control.id).text);
  }
  // Sets it past the step.
  bool setText(WindowId window, const std::string& name, const std::string& utf8) {
    const auto table = targeting::controlTable(*controls, window);
    const targeting::ControlEntry* entry = targeting::findEntry(table, name);
    return entry &&
           controls->writeText(entry->control.id, sj(utf8)) == platform::ControlResult::done;
  }
  // Waits for a text another program sets in its own time.
  bool textBecomes(WindowId window, const std::string& name, const std::string& utf8) {
    return eventually([&] { return textOf(window, name) == utf8; });
  }

  platform::sim::SimDesktop desk;  // the clock, system, input and screen; the rest is real
  platform::sim::SimFiles files;
  platform::sim::SimRegistry registry;
  platform::QtClipboard clipboard;
  player::testing::RecordingView view;
  player::testing::FakeDocuments documents;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<AtspiControls> controls;
  std::unique_ptr<player::PlayerAssembly> parts;
};

// GTK lists a grid's children last first: "Edit" is the form's second
// field, "Edit(2)" its first; "Button(2)" is OK.
TEST_F(AdvancedStepE2ETest, ZenityFormIsFilledReadAndConfirmedByControlName) {
  // A comma in the title is written "!COMMA!" in the step.
  const std::string unique = uniqueName("z");
  Captured zenity("zenity --forms --title='フォーム, " + unique +
                  "' --add-entry=名前 --add-entry=Mail");
  const WindowId window = windowOf("フォーム, " + unique);
  ASSERT_NE(window, 0u);
  const std::string title = "フォーム!COMMA! " + unique;

  ASSERT_TRUE(play({
      "0," + title + ",Edit(2),2,山田",
      "0," + title + ",Edit(2),文字列を送る(追加), 太郎",
      "ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作," + title + ",Edit,文字列を送る(置換),hello!COMMA!world",
      "0," + title + ",Edit(2),文字列の取得,$name$",
      "0," + title + ",Edit,ｵﾌﾞｼﾞｪｸﾄ状態取得,$enabled$",
  }));
  EXPECT_EQ(variable("$name$"), "山田 太郎");
  EXPECT_EQ(variable("$enabled$"), "True");

  // Any destination but a variable name is the clipboard.
  const struct {
    std::string parameter;
    std::string clipboard;
  } reads[] = {
      {"0," + title + ",Edit,1,!CLIP!", "hello,world"},
      {"0," + title + ",Edit(2),1,", "山田 太郎"},
      {"0," + title + ",Edit,1", "hello,world"},
  };
  for (const auto& r : reads) {
    ASSERT_TRUE(clipboard.setText("before"));
    ASSERT_TRUE(play({r.parameter}));
    EXPECT_EQ(clipboardText(), r.clipboard) << r.parameter;
  }

  ASSERT_TRUE(play({"0," + title + ",Button(2),ﾏｳｽｸﾘｯｸ"}));
  ASSERT_TRUE(zenity.child.exits());
  EXPECT_EQ(zenity.child.exitCode(), 0);
  EXPECT_EQ(zenity.output(), "山田 太郎|hello,world\n");
}

// yad's form: "Button" is Chk2, "Button(2)" Chk, "Button(4)" OK.
TEST_F(AdvancedStepE2ETest, YadCheckBoxesAndComboBoxFollowTheSteps) {
  const std::string title = uniqueName("yad");
  Captured yad("yad --form --title=" + title +
               " --field=Chk:CHK --field=Cmb:CB --field=Chk2:CHK TRUE 'alpha!beta!gamma!Beta Max'"
               " FALSE");
  const WindowId window = windowOf(title);
  ASSERT_NE(window, 0u);
  const std::string chk = "0," + title + ",Button(2),";
  const std::string chk2 = "0," + title + ",Button,";

  ASSERT_TRUE(play({
      chk + "ﾁｪｯｸ状態取得,$a$",  // ticked from the start
      chk + "ﾁｪｯｸｵﾝ2",           // ticked already: no click
      chk + "6,$b$",
      chk + "ﾁｪｯｸｵﾌ",
      chk + "ﾁｪｯｸ状態取得,$c$",
      chk + "ﾁｪｯｸｵﾌ",  // unticked already: stays so
      chk + "6,$d$",
      chk2 + "ﾁｪｯｸ状態取得,$e$",
      chk2 + "ﾁｪｯｸｵﾝ2",  // unticked: a click ticks it
      chk2 + "6,$f$",
      chk2 + "ﾁｪｯｸｵﾌ2",
      chk2 + "6,$g$",
      chk2 + "3",
      chk2 + "6,$h$",
  }));
  const char* expected[][2] = {{"$a$", "True"},  {"$b$", "True"},  {"$c$", "False"},
                               {"$d$", "False"}, {"$e$", "False"}, {"$f$", "True"},
                               {"$g$", "False"}, {"$h$", "True"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(variable(name), value) << name;

  const struct {
    const char* step;  // operation and value
    const char* selected;
  } combos[] = {
      {"ComboBox選択,gamma", "gamma"},
      {"ComboBox選択,gam", "gamma"},  // no entry is exactly that
      {"ComboBox項目選択,Beta M", "Beta Max"},
      {"5,al", "alpha"},
      {"ComboBox選択,BETA", "beta"},  // case is ignored
      {"ComboBox項目選択,delta", "beta"},
  };
  for (const auto& c : combos) {
    ASSERT_TRUE(play({"0," + title + ",ComboBox," + c.step}));
    EXPECT_TRUE(textBecomes(window, "ComboBox", c.selected)) << c.step;
  }
  ASSERT_TRUE(play({"0," + title + ",ComboBox,1,$combo$"}));
  EXPECT_EQ(variable("$combo$"), "beta");

  // What the dialog reports is what the steps set.
  ASSERT_TRUE(play({"0," + title + ",Button(4),0"}));
  ASSERT_TRUE(yad.child.exits());
  EXPECT_EQ(yad.output(), "FALSE|beta|TRUE|\n");
}

// yad's scale is a horizontal slider, 0 to 100 by steps of 1: it scrolls
// itself, and a wheel notch moves it three steps, towards the start when
// turned away from the user. "Button(2)" is OK.
TEST_F(AdvancedStepE2ETest, ScrollAndWheelStepsMoveASlider) {
  const std::string title = uniqueName("scale");
  Captured yad("yad --scale --title=" + title + " --value=50 --min-value=0 --max-value=100");
  ASSERT_NE(windowOf(title), 0u);
  const auto position = [&] {
    const auto values = valuesOf(yad.child.pid());
    return values.size() == 1 ? *values[0].value : -1.0;
  };
  ASSERT_EQ(position(), 50);

  const struct {
    const char* step;  // operation and value
    double position;
  } moves[] = {
      {"横ｽｸﾛｰﾙ,30", 30},    {"縦ｽｸﾛｰﾙ,80", 30},                 // not the way it lies
      {"ﾎｲｰﾙ回転,-2", 36},   {"13,1", 33},          {"8,x", 0},  // not a number: 0
      {"ﾎｲｰﾙ回転,1", 0},     {"横ｽｸﾛｰﾙ,1000", 100}, {"ﾎｲｰﾙ回転,-1", 100},
      {"ﾎｲｰﾙ回転,99999", 0},  // as far as the delta's 16 bits turn
      {"8,64", 64},
  };
  for (const auto& m : moves) {
    ASSERT_TRUE(play({"0," + title + ",Slider," + m.step}));
    EXPECT_EQ(position(), m.position) << m.step;
  }
  ASSERT_TRUE(play({"0," + title + ",Button(2),ﾏｳｽｸﾘｯｸ"}));
  ASSERT_TRUE(yad.child.exits());
  EXPECT_EQ(yad.output(), "64\n");
}

// yad's text view of a long text with long lines. The text scrolls through
// the bars of its scroll pane, "ScrollBar" the horizontal one and
// "ScrollBar(2)" the vertical one; a wheel notch is three of the bar's
// increments.
TEST_F(AdvancedStepE2ETest, ScrollAndWheelStepsMoveTheBarsOfAScrolledText) {
  const std::string path = "/tmp/" + uniqueName("long-text");
  {
    std::ofstream text(path);
    for (int line = 1; line <= 400; ++line) {
      text << "line " << line << ' ' << std::string(300, 'x') << '\n';
    }
  }
  const std::string title = uniqueName("text");
  Child yad({"yad", "--text-info", "--title=" + title, "--filename=" + path});
  const WindowId window = windowOf(title);
  std::remove(path.c_str());
  ASSERT_NE(window, 0u);
  const auto bar = [&](bool vertical) {
    for (const Seen& s : valuesOf(yad.pid())) {
      if (s.role == "scroll bar" && s.vertical == vertical) return s;
    }
    return Seen{};
  };
  ASSERT_TRUE(bar(true).value && bar(false).value);
  const double notch = 3 * bar(true).increment;
  ASSERT_GT(notch, 0);

  const std::string t = "0," + title + ",";
  const struct {
    std::string step;
    double vertical, horizontal;
  } moves[] = {
      {t + "Edit,縦ｽｸﾛｰﾙ,500", 500, 0},
      {t + "Edit,横ｽｸﾛｰﾙ,120", 500, 120},
      {t + "Edit,ﾎｲｰﾙ回転,-2", 500 + 2 * notch, 120},
      {t + "ScrollBar(2),ﾎｲｰﾙ回転,2", 500, 120},
      {t + "ScrollBar,縦ｽｸﾛｰﾙ,0", 500, 120},  // the horizontal bar
      {t + "ScrollBar,8,40", 500, 40},
      {t + "ScrollBar(2),7,0", 0, 40},
      {t + "Edit,ﾎｲｰﾙ回転,3", 0, 40},
      {t + "Button,縦ｽｸﾛｰﾙ,300", 0, 40},  // Cancel scrolls nothing
      {t + "Button,ﾎｲｰﾙ回転,-1", 0, 40},
  };
  for (const auto& m : moves) {
    ASSERT_TRUE(play({m.step}));
    EXPECT_NEAR(*bar(true).value, m.vertical, 0.01) << m.step;
    EXPECT_NEAR(*bar(false).value, m.horizontal, 0.01) << m.step;
  }
}

// The focus goes to the control the step names; a control that takes none
// (the label "Static") or one that does not exist leaves it where it was.
TEST_F(AdvancedStepE2ETest, FocusStepMovesTheFocusToTheNamedControl) {
  const std::string title = uniqueName("focus");
  Child zenity({"zenity", "--forms", "--title=" + title, "--add-entry=名前", "--add-entry=Mail"});
  ASSERT_NE(windowOf(title), 0u);
  const std::string t = "0," + title + ",";
  ASSERT_TRUE(play({t + "Edit(2),2,一", t + "Edit,2,二"}));
  const struct {
    const char* step;
    const char* focused;
  } moves[] = {
      {"Edit,ﾌｫｰｶｽ", "text:二"},
      {"Edit(2),ﾌｫｰｶｽ", "text:一"},
      {"Button(2),ﾌｫｰｶｽ", "push button:OK"},
      {"Static,ﾌｫｰｶｽ", "push button:OK"},
      {"Edit,ﾌｫｰｶｽ", "text:二"},
      {"Nothing,ﾌｫｰｶｽ", "text:二"},
  };
  for (const auto& m : moves) {
    ASSERT_TRUE(play({t + m.step}));
    EXPECT_TRUE(eventually([&] { return focusedIn(zenity.pid()) == m.focused; }, 2000ms))
        << m.step << ": " << focusedIn(zenity.pid());
  }
}

// AT-SPI offers no way to enable or disable another program's control: the
// backend says so, and the steps leave the controls as they were.
TEST_F(AdvancedStepE2ETest, EnablingAndDisablingAreNotPossibleAndChangeNothing) {
  const std::string title = uniqueName("enable");
  Captured zenity("zenity --entry --title=" + title);
  const WindowId window = windowOf(title);
  ASSERT_NE(window, 0u);
  const auto table = controls->controlsOf(window);
  ASSERT_FALSE(table.empty());
  for (const auto& c : table) {
    EXPECT_EQ(controls->setEnabled(c.id, false), platform::ControlResult::notPossible);
    EXPECT_EQ(controls->setEnabled(c.id, true), platform::ControlResult::notPossible);
  }

  const std::string t = "0," + title + ",";
  ASSERT_TRUE(play({t + "Edit,ｵﾌﾞｼﾞｪｸﾄ無効化", t + "Button(2),ｵﾌﾞｼﾞｪｸﾄ無効化",
                    t + "Edit,ｵﾌﾞｼﾞｪｸﾄ状態取得,$edit$", t + "Button(2),ｵﾌﾞｼﾞｪｸﾄ状態取得,$ok$"}));
  EXPECT_EQ(variable("$edit$"), "True");
  EXPECT_EQ(variable("$ok$"), "True");
  for (const Seen& s : seenOf(zenity.child.pid())) {
    if (s.role == "text" || s.role == "push button") {
      EXPECT_TRUE(s.sensitive) << s.text;
    }
  }
  // Both still work.
  ASSERT_TRUE(play({t + "Edit,2,まだ使える", t + "Button(2),ﾏｳｽｸﾘｯｸ"}));
  ASSERT_TRUE(zenity.child.exits());
  EXPECT_EQ(zenity.output(), "まだ使える\n");
}

class QtTargetE2ETest : public AdvancedStepE2ETest {
 protected:
  void SetUp() override {
    AdvancedStepE2ETest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    title = "Qt 部品 " + uniqueName("q");
    target = std::make_unique<Child>(
        std::vector<std::string>{QUILLON_BINARY_DIR "/controls_target", title},
        std::vector<std::string>{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    window = windowOf(title);
    ASSERT_NE(window, 0u);
  }
  void TearDown() override {
    target.reset();
    AdvancedStepE2ETest::TearDown();
  }

  // Whether the label of the tab page with that caption shows.
  bool pageShows(const std::string& caption) {
    for (const auto& c : controls->controlsOf(window)) {
      if (c.className == "Static" && c.text == sj(caption + " page") && c.visible) return true;
    }
    return false;
  }

  std::string title;
  std::unique_ptr<Child> target;
  WindowId window = 0;
};

TEST_F(QtTargetE2ETest, TabsBySelectedNumberOrCaptionAndAComboQtCannotChoose) {
  const std::string tabs = "0," + title + ",SysTabControl32,ﾀﾌﾞ選択,";
  ASSERT_TRUE(play({tabs + "3"}));
  EXPECT_TRUE(eventually([&] { return pageShows("三枚目"); }));
  ASSERT_TRUE(play({tabs + "二枚目"}));
  EXPECT_TRUE(eventually([&] { return pageShows("二枚目"); }));
  // No such tab: the second stays.
  ASSERT_TRUE(play({tabs + "4", tabs + "0", tabs + "-1", tabs + "四枚目", tabs}));
  EXPECT_TRUE(pageShows("二枚目"));
  EXPECT_FALSE(pageShows("一枚目") || pageShows("三枚目"));

  // Qt 6.4 offers no way to choose a combo box entry over AT-SPI: the steps
  // leave it as it is.
  ASSERT_TRUE(play({"0," + title + ",ComboBox,ComboBox選択,Apple",
                    "0," + title + ",ComboBox,ComboBox項目選択,Ban"}));
  EXPECT_EQ(textOf(window, "ComboBox"), "りんご");
}

// Every way to name the parent, with the window shown and hidden: the ways
// without "(不可視含む)" leave a hidden window alone.
TEST_F(QtTargetE2ETest, HiddenParentIsOperatedOnlyByTheWaysThatIncludeHiddenWindows) {
  const std::string both = title + ";controls_target";
  const struct {
    std::string way;
    std::string pattern;
    bool includesHidden;
  } ways[] = {
      {"0", title, false},
      {"ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作", title, false},
      {"2", title, true},
      {"ﾀｲﾄﾙ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作", title, true},
      {"4", "controls_target", false},
      {"6", "controls_target", true},
      {"ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作", both, false},
      {"ﾀｲﾄﾙ名&ｸﾗｽ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作", "\"" + title + "\"; controls_target", true},
  };
  const auto check = [&](bool hidden) {
    int n = 0;
    for (const auto& w : ways) {
      SCOPED_TRACE(w.way + (hidden ? " hidden" : " shown"));
      const std::string written = "書いた " + std::to_string(++n);
      ASSERT_TRUE(setText(window, "Edit", "before"));
      ASSERT_TRUE(play({w.way + "," + w.pattern + ",Edit,2," + written}));
      EXPECT_EQ(textOf(window, "Edit"), !hidden || w.includesHidden ? written : "before");
    }
    // A control name the window does not have names nothing.
    ASSERT_TRUE(setText(window, "Edit", "before"));
    ASSERT_TRUE(play({"2," + title + ",Edit(2),2,x", "2," + title + ",Nothing,2,x"}));
    EXPECT_EQ(textOf(window, "Edit"), "before");
  };
  check(false);
  ASSERT_TRUE(windows->setShowState(window, platform::ShowCommand::Hide));
  ASSERT_TRUE(eventually([&] {
    const auto w = windows->window(window);
    return w && !w->visible;
  }));
  check(true);

  // The same for menu commands: "標準" (5) writes "ran 標準" into the field.
  ASSERT_TRUE(setText(window, "Edit", "before"));
  ASSERT_TRUE(play({"1," + title + ",5", "5,controls_target,5"}));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(textOf(window, "Edit"), "before");
  ASSERT_TRUE(play({"3," + title + ",5"}));
  EXPECT_TRUE(textBecomes(window, "Edit", "ran 標準"));
  ASSERT_TRUE(setText(window, "Edit", "before"));
  ASSERT_TRUE(play({"ｸﾗｽ名(不可視含む)でﾒﾆｭｰ操作,controls_target,4"}));
  EXPECT_TRUE(textBecomes(window, "Edit", "ran Second"));
}

// The slider's label says where it stands. Qt does not say which way a
// slider lies: it takes both ways.
TEST_F(QtTargetE2ETest, ScrollAndWheelStepsMoveASlider) {
  const auto label = [&] {
    for (const auto& c : controls->controlsOf(window)) {
      if (c.className == "Static" && c.text.starts_with("slider ")) return c.text.substr(7);
    }
    return std::string("(none)");
  };
  ASSERT_EQ(label(), "50");
  const struct {
    const char* step;
    const char* position;
  } moves[] = {
      {"横ｽｸﾛｰﾙ,30", "30"}, {"ﾎｲｰﾙ回転,-2", "36"}, {"ﾎｲｰﾙ回転,1", "33"},
      {"縦ｽｸﾛｰﾙ,80", "80"}, {"8,1000", "100"},     {"ﾎｲｰﾙ回転,-1", "100"},
  };
  for (const auto& m : moves) {
    ASSERT_TRUE(play({"0," + title + ",Slider," + m.step}));
    EXPECT_TRUE(eventually([&] { return label() == m.position; }, 2000ms))
        << m.step << ": " << label();
  }
}

TEST_F(QtTargetE2ETest, FocusStepMovesTheFocusToTheNamedControl) {
  ASSERT_TRUE(setText(window, "Edit", "欄"));
  const struct {
    const char* step;
    const char* focused;
  } moves[] = {
      {"Button,ﾌｫｰｶｽ", "check box:確認する"},
      {"Edit,ﾌｫｰｶｽ", "text:欄"},
      {"Button,ﾌｫｰｶｽ", "check box:確認する"},
  };
  for (const auto& m : moves) {
    ASSERT_TRUE(play({"0," + title + "," + m.step}));
    EXPECT_TRUE(eventually([&] { return focusedIn(target->pid()) == m.focused; }, 2000ms))
        << m.step << ": " << focusedIn(target->pid());
  }
  // Qt 6.4's combo box offers no focus action: the focus stays where it was.
  const auto table = targeting::controlTable(*controls, window);
  const targeting::ControlEntry* combo = targeting::findEntry(table, "ComboBox");
  ASSERT_TRUE(combo);
  EXPECT_EQ(controls->focus(combo->control.id), platform::ControlResult::notPossible);
  ASSERT_TRUE(play({"0," + title + ",ComboBox,ﾌｫｰｶｽ"}));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(focusedIn(target->pid()), "check box:確認する");
}

TEST_F(QtTargetE2ETest, EncryptedTextIsDecryptedIntoTheFieldAndABadOneWritesNothing) {
  const std::string plain = "合言葉 Pass!COMMA!1";
  const ops::CipherResult secret = ops::encryptText(sj(plain), ops::kDefaultCipherKey);
  ASSERT_TRUE(secret.ok);
  ASSERT_TRUE(play({"0," + title + ",Edit,暗号化文字列を送る," + secret.text}));
  EXPECT_TRUE(textBecomes(window, "Edit", "合言葉 Pass,1"));
  EXPECT_EQ(log().find("合言葉"), std::string::npos) << log();

  const struct {
    std::string value;
    std::string_view message;
  } bad[] = {
      {"AAAA", ops::kCipherTooShortError},
      {"", ops::kCipherTooShortError},
      {"not base64 at all", ops::kCipherMalformedError},
      {secret.text.substr(0, secret.text.size() - 4), ops::kCipherMalformedError},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.value);
    ASSERT_TRUE(setText(window, "Edit", "before"));
    files.content.clear();
    ASSERT_TRUE(play({"0," + title + ",Edit,11," + b.value}));
    EXPECT_EQ(textOf(window, "Edit"), "before");
    EXPECT_NE(log().find(std::string(b.message)), std::string::npos) << log();
  }
}

// The menu bar is on the second page of the factory's stack, the notebooks
// on the first.
TEST_F(AdvancedStepE2ETest, WidgetFactoryTabsAndMenuCommandsRunByIdentifier) {
  Child factory({"gtk3-widget-factory"});
  const std::string title = "gtk3-widget-factory";
  const WindowId window = windowOf(title);
  ASSERT_NE(window, 0u);
  // The first combo box has an entry: it is written and read through it.
  const std::string combo = "0," + title + ",ComboBox,";
  ASSERT_TRUE(play(
      {combo + "2,typed", combo + "1,$combo$", combo + "12,!COMMA! more", combo + "1,$appended$"}));
  EXPECT_EQ(variable("$combo$"), "typed");
  EXPECT_EQ(variable("$appended$"), "typed, more");

  // Its radio and check buttons: Button(9) to (11) are disabled radios,
  // (12) to (14) enabled ones, (14) ticked; (18) an enabled check box. What
  // a click cannot do (untick a radio button, change a disabled one) is not
  // waited for.
  const std::string button = "0," + title + ",Button(";
  const struct {
    std::string step;
    std::vector<int> ticked;  // of 10, 12, 14 and 18
  } checks[] = {
      {"12),ﾁｪｯｸｵﾝ", {12}},  {"12),ﾁｪｯｸｵﾌ", {12}},     {"10),ﾁｪｯｸｵﾝ", {12}},
      {"14),ﾁｪｯｸｵﾝ2", {14}}, {"18),ﾁｪｯｸｵﾝ", {14, 18}},
  };
  for (const auto& c : checks) {
    SCOPED_TRACE(c.step);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(play({button + c.step}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    const auto table = targeting::controlTable(*controls, window);
    for (const int b : {10, 12, 14, 18}) {
      const auto* entry = targeting::findEntry(table, "Button(" + std::to_string(b) + ")");
      ASSERT_TRUE(entry);
      const bool ticked = std::find(c.ticked.begin(), c.ticked.end(), b) != c.ticked.end();
      EXPECT_EQ(entry->control.checked, ticked) << b;
    }
  }
  ASSERT_TRUE(play({button + "18),ﾁｪｯｸ状態取得,$18$"}));
  EXPECT_EQ(variable("$18$"), "True");
  // Enabling a disabled radio or disabling an enabled one is not possible.
  ASSERT_TRUE(play({button + "10),ｵﾌﾞｼﾞｪｸﾄ有効化", button + "12),ｵﾌﾞｼﾞｪｸﾄ無効化",
                    button + "10),ｵﾌﾞｼﾞｪｸﾄ状態取得,$10$", button + "12),ｵﾌﾞｼﾞｪｸﾄ状態取得,$12$"}));
  EXPECT_EQ(variable("$10$"), "False");
  EXPECT_EQ(variable("$12$"), "True");

  // The first notebook: a tab by number, by caption, and one it does not have.
  const auto shownPage = [&] {
    const auto table = controls->controlsOf(window);
    auto it = std::find_if(table.begin(), table.end(), [](const platform::ControlInfo& c) {
      return c.className == "SysTabControl32";
    });
    if (it == table.end()) return 0;
    const int depth = it->depth;
    int page = 0;
    for (++it; it != table.end() && it->depth > depth; ++it) {
      if (it->className == "PageTab") ++page;
      if (it->depth == depth + 2 && it->visible) return page;
    }
    return 0;
  };
  ASSERT_EQ(shownPage(), 1);
  const std::string tabs = "0," + title + ",SysTabControl32,ﾀﾌﾞ選択,";
  ASSERT_TRUE(play({tabs + "3"}));
  EXPECT_TRUE(eventually([&] { return shownPage() == 3; }));
  ASSERT_TRUE(play({tabs + "page 2", tabs + "page 4"}));
  EXPECT_TRUE(eventually([&] { return shownPage() == 2; }));

  ASSERT_TRUE(play({"0," + title + ",Button(6),ﾏｳｽｸﾘｯｸ"}));  // "Page 2"
  ASSERT_TRUE(eventually([&] { return !controls->menuOf(window).empty(); }));
  const auto about = [&] {
    for (const auto& w : windows->topLevelWindows()) {
      if (w.pid == factory.pid() && w.id != window && w.visible) return true;
    }
    return false;
  };

  // Identifier 0 runs nothing; 27 is Help > About, counted depth first.
  ASSERT_TRUE(play({"1," + title + ",0", "1," + title + ",-3", "1," + title + ",x"}));
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(about());
  ASSERT_TRUE(play({"ﾀｲﾄﾙ名でﾒﾆｭｰ操作," + title + ",27"}));
  EXPECT_TRUE(eventually(about));
  // 5 is File > Quit.
  ASSERT_TRUE(play({"ﾀｲﾄﾙ名&ｸﾗｽ名でﾒﾆｭｰ操作," + title + ";Gtk3-widget-factory,5"}));
  EXPECT_TRUE(factory.exits());
}

// Steps that cannot do anything return, and the play goes on.
TEST_F(AdvancedStepE2ETest, BadStepsAndAGoneOrSilentProgramLeaveThePlayGoingOn) {
  const std::string title = uniqueName("entry");
  Child zenity({"zenity", "--entry", "--title=" + title});
  const WindowId window = windowOf(title);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(setText(window, "Edit", "before"));
  const std::string t = title;
  const std::vector<std::string> bad = {
      "9," + t + ",Edit,2,x",
      "ﾀｲﾄﾙ名でﾀﾞﾐｰ操作," + t + ",Edit,2,x",
      "0," + t + ",Edit,99,x",
      "0," + t + ",Edit,ﾀﾞﾌﾞﾙｸﾘｯｸ,x",
      "",
      "0",
      "0," + t,
      "0," + t + ",Edit",
      "1," + t,
      "0,no such window,Edit,2,x",
      "0," + t + ",Button(2),2,x",  // OK has a caption, no text to replace
      "0," + t + ",Edit,ﾀﾌﾞ選択,1",
      "0," + t + ",Edit,ﾁｪｯｸｵﾝ",
      "0," + t + ",Edit,ComboBox選択,x",
      "0," + t + ",Edit,縦ｽｸﾛｰﾙ,10",
      "0," + t + ",Edit,ﾎｲｰﾙ回転,-2",
      "0," + t + ",Edit,ｵﾌﾞｼﾞｪｸﾄ無効化",
      "0," + t + ",Edit,DateTimePicker入力,2024/01/02",
      "1," + t + ",1",  // no menu bar
  };
  for (const auto& parameter : bad) {
    ASSERT_TRUE(play({parameter})) << parameter;
    EXPECT_EQ(textOf(window, "Edit"), "before") << parameter;
  }

  // A program that is not on the accessibility bus at all has no controls,
  // and says so at once.
  const std::string terminal = uniqueName("xterm");
  Child xterm({"xterm", "-T", terminal, "-e", "sleep", "60"});
  ASSERT_TRUE(shownWindow(*windows, terminal, kProgramStart));
  for (const std::string& parameter :
       {"0," + terminal + ",Edit,2,x", "0," + terminal + ",Edit,1,$x$", "1," + terminal + ",1"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(play({parameter})) << parameter;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms) << parameter;
  }

  // A program that does not answer on the bus costs each step at most the
  // time-out.
  assemble(1000);
  ASSERT_NE(windowOf(title), 0u);
  ASSERT_EQ(kill(zenity.pid(), SIGSTOP), 0);
  for (const std::string& parameter : {"0," + t + ",Edit,2,x", "0," + t + ",Edit,1,$x$",
                                       "0," + t + ",Button(2),0", "1," + t + ",1"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(play({parameter})) << parameter;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << parameter;
  }
  ASSERT_EQ(kill(zenity.pid(), SIGCONT), 0);
  EXPECT_EQ(variable("$x$"), "(none)");
  // Once it runs again it is operated as before.
  ASSERT_TRUE(play({"0," + t + ",Edit,2,again"}));
  EXPECT_TRUE(textBecomes(window, "Edit", "again"));

  // The window closes while the steps after OK still name it.
  ASSERT_TRUE(play({"0," + t + ",Button(2),0", "0," + t + ",Edit,2,y", "0," + t + ",Edit,1,$x$",
                    "0," + t + ",Button(2),0", "1," + t + ",1"}));
  EXPECT_TRUE(zenity.exits());

  // A dialog that closes itself in the middle of the steps, wherever it is.
  const std::string closing = uniqueName("closing");
  Child timed({"zenity", "--entry", "--timeout=1", "--title=" + closing});
  ASSERT_NE(windowOf(closing), 0u);
  const std::vector<std::string> steps = {
      "0," + closing + ",Edit,2,z",          "0," + closing + ",Edit,12,z",
      "0," + closing + ",Edit,1,$x$",        "2," + closing + ",Edit,1,",
      "0," + closing + ",Button(2),ﾁｪｯｸｵﾌ2", "1," + closing + ",1"};
  int plays = 0;
  while (!timed.exits(0ms) && plays < 1000) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(play(steps));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    ++plays;
  }
  EXPECT_GT(plays, 1);
  ASSERT_TRUE(play(steps));
}

}  // namespace
}  // namespace quillon::desktop_test
