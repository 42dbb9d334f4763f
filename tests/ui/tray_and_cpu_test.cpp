// The resident side of the main window: the CPU monitor window, the tray
// icon's menu and the launcher editor. Pictures for docs/screenshots when
// QUILLON_SCREENSHOTS names a folder:
//   QUILLON_SCREENSHOTS=docs/screenshots tests/e2e/with-desktop
//     build/ui_tests --gtest_filter='TrayAndCpu*'
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/macro_file.h"
#include "platform/cp932.h"
#include "platform/posix/gsettings_keybindings.h"
#include "platform/sim/sim_cpu_sampler.h"
#include "platform/sim/virtual_clock.h"
#include "support/scoped_variable.h"
#include "ui/cpu_monitor_window.h"
#include "ui/hot_key_edit.h"
#include "ui/shortcut_dialog.h"
#include "ui/shortcut_keys_dialog.h"
#include "ui/tray_icon.h"
#include "ui/tray_launcher.h"
#include "ui_support.h"
// Last: it brings in Xlib, whose macros clash with Qt's names.
#include "support/stavo_process.h"

namespace quillon::ui::testing {
namespace {

void saveShot(QWidget& widget, const char* name) {
  const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QTest::qWait(300);
  EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + ".png")));
}

QStringList captions(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions())
    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

class TrayAndCpuTest : public WindowTest {};

TEST_F(TrayAndCpuTest, CpuMonitorShowsTheLoadAndSwitchesSampling) {
  platform::sim::VirtualClock clock;
  platform::sim::SimCpuSampler sampler;
  player::CpuMonitor monitor(sampler, clock);
  bool mainVisible = true;
  std::vector<bool> shownChanges;
  std::vector<std::string> calls;
  TfrmCPU cpu(monitor, {[&] { return mainVisible; },
                        [&] { calls.push_back("hide main"); },
                        [&] { calls.push_back("show main"); },
                        [] { return false; },
                        [&](bool shown) { shownChanges.push_back(shown); },
                        {}});
  EXPECT_EQ(cpu.size(), QSize(108, 36));
  EXPECT_EQ(cpu.valueLabel()->text(), "100");
  EXPECT_TRUE(cpu.startButton()->isEnabled());
  EXPECT_FALSE(cpu.endButton()->isEnabled());
  EXPECT_FALSE(cpu.startButton()->isVisible());

  // Dragged partly off screen: showing puts it back inside the work area.
  cpu.move(QGuiApplication::primaryScreen()->availableGeometry().right() - 20, -50);
  sampler.next = 0.374;
  cpu.showMonitor();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(cpu.x() + cpu.width(), area.right() + 1);
  EXPECT_GE(cpu.y(), area.top());
  EXPECT_TRUE(monitor.sampling() && monitor.shown());
  EXPECT_FALSE(cpu.startButton()->isEnabled());
  EXPECT_TRUE(cpu.endButton()->isEnabled());
  clock.advance(platform::Milliseconds{1000});
  EXPECT_EQ(cpu.valueLabel()->text(), "37");
  EXPECT_EQ(cpu.bar()->value(), 37);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cpu));
  saveShot(cpu, "TfrmCPU");

  // The menu: hide the main window while it is visible, show it otherwise.
  QMenu* menu = cpu.contextMenu();
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), QString::fromUtf8("親機を非表示(&B)"));
  emit menu->aboutToShow();
  EXPECT_TRUE(items[0]->isEnabled());
  EXPECT_FALSE(items[1]->isEnabled());
  mainVisible = false;
  emit menu->aboutToShow();
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_TRUE(items[1]->isEnabled());

  // Closing the monitor ends sampling, resets the value and shows the main
  // window (no tray icon).
  items[2]->trigger();
  EXPECT_FALSE(cpu.isVisible());
  EXPECT_FALSE(monitor.sampling() || monitor.shown());
  EXPECT_EQ(cpu.valueLabel()->text(), "100");
  EXPECT_EQ(calls, std::vector<std::string>{"show main"});
  EXPECT_EQ(shownChanges, (std::vector<bool>{true, false}));
}

