// The object browser through its widgets, on a simulated desktop, and the
// ways into it: the item editor's option button and the insert command.
#include "ui/object_browser_dialog.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "model/macro_settings.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/value_destination.h"
#include "ops/variable_table.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_controls.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/sim_windows.h"
#include "platform/sim/virtual_clock.h"
#include "platform/x11/x11_desktop.h"
#include "targeting/advanced_step.h"
#include "ui/item_editor_dialog.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

using Op = targeting::ControlOperation;

template <typename T>
T* control(QWidget& dialog, const QString& name) {
  T* found = dialog.findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name.toStdString();
  return found;
}

template <typename T>
T* control(QWidget& dialog, const char* name) {
  return control<T>(dialog, QString::fromLatin1(name));
}

QPushButton* operationButton(QWidget& dialog, Op op) {
  return control<QPushButton>(dialog, QStringLiteral("btnOp%1").arg(static_cast<int>(op)));
}

// Clicks the row of a list whose column `column` reads `text` (UTF-8).
void clickRow(QTreeWidget* list, const char* text, int column = 0) {
  const QList<QTreeWidgetItem*> found =
      list->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive, column);
  ASSERT_EQ(found.size(), 1) << text;
  list->scrollToItem(found.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(found.front()).center());
  ASSERT_EQ(list->currentItem(), found.front());
}

QString utf8(const char* text) {
  return QString::fromUtf8(text);
}

// Types text as a key press carrying it, as an input method delivers it
// (QTest's key clicks know only Latin-1).
void type(QWidget* widget, const char* text) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(text));
  QApplication::sendEvent(widget, &press);
}

std::string toCp932(const QString& text) {
  return cp932::fromUtf8(text.toStdString());
}

QString parameterShown(TfrmMenuID& dialog) {
  return control<QLineEdit>(dialog, "txtParam")->text();
}

// A form with a label, two edit fields and a combo box; a hidden tool
// window; a window with a menu bar; the program's own main window.
class BrowserDesktop {
 public:
  BrowserDesktop() {
    windows.add(sj("Stavo"), "TfrmStav");
    form = windows.add(sj("受注入力, 2024"), "TForm1");
    windows.place(form, 100, 100, 400, 300);
    controls.add(form, "Static", sj("お客様名"));
    name = controls.add(form, "Edit", sj("山田"));
    controls.add(form, "Edit", "");
    combo = controls.add(form, "ComboBox", "A");
    controls.find(combo)->entries = {"A", "B"};
    controls.add(form, "Button", "&OK");
    tool = windows.add("Tool", "TTool", false);
    controls.add(tool, "Edit");
    menus = windows.add(sj("メモ帳"), "Notepad");
    controls.menus[menus] = {{sj("ファイル(&F)"), 1, -1},
                             {sj("開く(&O)..."), 2, 1},
                             {sj("名前を付けて保存(&A)..."), 2, 2},
                             {sj("ヘルプ(&H)"), 1, -1},
                             {sj("バージョン情報(&A)"), 2, 3}};
  }

  platform::sim::SimWindows windows;
  platform::sim::SimControls controls{&windows};
  platform::WindowId form, tool, menus;
  platform::ControlId name, combo;
};

class ObjectBrowserDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    }
  }

  std::unique_ptr<TfrmMenuID> open(const std::string& parameter = {}) {
    auto dialog = std::make_unique<TfrmMenuID>(ObjectBrowserServices{desk.windows,
                                                                     desk.controls,
                                                                     {},
                                                                     [this](const std::string& p) {
                                                                       tested.push_back(p);
                                                                       return std::string();
                                                                     }},
                                               parameter);
    dialog->setTell([this](const std::string& m) { told.push_back(m); });
    dialog->setAsk([this](const std::string& caption, const std::string& prompt) {
      asked.push_back(caption + "|" + prompt);
      return answer;
    });
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
  }

  BrowserDesktop desk;
  std::vector<std::string> tested, told, asked;
  std::optional<std::string> answer;
};