TEST_F(TrayAndCpuTest, CpuMonitorTurnsOffTheMainWindowsCommand) {
  MainWindowHooks hooks;
  hooks.cpuMonitor = [] {};
  window->setHooks(hooks);
  EXPECT_TRUE(window->action("btnCPU")->isEnabled());
  window->setCpuMonitorShown(true);
  EXPECT_FALSE(window->action("btnCPU")->isEnabled());
  window->setCpuMonitorShown(false);
  EXPECT_TRUE(window->action("btnCPU")->isEnabled());
}

TEST_F(TrayAndCpuTest, IconMenuEntriesAndTheirStates) {
  int editorRuns = 0;
  bool launcherOn = false;
  TrayController tray(*window, {{},
                                [&] { ++editorRuns; },
                                [&] { return launcherOn; },
                                {},
                                [] {
                                  return std::vector<std::string>{"/m/a.stv", "/m/b.stv"};
                                },
                                {}});
  QMenu* menu = tray.menu();
  EXPECT_EQ(captions(menu), (QStringList{
                                QString::fromUtf8("ﾌｧｲﾙを開く(&F)..."),
                                QString::fromUtf8("ﾌｧｲﾙを開き直す(&R)"),
                                "-",
                                QString::fromUtf8("ｵﾌﾟｼｮﾝ設定(&O)..."),
                                QString::fromUtf8("ﾄﾚｲﾗﾝﾁｬｰ設定(&T)..."),
                                QString::fromUtf8("ﾀｽｸﾄﾚｲから出す(&I)"),
                                "-",
                                QString::fromUtf8("再生(&P)"),
                                QString::fromUtf8("一時停止(&A)"),
                                QString::fromUtf8("停止(&S)"),
                                "-",
                                QString::fromUtf8("ﾍﾙﾌﾟ目次(&H)"),
                                "-",
                                QString::fromUtf8("閉じる(&X)"),
                            }));
  const QList<QAction*> items = menu->actions();
  emit menu->aboutToShow();
  EXPECT_FALSE(items[4]->isEnabled());  // the launcher option is off
  EXPECT_EQ(captions(items[1]->menu()), (QStringList{"/m/a.stv", "/m/b.stv"}));
  // Play and Stop follow the main window's buttons.
  EXPECT_EQ(items[7]->isEnabled(), window->action("btnStart")->isEnabled());
  EXPECT_EQ(items[9]->isEnabled(), window->action("btnStop")->isEnabled());
  EXPECT_TRUE(items[5]->isEnabled());
  launcherOn = true;
  emit menu->aboutToShow();
  EXPECT_TRUE(items[4]->isEnabled());
  items[4]->trigger();
  EXPECT_EQ(editorRuns, 1);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  menu->popup(window->mapToGlobal(QPoint(40, 40)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  saveShot(*menu, "PopupMenu1");
  menu->hide();
}

TEST_F(TrayAndCpuTest, HideToTrayAndRestore) {
  std::vector<std::string> calls;
  TrayController tray(*window, {[&] { calls.push_back("companions"); }, {}, {}, {}, {}, {}});
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  tray.hideToTray();
  if (!TrayController::hostAvailable()) {
    // No notification area: minimised, still on the taskbar.
    EXPECT_TRUE(window->isMinimized() || window->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(tray.inTray());
    return;
  }
  EXPECT_TRUE(tray.inTray());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(tray.iconVisible());
  EXPECT_TRUE(window->action("btnTray")->isChecked());
  EXPECT_EQ(calls, std::vector<std::string>{"companions"});
  tray.restore();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(tray.iconVisible());
  EXPECT_FALSE(window->action("btnTray")->isChecked());
}

TEST_F(TrayAndCpuTest, LauncherMenuFromTheFile) {
  QMenu menu;
  menu.addAction(QStringLiteral("old"));
  std::vector<std::string> launched;
  const auto entries = shell::parseLauncherFile(
      "Daily\r\n\tA;C:\\m\\a.stv\r\n\tB;C:\\m\\b.stv\r\nOnce;C:\\m\\c.stv\r\nNone\r\na;b;c\r\n");
  fillLauncherMenu(&menu, entries, [&](const std::string& path) { launched.push_back(path); });
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), "Daily");
  ASSERT_TRUE(items[0]->menu());
  EXPECT_EQ(captions(items[0]->menu()), (QStringList{"A", "B"}));
  EXPECT_EQ(items[3]->text(), "a");
  EXPECT_EQ(items[3]->statusTip(), "b");
  items[0]->trigger();  // a submenu does nothing of its own
  items[0]->menu()->actions()[1]->trigger();
  items[1]->trigger();
  items[2]->trigger();
  EXPECT_EQ(launched, (std::vector<std::string>{"C:\\m\\b.stv", "C:\\m\\c.stv", ""}));
  // An empty file empties the menu.
  fillLauncherMenu(&menu, shell::parseLauncherFile(""), {});
  EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(TrayAndCpuTest, LauncherEditorBuildsTheTree) {
  LauncherSettings start;
  start.entries = shell::parseLauncherFile("Daily\r\n\tA;/m/a.stv\r\nOnce;/m/c.stv\r\n");
  start.popupHotkey = "Ctrl+Alt+L";
  start.popupEnabled = true;
  TfrmTreeView editor(start, window.get());
  std::vector<std::pair<QString, QString>> asked;
  std::optional<QString> answer;
  editor.setEntryPrompt([&](const QString& name, const QString& file) {
    asked.emplace_back(name, file);
    return answer;
  });
  QTreeWidget* tree = editor.tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());

  answer = "New;/m/n.stv";
  editor.addEntry();  // end of the top level
  tree->setCurrentItem(tree->topLevelItem(0));
  answer = "Sub";
  editor.addSubEntry();  // last child of the selection
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  answer = "A2;/m/a2.stv";
  editor.editEntry();
  EXPECT_EQ(asked.back(), (std::pair<QString, QString>{"A", "/m/a.stv"}));
  answer.reset();  // Cancel changes nothing
  tree->setCurrentItem(tree->topLevelItem(1));
  editor.addSubEntry();
  // Daily (with its children) moves below Once.
  tree->setCurrentItem(tree->topLevelItem(0));
  editor.moveDown();
  editor.moveDown();
  EXPECT_EQ(shell::writeLauncherFile(editor.settings().entries),
            "Once;/m/c.stv\r\nNew;/m/n.stv\r\nDaily\r\n\tA2;/m/a2.stv\r\n\tSub\r\n");
  editor.moveUp();
  tree->setCurrentItem(tree->topLevelItem(0));
  editor.moveUp();  // already first
  EXPECT_EQ(shell::writeLauncherFile(editor.settings().entries),
            "Once;/m/c.stv\r\nDaily\r\n\tA2;/m/a2.stv\r\n\tSub\r\nNew;/m/n.stv\r\n");
  tree->setCurrentItem(tree->topLevelItem(1));
  editor.deleteEntry();
  EXPECT_EQ(shell::writeLauncherFile(editor.settings().entries),
            "Once;/m/c.stv\r\nNew;/m/n.stv\r\n");
  EXPECT_EQ(editor.settings().popupHotkey, "Ctrl+Alt+L");
  EXPECT_TRUE(editor.settings().popupEnabled);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  saveShot(editor, "TfrmTreeView");

  TfrmTreeItem item(window.get());
  item.setFields("Report", "");
  EXPECT_EQ(item.entryText(), "Report");
  item.fileBox()->setText("/m/r.stv");
  EXPECT_EQ(item.entryText(), "Report;/m/r.stv");
  item.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
  saveShot(item, "TfrmTreeItem");
}

TEST_F(TrayAndCpuTest, ShortcutDialogWritesADesktopEntry) {
  char pattern[] = "/tmp/quillon-scut-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::filesystem::path dir(pattern);
  std::filesystem::create_directories(dir / "data/applications");
  std::vector<QString> messages;
  int saves = 0;
  ShortcutServices services{(dir / "job.stv").string(),
                            "/opt/qt/Stavo",
                            (dir / "Desktop").string(),
                            (dir / "data").string(),
                            (dir / "config").string(),
                            [&] { return ++saves, true; },
                            [&](const QString& m) { messages.push_back("i:" + m); },
                            [&](const QString& m) { messages.push_back("w:" + m); }};
  TfrmScut dialog(services, window.get());
  EXPECT_EQ(dialog.nameBox()->text(), QString::fromUtf8("job.stvへのｼｮｰﾄｶｯﾄ"));
  EXPECT_EQ(dialog.placeList()->currentRow(), 0);
  // Only the arrow keys move in the place list.
  QTest::keyClick(dialog.placeList(), Qt::Key_End);
  EXPECT_EQ(dialog.placeList()->currentRow(), 0);
  QTest::keyClick(dialog.placeList(), Qt::Key_Down);
  QTest::keyClick(dialog.placeList(), Qt::Key_Down);
  EXPECT_EQ(dialog.placeList()->currentRow(), 2);  // the menu

  const std::string file = dialog.create();
  EXPECT_EQ(file, (dir / "data/applications" / "job.stvへのｼｮｰﾄｶｯﾄ.desktop").string());
  EXPECT_EQ(saves, 1);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Comment=job\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Exec=\"/opt/qt/Stavo\" \"" + (dir / "job.stv").string() + "\"\n"),
            std::string::npos)
      << text.str();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QString::fromUtf8("i:ｼｮｰﾄｶｯﾄを作成しました。"));

  // A place whose folder is missing is reported, not claimed as done.
  for (QRadioButton* no : dialog.findChildren<QRadioButton*>()) {
    if (no != dialog.changeSettings()) no->setChecked(true);
  }
  EXPECT_FALSE(dialog.changeSettings()->isChecked());
  QTest::keyClick(dialog.placeList(), Qt::Key_Up);  // the desktop, not made here
  EXPECT_EQ(dialog.create(), "");
  EXPECT_EQ(saves, 1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].startsWith("w:")) << messages[1].toStdString();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  saveShot(dialog, "TfrmScut");
  std::filesystem::remove_all(dir);
}

TEST_F(TrayAndCpuTest, ShortcutKeysGoToTheirOwnCommands) {
  std::array<std::string, shell::kAssignableCommands> keys;
  keys[0] = "Shift+Ctrl+F1";
  keys[4] = "Alt+K";
  applyShortcutKeys(*window, keys);
  ASSERT_TRUE(assignableAction(*window, 4));
  EXPECT_EQ(assignableAction(*window, 4)->text(), QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝの起動..."));
  EXPECT_EQ(shortcutKeysOf(*window), keys);
  // A hidden command is not listed; the rows after it keep their own keys.
  assignableAction(*window, 3)->setVisible(false);
  {
    TfrmSCutKey dialog(*window);
    EXPECT_EQ(dialog.list()->topLevelItem(0)->text(1), "Shift+Ctrl+F1");
    EXPECT_EQ(dialog.list()->topLevelItem(3)->text(0), QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝの起動..."));
    EXPECT_FALSE(dialog.updateButton()->isEnabled());
    dialog.reject();  // no double-click: nothing changes
  }
  EXPECT_EQ(shortcutKeysOf(*window), keys);
  TfrmSCutKey dialog(*window);
  for (int row = 0; row < dialog.list()->topLevelItemCount(); ++row) {
    EXPECT_NE(dialog.list()->topLevelItem(row)->text(0), QString::fromUtf8("ﾘﾓｰﾄ接続..."));
  }
  dialog.pick(1);  // 手動/ﾏｳｽ...
  EXPECT_TRUE(dialog.updateButton()->isEnabled());
  dialog.keyBox()->setShortcut(*model::textToShortcut("Ctrl+F8"));
  dialog.updateRow();
  dialog.pick(3);
  EXPECT_EQ(dialog.keyBox()->shortcut(), *model::textToShortcut("Alt+K"));
  dialog.keyBox()->setShortcut({});
  dialog.updateRow();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  saveShot(dialog, "TfrmSCutKey");
  dialog.reject();
  keys[1] = "Ctrl+F8";
  keys[4] = "";
  EXPECT_EQ(shortcutKeysOf(*window), keys);
}

TEST_F(TrayAndCpuTest, ShortcutKeyInUseIsRefused) {
  std::array<std::string, shell::kAssignableCommands> keys;
  keys[4] = "Alt+K";
  applyShortcutKeys(*window, keys);
  TfrmSCutKey dialog(*window);
  std::vector<QString> warnings;
  dialog.setWarn([&](const QString& m) { warnings.push_back(m); });
  dialog.pick(1);  // 手動/ﾏｳｽ...
  struct Case {
    const char* key;
    const char* owner;  // empty: taken
  };
  for (const Case& c :
       {Case{"Ctrl+A", "すべて選択"}, Case{"Alt+K", "ｱﾌﾟﾘｹｰｼｮﾝの起動..."}, Case{"Alt+F", "ﾌｧｲﾙ"},
        Case{"Del", "削除"}, Case{"Ctrl+F8", ""}, Case{"Ctrl+F8", ""}}) {
    SCOPED_TRACE(c.key);
    warnings.clear();
    const QString before = dialog.list()->topLevelItem(1)->text(1);
    dialog.keyBox()->setShortcut(*model::textToShortcut(c.key));
    dialog.updateRow();
    if (*c.owner) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0],
                QString::fromUtf8("ｼｮｰﾄｶｯﾄｷｰ「") + c.key + QString::fromUtf8("」は「") +
                    QString::fromUtf8(c.owner) +
                    QString::fromUtf8("」で使用されています。\n別のｷｰを設定して下さい。\n"));
      EXPECT_EQ(dialog.list()->topLevelItem(1)->text(1), before);
    } else {
      EXPECT_TRUE(warnings.empty());  // free, and again on its own row
      EXPECT_EQ(dialog.list()->topLevelItem(1)->text(1), c.key);
    }
  }
  // Another row cannot take the key the first one now holds.
  dialog.pick(2);
  dialog.keyBox()->setShortcut(*model::textToShortcut("Ctrl+F8"));
  dialog.updateRow();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].contains(QString::fromUtf8("「手動/ﾏｳｽ...」")));
  EXPECT_EQ(dialog.list()->topLevelItem(2)->text(1), "");
  dialog.reject();
  keys[1] = "Ctrl+F8";
  EXPECT_EQ(shortcutKeysOf(*window), keys);
}