TEST_F(ObjectBrowserDialogTest, PickingWindowControlAndOperationWritesTheParameter) {
  auto dialog = open();
  auto* windows = control<QTreeWidget>(*dialog, "lstWindow");
  EXPECT_EQ(windows->topLevelItemCount(), 2) << "visible windows, not the program's own";
  auto* ok = control<QPushButton>(*dialog, "btnOK");
  EXPECT_FALSE(ok->isEnabled());

  clickRow(windows, "受注入力, 2024", 1);
  auto* targets = control<QTreeWidget>(*dialog, "lstControl");
  ASSERT_EQ(targets->topLevelItemCount(), 5);
  clickRow(targets, "Edit(2)");
  QTest::mouseClick(operationButton(*dialog, Op::SetText), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(*dialog, "lblValue")->text(), utf8("送る文字列(&S)："));
  auto* value = control<QLineEdit>(*dialog, "txtValue");
  EXPECT_TRUE(value->hasFocus());
  type(value, "佐藤,様");
  EXPECT_EQ(parameterShown(*dialog),
            utf8("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024,Edit(2),文字列を送る(置換),"
                 "佐藤!COMMA!様"));

  QTest::mouseClick(control<QPushButton>(*dialog, "btnTest"), Qt::LeftButton);
  EXPECT_EQ(tested, std::vector<std::string>{toCp932(parameterShown(*dialog))});

  // The class way; a text for the combo box selects its entry; Enter is OK.
  QTest::mouseClick(control<QRadioButton>(*dialog, "optClass"), Qt::LeftButton);
  clickRow(targets, "ComboBox");
  EXPECT_TRUE(operationButton(*dialog, Op::ComboSelectStart)->isChecked());
  value->setFocus();
  QTest::keyClick(value, Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->written(), sj("ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,TForm1,ComboBox,ComboBox項目選択,"
                                  "佐藤!COMMA!様"));
}

TEST_F(ObjectBrowserDialogTest, ScrollAsksThePositionAndReadsPresetTheClipboard) {
  auto dialog = open();
  clickRow(control<QTreeWidget>(*dialog, "lstWindow"), "受注入力, 2024", 1);
  clickRow(control<QTreeWidget>(*dialog, "lstControl"), "Edit");
  QTest::mouseClick(operationButton(*dialog, Op::GetText), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(*dialog, "txtValue")->text(), QStringLiteral("!CLIP!"));
  EXPECT_EQ(control<QLabel>(*dialog, "lblValue")->text(), utf8("結果の格納先(&S)："));

  // Cancelling the question keeps the earlier operation.
  QTest::mouseClick(operationButton(*dialog, Op::ScrollVertical), Qt::LeftButton);
  EXPECT_EQ(asked,
            std::vector<std::string>{sj("ｽｸﾛｰﾙ位置の指定|ｽｸﾛｰﾙさせたい位置を数値で指定します")});
  EXPECT_TRUE(operationButton(*dialog, Op::GetText)->isChecked());
  EXPECT_FALSE(operationButton(*dialog, Op::ScrollVertical)->isChecked());

  answer = "-1";
  QTest::mouseClick(operationButton(*dialog, Op::Wheel), Qt::LeftButton);
  EXPECT_EQ(asked.back(), sj("ﾎｲｰﾙ回転量の指定|回転量を数値で指定(例:下に1目盛り回転は-1)"));
  EXPECT_EQ(parameterShown(*dialog),
            utf8("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024,Edit,ﾎｲｰﾙ回転,-1"));
  QTest::mouseClick(operationButton(*dialog, Op::Click), Qt::LeftButton);
  EXPECT_FALSE(control<QLineEdit>(*dialog, "txtValue")->isEnabled());
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ObjectBrowserDialogTest, MenuCommandsAndHiddenWindows) {
  auto dialog = open();
  clickRow(control<QTreeWidget>(*dialog, "lstWindow"), "メモ帳", 1);
  control<QTabWidget>(*dialog, "tabMode")->setCurrentIndex(1);
  auto* tree = control<QTreeWidget>(*dialog, "treeMenu");
  clickRow(tree, "名前を付けて保存(&A)... --> 2");
  EXPECT_EQ(parameterShown(*dialog), utf8("ﾀｲﾄﾙ名でﾒﾆｭｰ操作,メモ帳,2"));
  clickRow(tree, "ファイル(&F)");
  EXPECT_FALSE(control<QPushButton>(*dialog, "btnOK")->isEnabled()) << "a submenu is no command";

  // Hidden windows are listed on request, and picking one accepts hidden parents.
  QTest::mouseClick(control<QCheckBox>(*dialog, "chkVisible"), Qt::LeftButton);
  clickRow(control<QTreeWidget>(*dialog, "lstWindow"), "Tool", 1);
  EXPECT_TRUE(control<QCheckBox>(*dialog, "chkHidden")->isChecked());
  control<QTabWidget>(*dialog, "tabMode")->setCurrentIndex(0);
  clickRow(control<QTreeWidget>(*dialog, "lstControl"), "Edit");
  QTest::mouseClick(operationButton(*dialog, Op::Focus), Qt::LeftButton);
  EXPECT_EQ(parameterShown(*dialog), utf8("ﾀｲﾄﾙ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作,Tool,Edit,ﾌｫｰｶｽ"));
}