// The key assigned in the dialog answers at once, pressed on the real
// keyboard (xdotool): the insert command opens the item editor.
TEST_F(TrayAndCpuTest, AssignedShortcutWorksAtOnce) {
  if (qgetenv("QUILLON_TEST_DESKTOP").isEmpty() ||
      qgetenv("QUILLON_TEST_DESKTOP") != qgetenv("DISPLAY")) {
    GTEST_SKIP() << "presses keys: only on the test desktop";
  }
  const int copyCommand = 15;  // ﾌｧｲﾙのｺﾋﾟｰ...
  {
    TfrmSCutKey dialog(*window);
    int row = -1;
    for (int r = 0; r < dialog.list()->topLevelItemCount(); ++r) {
      if (dialog.list()->topLevelItem(r)->text(0) == QString::fromUtf8("ﾌｧｲﾙのｺﾋﾟｰ...")) row = r;
    }
    ASSERT_GE(row, 0);
    dialog.pick(row);
    dialog.keyBox()->setShortcut(*model::textToShortcut("Shift+Ctrl+Y"));
    dialog.updateRow();
    dialog.accept();
  }
  EXPECT_EQ(shortcutKeysOf(*window)[copyCommand], "Shift+Ctrl+Y");
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QProcess press;
  press.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift+ctrl+y")});
  ASSERT_TRUE(press.waitForStarted(5000));
  QElapsedTimer clock;
  clock.start();
  while (edits.empty() && clock.elapsed() < 10000) QTest::qWait(20);
  press.waitForFinished(5000);
  EXPECT_EQ(edits.size(), 1u) << "the key did not reach the command";
}