TEST_F(ObjectBrowserDialogTest, AnExistingParameterIsShownAgain) {
  auto dialog =
      open(sj("ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024;TForm1,Edit(2),"
              "文字列を送る(追加),!COMMA!様"));
  EXPECT_EQ(control<QTreeWidget>(*dialog, "lstWindow")->currentItem()->text(1),
            utf8("受注入力, 2024"));
  EXPECT_EQ(control<QTreeWidget>(*dialog, "lstControl")->currentItem()->text(0),
            QStringLiteral("Edit(2)"));
  EXPECT_TRUE(control<QRadioButton>(*dialog, "optBoth")->isChecked());
  EXPECT_TRUE(operationButton(*dialog, Op::AppendText)->isChecked());
  EXPECT_EQ(control<QLineEdit>(*dialog, "txtValue")->text(), utf8(",様"));
  QTest::mouseClick(control<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(dialog->written(), sj("ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024;TForm1,Edit(2),"
                                  "文字列を送る(追加),!COMMA!様"));
}

TEST_F(ObjectBrowserDialogTest, ExportsWriteTheListsWhereChosen) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto dialog = open();
  std::vector<std::string> proposed;
  std::string path = folder.filePath(QStringLiteral("list.txt")).toStdString();
  dialog->setChooseSavePath([&](const std::string& name) {
    proposed.push_back(name);
    return std::optional(path);
  });
  QTest::mouseClick(control<QPushButton>(*dialog, "btnSaveWindows"), Qt::LeftButton);
  const auto content = [&path] {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  EXPECT_EQ(content(), sj("○,受注入力, 2024,TForm1,$00000002\r\n○,メモ帳,Notepad,$00000004\r\n"));
  clickRow(control<QTreeWidget>(*dialog, "lstWindow"), "受注入力, 2024", 1);
  QTest::mouseClick(control<QPushButton>(*dialog, "btnSaveTargets"), Qt::LeftButton);
  EXPECT_EQ(content(),
            sj("Static,お客様名,$00000001\r\nEdit,山田,$00000002\r\nEdit(2),,$00000003\r\n"
               "ComboBox,A,$00000004\r\nButton,&OK,$00000005\r\n"));
  EXPECT_EQ(proposed, (std::vector<std::string>{sj("ｳｨﾝﾄﾞｳ一覧.txt"), sj("ﾀｰｹﾞｯﾄ一覧.txt")}));

  path = folder.filePath(QStringLiteral("no/such/folder.txt")).toStdString();
  QTest::mouseClick(control<QPushButton>(*dialog, "btnSaveTargets"), Qt::LeftButton);
  ASSERT_EQ(told.size(), 1u) << "a failed write is told";
}

// Every caption fits its control, whatever the scale (run also with
// QT_SCALE_FACTOR=2).
TEST_F(ObjectBrowserDialogTest, CaptionsAreNotClipped) {
  auto dialog = open(sj("0,受注入力!COMMA! 2024,Edit(2),2,x"));
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || qobject_cast<QToolButton*>(b)) continue;
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  }
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (!label->isVisible()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  // The value label changes with the operation.
  auto* value = control<QLabel>(*dialog, "lblValue");
  for (const Op op : {Op::GetEnabled, Op::DateTime, Op::SelectTab, Op::ComboSelectExact}) {
    QTest::mouseClick(operationButton(*dialog, op), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_GE(value->width(), value->sizeHint().width()) << value->text().toStdString();
  }
}

// The item editor's option button and the insert command reach the browser
// and take back what it wrote.
class ObjectBrowserWiring : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    }
    const TfrmEdit::ObjectBrowser browse = [this](QWidget* parent, const std::string& parameter) {
      opened.push_back(parameter);
      TfrmMenuID browser({desk.windows, desk.controls}, parameter, parent);
      QTimer::singleShot(0, &browser, [this, &browser] {
        if (QTest::qWaitForWindowActive(&browser) && driveBrowser) driveBrowser(browser);
        if (browser.isVisible()) browser.reject();
      });
      return browser.run();
    };
    MainWindowHooks hooks;
    hooks.editStep = [this, browse](const StepEditRequest& request) {
      TfrmEdit editor(request, &registry, window.get());
      editor.setObjectBrowser(browse);
      QTimer::singleShot(0, &editor, [this, &editor] {
        if (QTest::qWaitForWindowActive(&editor) && driveEditor) driveEditor(editor);
        if (editor.isVisible()) editor.reject();
      });
      return editor.run();
    };
    window->setHooks(hooks);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  std::string parameterOf(int row) {
    return model::readStep(window->document().begin.at(row), ListKind::Begin).step->parameter;
  }

  BrowserDesktop desk;
  platform::sim::SimRegistry registry;
  std::vector<std::string> opened;
  std::function<void(TfrmMenuID&)> driveBrowser;
  std::function<void(TfrmEdit&)> driveEditor;
};

TEST_F(ObjectBrowserWiring, InsertOpensTheEditorWhoseButtonOpensTheBrowser) {
  load({step(1)});
  select(ListKind::Begin, {0});
  const std::string first = sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024,Button,ﾏｳｽｸﾘｯｸ");
  int editorsOpened = 0;
  driveEditor = [&](TfrmEdit& editor) {
    ++editorsOpened;
    auto* option = control<QToolButton>(editor, "btnIntelli");
    ASSERT_TRUE(option->isEnabled());
    QTest::mouseClick(option, Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(editor, "btnOK"), Qt::LeftButton);
  };
  // The new step is blank; the browser opened from its editor fills it.
  driveBrowser = [](TfrmMenuID& browser) {
    clickRow(control<QTreeWidget>(browser, "lstWindow"), "受注入力, 2024", 1);
    clickRow(control<QTreeWidget>(browser, "lstControl"), "Button");
    QTest::mouseClick(operationButton(browser, Op::Click), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(browser, "btnOK"), Qt::LeftButton);
  };
  window->insertStep(sj("高　度"));
  ASSERT_EQ(editorsOpened, 1);
  ASSERT_EQ(window->document().begin.size(), 2u);
  EXPECT_EQ(parameterOf(1), first);

  // Editing it again opens the browser on its parameter.
  driveBrowser = [](TfrmMenuID& browser) {
    EXPECT_EQ(control<QTreeWidget>(browser, "lstControl")->currentItem()->text(0),
              QStringLiteral("Button"));
    QTest::mouseClick(operationButton(browser, Op::CheckOnByClick), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(browser, "btnOK"), Qt::LeftButton);
  };
  select(ListKind::Begin, {1});
  window->action("btnEdit")->trigger();
  ASSERT_EQ(editorsOpened, 2);
  EXPECT_EQ(opened, (std::vector<std::string>{"", first}));
  EXPECT_EQ(parameterOf(1), sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024,Button,ﾁｪｯｸｵﾝ2"));

  // Cancelling the browser leaves the editor's parameter as it was.
  driveBrowser = nullptr;
  window->action("btnEdit")->trigger();
  EXPECT_EQ(parameterOf(1), sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024,Button,ﾁｪｯｸｵﾝ2"));
}

// A real program's controls and menu through AT-SPI: the browser lists them
// and its test button operates them.
TEST(ObjectBrowserOnTheDesktop, ARealProgramsControlsAndMenu) {
  ensureApplication();
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty() || qgetenv("QUILLON_TEST_DESKTOP") != display) {
    GTEST_SKIP() << "needs the test desktop: run under tests/e2e/with-desktop";
  }
  auto desktop = platform::X11Desktop::open();
  ASSERT_TRUE(desktop);
  const std::string title = "Browser target " + std::to_string(::getpid());
  QProcess target;
  target.start(QStringLiteral(QUILLON_BINARY_DIR "/controls_target"),
               {QString::fromStdString(title)});
  ASSERT_TRUE(target.waitForStarted());
  platform::WindowId window = 0;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (const platform::WindowInfo& w : desktop->windows().topLevelWindows()) {
          if (w.title == title && w.visible && !desktop->controls().controlsOf(w.id).empty()) {
            window = w.id;
          }
        }
        return window != 0;
      },
      10000));
  ASSERT_NE(window, 0u);

  platform::sim::VirtualClock clock;
  platform::sim::SimClipboard clipboard;
  ops::VariableTable variables;
  platform::sim::SimSystem system;
  ops::Placeholders placeholders{system};
  ops::Substituter substituter{variables, clipboard, placeholders};
  ops::ValueSinks sinks{clipboard, variables};
  model::MacroSettings settings;
  targeting::AdvancedStep step{
      {desktop->windows(), desktop->controls(), clock, sinks, settings, &substituter}};
  TfrmMenuID dialog({desktop->windows(),
                     desktop->controls(),
                     {},
                     [&](const std::string& parameter) {
                       step.run(targeting::parameterForTest(parameter, substituter));
                       return std::string();
                     }},
                    {});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ASSERT_NO_FATAL_FAILURE(clickRow(control<QTreeWidget>(dialog, "lstWindow"), title.c_str(), 1));
  auto* targets = control<QTreeWidget>(dialog, "lstControl");
  for (const char* name : {"Edit", "Button", "ComboBox", "SysTabControl32"}) {
    EXPECT_FALSE(targets->findItems(QString::fromLatin1(name), Qt::MatchExactly).isEmpty()) << name;
  }
  clickRow(targets, "Edit");
  QTest::mouseClick(operationButton(dialog, Op::SetText), Qt::LeftButton);
  type(control<QLineEdit>(dialog, "txtValue"), "こんにちは, world");
  QTest::mouseClick(control<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
  const platform::ControlId edit = targets->currentItem()->text(2).mid(1).toULongLong(nullptr, 16);
  const auto editReads = [&](const char* utf8Text) {
    return QTest::qWaitFor([&] { return desktop->controls().readText(edit).text == sj(utf8Text); },
                           5000);
  };
  EXPECT_TRUE(editReads("こんにちは, world"));

  // The answers to the scroll and wheel questions are what the test button
  // moves the slider by; its label says where it stands.
  std::string answer;
  dialog.setAsk([&answer](const std::string&, const std::string&) { return answer; });
  const auto sliderAt = [&](const char* position) {
    return QTest::qWaitFor(
        [&] {
          for (const auto& c : desktop->controls().controlsOf(window)) {
            if (c.className == "Static" && c.text == std::string("slider ") + position) return true;
          }
          return false;
        },
        5000);
  };
  clickRow(targets, "Slider");
  const struct {
    Op operation;
    const char* answer;
    const char* position;
  } moves[] = {{Op::ScrollHorizontal, "30", "30"}, {Op::Wheel, "-2", "36"}};
  for (const auto& m : moves) {
    answer = m.answer;
    QTest::mouseClick(operationButton(dialog, m.operation), Qt::LeftButton);
    EXPECT_EQ(toCp932(parameterShown(dialog)), sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,") + title + ",Slider," +
                                                   targeting::controlOperationPhrase(m.operation) +
                                                   "," + m.answer);
    QTest::mouseClick(control<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
    EXPECT_TRUE(sliderAt(m.position)) << m.answer;
  }

  control<QTabWidget>(dialog, "tabMode")->setCurrentIndex(1);
  clickRow(control<QTreeWidget>(dialog, "treeMenu"), "Open --> 2");
  EXPECT_EQ(toCp932(parameterShown(dialog)), sj("ﾀｲﾄﾙ名でﾒﾆｭｰ操作,") + title + ",2");
  QTest::mouseClick(control<QPushButton>(dialog, "btnTest"), Qt::LeftButton);
  EXPECT_TRUE(editReads("ran Open"));
  // For a look at the browser on a real program (not kept in docs).
  if (const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS"); !folder.isEmpty()) {
    control<QTabWidget>(dialog, "tabMode")->setCurrentIndex(0);
    dialog.grab().save(QDir(folder).filePath(QStringLiteral("object-browser-atspi.png")));
  }
  dialog.reject();
  target.kill();
  target.waitForFinished();
}

// Pictures for docs/screenshots, made only when QUILLON_SCREENSHOTS names the
// folder to write them to (and again with QT_SCALE_FACTOR=2 for "-2x").
TEST_F(ObjectBrowserDialogTest, Screenshot) {
  const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOTS names no folder";
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("sans-serif")});
  font.setPixelSize(13);
  QApplication::setFont(font);
  for (const char* title : {"Calculator", "Terminal - /home/user", "受信トレイ - Mail"}) {
    desk.windows.add(sj(title), "XApp");
  }
  desk.windows.windows.back().visible = false;
  auto dialog =
      open(sj("ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作,受注入力!COMMA! 2024,Edit,文字列を送る(置換),"
              "佐藤 花子"));
  QTest::qWait(200);
  const QPixmap picture = dialog->grab();
  const QString suffix =
      picture.devicePixelRatio() > 1.5 ? QStringLiteral("-2x.png") : QStringLiteral(".png");
  ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("object-browser") + suffix)));
}

}  // namespace
}  // namespace quillon::ui::testing