// The shortcut made in the program group (a folder the dialog makes) binds
// its key in GNOME's settings where their schema is installed, and
// launching the entry as the desktop does (gio launch) opens Stavo on the
// file, which plays and closes.
TEST_F(TrayAndCpuTest, ShortcutEntryLaunchesStavoOnItsFile) {
  if (qgetenv("QUILLON_TEST_DESKTOP").isEmpty() ||
      qgetenv("QUILLON_TEST_DESKTOP") != qgetenv("DISPLAY")) {
    GTEST_SKIP() << "starts Stavo: only on the test desktop";
  }
  if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) {
    GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  }
  QTemporaryDir temporary;
  ASSERT_TRUE(temporary.isValid());
  const std::filesystem::path dir(temporary.path().toStdString());
  for (const char* sub : {"home", "data", "config"}) std::filesystem::create_directories(dir / sub);
  const std::string out = (dir / "out.txt").string();
  std::ofstream(out, std::ios::binary) << "";  // the step appends to a file that is there
  model::MacroDocument doc;
  doc.settings.playAtLaunch = true;
  doc.settings.closeAtEnd = true;
  doc.settings.stepInterval = 0;
  doc.begin.push_back(
      model::buildLine(desktop_test::appendStepColumns(out, "opened"), model::ListKind::Begin));
  doc.repeatCount = "0";
  const std::string macro = (dir / "job.stv").string();
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);

  // gsettings on a key file of the test's own.
  std::optional<test_support::ScopedVariable> backend, config, dataDirs;
  backend.emplace("GSETTINGS_BACKEND", "keyfile");
  config.emplace("XDG_CONFIG_HOME", (dir / "config").string());
  platform::GsettingsKeybindings keybindings;
  const bool gnome = keybindings.available();
  std::vector<QString> messages;
  ShortcutServices services{macro,
                            QUILLON_BINARY_DIR "/Stavo",
                            (dir / "home/Desktop").string(),
                            (dir / "data").string(),
                            (dir / "config").string(),
                            {},
                            [&](const QString& m) { messages.push_back("i:" + m); },
                            [&](const QString& m) { messages.push_back("w:" + m); },
                            &keybindings};
  TfrmScut dialog(services, window.get());
  dialog.hotKeyBox()->setShortcut(*model::textToShortcut("Ctrl+Alt+J"));
  for (QRadioButton* no : dialog.findChildren<QRadioButton*>()) {
    if (no != dialog.changeSettings()) no->setChecked(true);
  }
  const std::string file = dialog.create();
  const QString created = QString::fromUtf8("i:ｼｮｰﾄｶｯﾄを作成しました。");
  const QString notRegistered = QString::fromUtf8(
      "\nただし、ｼｮｰﾄｶｯﾄｷｰ「Ctrl+Alt+J」はﾃﾞｽｸﾄｯﾌﾟに登録できませんでした("
      "ｼｮｰﾄｶｯﾄには記録してあります)。\n");
  EXPECT_EQ(file, (dir / "data/applications/Quillon Tessaly/job.stvへのｼｮｰﾄｶｯﾄ.desktop").string());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], gnome ? created : created + notRegistered);
  if (gnome) {
    QProcess get;
    get.start(
        QStringLiteral("gsettings"),
        {QStringLiteral("get"), QStringLiteral("org.gnome.settings-daemon.plugins.media-keys"),
         QStringLiteral("custom-keybindings")});
    ASSERT_TRUE(get.waitForFinished(10000));
    const std::string list = get.readAllStandardOutput().toStdString();
    const auto paths = platform::gvariantStrings(list);
    ASSERT_EQ(paths.size(), 1u) << list;
    get.start(QStringLiteral("gsettings"),
              {QStringLiteral("get"),
               QString::fromStdString(
                   "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:" + paths[0]),
               QStringLiteral("binding")});
    ASSERT_TRUE(get.waitForFinished(10000));
    EXPECT_EQ(get.readAllStandardOutput(), "'<Control><Alt>j'\n");
  }
  // Without the schema the key stays in the entry only, and the user is told.
  dataDirs.emplace("XDG_DATA_DIRS", (dir / "none").string());
  EXPECT_EQ(dialog.create(), file);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], created + notRegistered);
  dataDirs.reset();
  config.reset();
  backend.reset();

  QProcess launch;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), QString::fromStdString((dir / "home").string()));
  environment.insert(QStringLiteral("XDG_DATA_HOME"),
                     QString::fromStdString((dir / "data").string()));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                     QString::fromStdString((dir / "config").string()));
  launch.setProcessEnvironment(environment);
  launch.start(QStringLiteral("gio"), {QStringLiteral("launch"), QString::fromStdString(file)});
  ASSERT_TRUE(launch.waitForFinished(10000));
  EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
  QElapsedTimer clock;
  clock.start();
  auto contents = [&out] {
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  while (contents().empty() && clock.elapsed() < 30000) QTest::qWait(100);
  EXPECT_EQ(contents(), "opened") << "Stavo did not play the entry's file";
}

}  // namespace
}  // namespace quillon::ui::testing
