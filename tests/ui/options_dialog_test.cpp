// The option dialogs through their widgets: each option is found where it is
// stored (the macro's settings block, the registry store, "Stavo.ini") and
// shown again when the dialog opens anew.
#include "ui/options_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/ini_document.h"
#include "platform/profile.h"
#include "platform/sim/sim_input.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_windows.h"
#include "platform/sim/virtual_clock.h"
#include "shell/close_query.h"
#include "shell/registry_settings.h"
#include "shell/settings_file.h"
#include "ui/advanced_options_dialog.h"
#include "ui/hot_key_edit.h"
#include "ui/options_command.h"
#include "ui/window_player.h"
#include "ui/window_shell_host.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

constexpr char kIni[] = "/d/Common/Stavo.ini";

template <typename W = QWidget>
W* find(QWidget& dialog, const char* name) {
  W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Shows the page that holds the widget, so that it takes clicks and keys.
void reveal(QWidget& dialog, QWidget* widget) {
  if (auto* pages = dialog.findChild<QTabWidget*>()) {
    for (int i = 0; i < pages->count(); ++i) {
      if (pages->widget(i)->isAncestorOf(widget)) pages->setCurrentIndex(i);
    }
  }
}

void click(QWidget& dialog, const char* name) {
  QWidget* widget = find(dialog, name);
  reveal(dialog, widget);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}

void typeNumber(QWidget& dialog, const char* name, const char* digits) {
  auto* box = find<QSpinBox>(dialog, name);
  reveal(dialog, box);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, QString::fromLatin1(digits));
}

void typeText(QWidget& dialog, const char* name, const char* utf8) {
  auto* field = find<QLineEdit>(dialog, name);
  reveal(dialog, field);
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  // Key events that carry their text, as an input method delivers kana.
  for (const QChar c : QString::fromUtf8(utf8)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
  }
}

void keys(QWidget& dialog, const char* name, std::initializer_list<QKeyCombination> combos) {
  QWidget* widget = find(dialog, name);
  reveal(dialog, widget);
  widget->setFocus();
  for (const QKeyCombination k : combos) QTest::keyClick(widget, k.key(), k.keyboardModifiers());
}

bool checked(QWidget& dialog, const char* name) {
  return find<QAbstractButton>(dialog, name)->isChecked();
}
int number(QWidget& dialog, const char* name) {
  return find<QSpinBox>(dialog, name)->value();
}
QString textOf(QWidget& dialog, const char* name) {
  return find<QLineEdit>(dialog, name)->text();
}
std::string hotKey(QWidget& dialog, const char* name) {
  return model::shortcutToText(find<HotKeyEdit>(dialog, name)->shortcut());
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The main window with a saved macro, the shell host's settings and the
// stores they go to, all simulated.
class OptionsRig {
 public:
  OptionsRig() {
    ensureApplication();
    window = std::make_unique<MainWindow>(MainWindowServices{files, system, clipboard, &dialogs});
    host = std::make_unique<WindowShellHost>(*window, registry);
    shell::GlobalSettings settings;
    settings.machine = shell::defaultMachineSettings("/d/Data/", "/d/Log/", "/h/quillon/");
    host->applySettings(settings);
    model::MacroDocument macro;
    macro.begin = steps({1});
    files.content["/m/a.stv"] = model::writeMacro(macro);
    EXPECT_TRUE(window->loadAtStartup("/m/a.stv"));
  }

  OptionsServices services(player::PlayerAssembly* parts = nullptr) {
    OptionsPrompts prompts;
    prompts.warn = [this](const std::string& m) { warnings.push_back(m); };
    prompts.inform = [this](const std::string& m) { informations.push_back(m); };
    OptionsServices s = optionsServices(*host, parts, prompts);
    s.makeFolder = [this](const std::string& folder) {
      madeFolders.push_back(folder);
      return folder.rfind("/bad", 0) != 0;
    };
    return s;
  }

  std::unique_ptr<OptionsDialog> options() {
    auto dialog =
        std::make_unique<OptionsDialog>(window->document(), host->settings(), services());
    dialog->show();
    return dialog;
  }
  std::unique_ptr<AdvancedOptionsDialog> advanced() {
    auto dialog = std::make_unique<AdvancedOptionsDialog>(window->document(), services().prompts);
    dialog->show();
    return dialog;
  }

  // The settings block of the saved macro.
  std::string savedBlock() {
    EXPECT_TRUE(window->save());
    const std::string& file = files.content.at("/m/a.stv");
    return file.substr(19, file.find("\r\n") - 19);
  }
  void closeWindow() {
    platform::sim::SimWindows windows;
    shell::CloseQuery({*host, windows, registry, files, kIni, "/p/"}).run();
  }
  std::optional<std::string> registryValue(const char* section, const char* name) {
    return registry.string(std::string(shell::kSettingsKey) + "\\" + section, name);
  }
  std::optional<std::string> iniValue(const char* section, const char* key) {
    return platform::IniDocument::parse(files.content[kIni]).value(section, key);
  }
  // As the next start reads them.
  void readStoresAgain() {
    platform::Profile profile(files);
    shell::GlobalSettings settings;
    settings.user = shell::readUserSettings(registry);
    settings.machine = shell::readMachineSettings(profile, kIni, {});
    host->applySettings(settings);
  }

  platform::sim::SimFiles files;
  platform::sim::SimSystem system;
  platform::sim::SimClipboard clipboard;
  platform::sim::SimRegistry registry;
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<WindowShellHost> host;
  std::vector<std::string> warnings, informations, madeFolders;
};

enum class Store { Block, Registry, Ini };
enum class Dialog { Options, Advanced };

struct OptionCase {
  const char* name;
  Dialog dialog;
  std::function<void(QWidget&)> change;
  Store store;
  // Block: the 1-based position and the expected bytes. Registry and Ini:
  // the section, the value name and the expected text.
  int position;
  const char* section;
  const char* key;
  std::string expected;
  std::function<bool(QWidget&)> shown;
};

std::vector<OptionCase> optionCases() {
  using D = Dialog;
  using S = Store;
  auto tick = [](const char* name) { return [name](QWidget& d) { click(d, name); }; };
  auto isTicked = [](const char* name) { return [name](QWidget& d) { return checked(d, name); }; };
  return {
      {"play/stop key", D::Options,
       [](QWidget& d) { keys(d, "HotKey1", {Qt::CTRL | Qt::Key_Q}); }, S::Block, 62, "", "",
       padded("Ctrl+Q", 50), [](QWidget& d) { return hotKey(d, "HotKey1") == "Ctrl+Q"; }},
      {"pause key", D::Options,
       [](QWidget& d) { keys(d, "HotKey2", {Qt::SHIFT | Qt::Key_F5}); }, S::Block, 112, "", "",
       padded("Shift+F5", 50), [](QWidget& d) { return hotKey(d, "HotKey2") == "Shift+F5"; }},
      {"start timer", D::Options,
       [](QWidget& d) {
         click(d, "chkAutoStart");
         typeNumber(d, "SpinEdit1", "7");
         typeNumber(d, "SpinEdit2", "30");
       },
       S::Block, 39, "", "", "10730",
       [](QWidget& d) {
         return checked(d, "chkAutoStart") && number(d, "SpinEdit1") == 7 &&
                number(d, "SpinEdit2") == 30;
       }},
      {"stop timer with the End list", D::Options,
       [](QWidget& d) {
         click(d, "chkAutoStop");
         typeNumber(d, "SpinEdit3", "23");
         typeNumber(d, "SpinEdit4", "5");
         click(d, "rbnEnd");
       },
       S::Block, 44, "", "", "1230501",
       [](QWidget& d) {
         return checked(d, "chkAutoStop") && number(d, "SpinEdit3") == 23 &&
                number(d, "SpinEdit4") == 5 && checked(d, "rbnEnd");
       }},
      {"play at launch", D::Options, tick("chkKidouStart"), S::Block, 51, "", "", "1",
       isTicked("chkKidouStart")},
      {"close at end", D::Options, tick("chkEndStop"), S::Block, 52, "", "", "1",
       isTicked("chkEndStop")},
      {"do not minimise", D::Options, tick("chkNonMini"), S::Block, 53, "", "", "1",
       isTicked("chkNonMini")},
      {"start in the tray", D::Options, tick("chkTrayKidou"), S::Block, 38, "", "", "-",
       isTicked("chkTrayKidou")},
      {"ask for the repeat count", D::Options, tick("chkRepeater"), S::Block, 8, "", "", "1",
       isTicked("chkRepeater")},
      {"key interval", D::Options, [](QWidget& d) { typeNumber(d, "speKeyKankaku", "7"); },
       S::Block, 54, "", "", "07", [](QWidget& d) { return number(d, "speKeyKankaku") == 7; }},
      {"key press length", D::Options, [](QWidget& d) { typeNumber(d, "speOsu", "12"); },
       S::Block, 6, "", "", "12", [](QWidget& d) { return number(d, "speOsu") == 12; }},
      {"click length", D::Options,
       [](QWidget& d) { keys(d, "TrackBar1", {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right}); },
       S::Block, 1, "", "", "2",
       [](QWidget& d) {
         return find<QSlider>(d, "TrackBar1")->value() == 2 &&
                find<QLabel>(d, "lblClick")->text() == QString::fromUtf8("2/10 秒");
       }},
      {"paste method", D::Options, tick("radPaste2"), S::Block, 9, "", "", "2",
       isTicked("radPaste2")},
      {"message while playing", D::Options,
       [](QWidget& d) {
         click(d, "chkNotivoOnOff");
         typeText(d, "txtNotivoStr", "再生中です");
         click(d, "radNotivoPos3");
         click(d, "chkNotivoTop");
       },
       S::Block, 162, "", "", "131  " + padded(sj("再生中です"), 256),
       [](QWidget& d) {
         return checked(d, "chkNotivoOnOff") && checked(d, "radNotivoPos3") &&
                checked(d, "chkNotivoTop") &&
                textOf(d, "txtNotivoStr") == QString::fromUtf8("再生中です");
       }},
      {"intervals", D::Advanced,
       [](QWidget& d) {
         typeNumber(d, "speSpeed", "25");
         typeNumber(d, "speSpeed2", "3");
         typeNumber(d, "speSpeed3", "99");
       },
       S::Block, 56, "", "", "250399",
       [](QWidget& d) {
         return number(d, "speSpeed") == 25 && number(d, "speSpeed2") == 3 &&
                number(d, "speSpeed3") == 99;
       }},
      {"condition interval", D::Advanced,
       [](QWidget& d) { typeNumber(d, "speIfInterval", "150"); }, S::Block, 423, "", "", "150",
       [](QWidget& d) { return number(d, "speIfInterval") == 150; }},
      {"tenths", D::Advanced, tick("CheckBox1"), S::Block, 10, "", "", "1",
       isTicked("CheckBox1")},
      {"random interval", D::Advanced,
       [](QWidget& d) {
         click(d, "CheckBox2");
         typeNumber(d, "SpinEdit1", "5");
         typeNumber(d, "SpinEdit2", "5");
       },
       S::Block, 11, "", "", "100050005",
       [](QWidget& d) {
         return checked(d, "CheckBox2") && number(d, "SpinEdit1") == 5 &&
                number(d, "SpinEdit2") == 5;
       }},
      {"random point", D::Advanced,
       [](QWidget& d) {
         click(d, "CheckBox3");
         typeNumber(d, "SpinEdit4", "12");
         typeNumber(d, "SpinEdit5", "3");
         typeNumber(d, "SpinEdit6", "9999");
       },
       S::Block, 20, "", "", "10000001200039999",
       [](QWidget& d) { return checked(d, "CheckBox3") && number(d, "SpinEdit6") == 9999; }},
      {"speed rate at its left end", D::Advanced,
       [](QWidget& d) { keys(d, "TrackBar1", {Qt::Key_Home}); }, S::Block, 3, "", "", "050",
       [](QWidget& d) {
         return find<QSlider>(d, "TrackBar1")->value() == 0 &&
                find<QLabel>(d, "lblSpeed")->text() == QStringLiteral("50%");
       }},
      {"start-up file", D::Options,
       [](QWidget& d) {
         click(d, "chkReadFile");
         typeText(d, "txtReadFile", "/m/start.stv");
       },
       S::Registry, 0, "Form", "ReadFileName", "/m/start.stv",
       [](QWidget& d) {
         return checked(d, "chkReadFile") && textOf(d, "txtReadFile") == "/m/start.stv";
       }},
      {"start-up file flag", D::Options, tick("chkReadFile"), S::Registry, 0, "Form", "ReadFile",
       "1", isTicked("chkReadFile")},
      {"marker double-click", D::Options, tick("chkAutoPush"), S::Registry, 0, "Form",
       "AutoPush", "1", isTicked("chkAutoPush")},
      {"beep", D::Options, tick("chkWav"), S::Registry, 0, "Form", "Wav", "1",
       isTicked("chkWav")},
      {"backup", D::Options, tick("chkBackup"), S::Registry, 0, "Form", "Backup", "1",
       isTicked("chkBackup")},
      {"single instance", D::Options, tick("chkSingle"), S::Registry, 0, "Form", "Single", "1",
       isTicked("chkSingle")},
      {"recent files (File menu)", D::Options, [](QWidget& d) { typeNumber(d, "speHisNum", "8"); },
       S::Registry, 0, "Form", "His1", "8", [](QWidget& d) { return number(d, "speHisNum") == 8; }},
      {"recent files (tray menu)", D::Options, [](QWidget& d) { typeNumber(d, "speHisNum", "0"); },
       S::Registry, 0, "Form", "His2", "0", [](QWidget& d) { return number(d, "speHisNum") == 0; }},
      {"tray launcher", D::Options, tick("chkTrayLaunch"), S::Registry, 0, "TrayLunch", "OnOff",
       "1", isTicked("chkTrayLaunch")},
      {"save before play", D::Options, tick("chkAutoSave"), S::Registry, 0, "Form", "AutoSave",
       "1", isTicked("chkAutoSave")},
      {"start in the tray always", D::Options, tick("chkTuneTray"), S::Registry, 0, "Form",
       "TuneTray", "1", isTicked("chkTuneTray")},
      {"left-handed", D::Options, tick("chkLefthand"), S::Registry, 0, "Form", "Lefthand", "1",
       isTicked("chkLefthand")},
      {"image folder", D::Options, [](QWidget& d) { typeText(d, "txtAppData", "/d/img"); },
       S::Ini, 0, "Form", "DirData", "/d/img/",
       [](QWidget& d) { return textOf(d, "txtAppData") == "/d/img/"; }},
      {"macro folder", D::Options, [](QWidget& d) { typeText(d, "txtDirStv", "/s/macros/"); },
       S::Ini, 0, "Quillon", "DirStv", "/s/macros/",
       [](QWidget& d) { return textOf(d, "txtDirStv") == "/s/macros/"; }},
      {"result file name", D::Options,
       [](QWidget& d) { typeText(d, "txtFNameQuillon", "times.csv"); }, S::Ini, 0, "Quillon",
       "FNameQuillon", "times.csv",
       [](QWidget& d) { return textOf(d, "txtFNameQuillon") == "times.csv"; }},
      {"result folder", D::Options, [](QWidget& d) { typeText(d, "txtDirQuillon", "/r"); },
       S::Ini, 0, "Quillon", "DirQuillon", "/r/",
       [](QWidget& d) { return textOf(d, "txtDirQuillon") == "/r/"; }},
      {"time-out pictures", D::Options,
       [](QWidget& d) { typeText(d, "txtDirLogPicture", "/d/shots"); }, S::Ini, 0, "Quillon",
       "DirLogPicture", "/d/shots/",
       [](QWidget& d) { return textOf(d, "txtDirLogPicture") == "/d/shots/"; }},
      {"time-out value", D::Options, tick("radTimeoutVal"), S::Ini, 0, "Quillon", "TimeoutVal",
       "1", isTicked("radTimeoutVal")},
  };
}

TEST(OptionDialogs, EveryOptionIsStoredAndShownAgain) {
  for (const OptionCase& c : optionCases()) {
    SCOPED_TRACE(c.name);
    OptionsRig rig;
    auto open = [&]() -> std::unique_ptr<QDialog> {
      if (c.dialog == Dialog::Options) return rig.options();
      return rig.advanced();
    };
    {
      std::unique_ptr<QDialog> dialog = open();
      c.change(*dialog);
      click(*dialog, "btnOK");
      EXPECT_FALSE(dialog->isVisible()) << "OK closes the dialog";
    }
    EXPECT_TRUE(rig.warnings.empty());
    EXPECT_EQ(rig.window->document().modified, c.store == Store::Block);
    if (c.store == Store::Block) {
      const std::string block = rig.savedBlock();
      EXPECT_EQ(block.size(), model::kSettingsBlockSize);
      EXPECT_EQ(block.substr(c.position - 1, c.expected.size()), c.expected);
      ASSERT_TRUE(rig.window->loadAtStartup("/m/a.stv"));
    } else {
      EXPECT_TRUE(rig.files.content.count(kIni) == 0) << "the dialog writes no store";
      rig.closeWindow();
      const auto stored = c.store == Store::Registry ? rig.registryValue(c.section, c.key)
                                                     : rig.iniValue(c.section, c.key);
      EXPECT_EQ(stored, c.expected);
      rig.readStoresAgain();
    }
    std::unique_ptr<QDialog> again = open();
    EXPECT_TRUE(c.shown(*again)) << "shown again";
  }
}

TEST(OptionDialogs, CancelAndEscapeChangeNothing) {
  OptionsRig rig;
  const model::MacroSettings before = rig.window->document().settings;
  {
    auto dialog = rig.options();
    click(*dialog, "chkWav");
    typeNumber(*dialog, "speKeyKankaku", "9");
    click(*dialog, "btnCancel");
  }
  {
    auto dialog = rig.advanced();
    typeNumber(*dialog, "speSpeed", "44");
    QTest::keyClick(find(*dialog, "speSpeed"), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
  }
  EXPECT_EQ(rig.window->document().settings, before);
  EXPECT_FALSE(rig.window->document().modified);
  EXPECT_FALSE(rig.host->settings().user.form.wav);
}

TEST(OptionDialogs, EnterInAFieldIsOk) {
  OptionsRig rig;
  auto dialog = rig.options();
  typeNumber(*dialog, "speOsu", "4");
  QTest::keyClick(find(*dialog, "speOsu"), Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(rig.window->document().settings.keyPressLength, 4);
}

TEST(OptionDialogs, RefusedHotKeyIsResetInItsFieldAndTheDialogStaysOpen) {
  OptionsRig rig;
  auto dialog = rig.options();
  keys(*dialog, "HotKey1", {Qt::CTRL | Qt::Key_S});
  keys(*dialog, "HotKey2", {Qt::CTRL | Qt::Key_A});
  click(*dialog, "chkWav");
  click(*dialog, "btnOK");
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(rig.warnings.size(), 1u);
  EXPECT_EQ(rig.warnings[0].substr(0, 8), sj("一時停止"));
  EXPECT_EQ(hotKey(*dialog, "HotKey2"), "Ctrl+P");
  EXPECT_EQ(hotKey(*dialog, "HotKey1"), "Ctrl+S");
  EXPECT_FALSE(rig.host->settings().user.form.wav) << "nothing applied";
  click(*dialog, "btnOK");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(model::shortcutToText(rig.window->document().settings.pauseHotKey), "Ctrl+P");
  EXPECT_TRUE(rig.host->settings().user.form.wav);
}

TEST(OptionDialogs, AnUnusableMacroFolderKeepsTheDialogOpenWithTheRestApplied) {
  OptionsRig rig;
  auto dialog = rig.options();
  typeText(*dialog, "txtDirStv", "/bad/place");
  typeText(*dialog, "txtDirQuillon", "/r/q");
  click(*dialog, "chkBackup");
  click(*dialog, "btnOK");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(rig.warnings,
            std::vector<std::string>{sj("「stvファイルのデフォルト保存場所」が作成できません。")});
  EXPECT_EQ(textOf(*dialog, "txtDirStv"), "/h/quillon/") << "the old value comes back";
  EXPECT_EQ(rig.host->settings().machine.dirStv, "/h/quillon/");
  EXPECT_EQ(rig.host->settings().machine.dirQuillon, "/r/q/");
  EXPECT_TRUE(rig.host->settings().user.form.backup);
  click(*dialog, "btnOK");
  EXPECT_FALSE(dialog->isVisible());
}

TEST(OptionDialogs, EnablingFollowsTheTicksAndTwoOptionsTellTheyWaitForARestart) {
  OptionsRig rig;
  auto dialog = rig.options();
  QWidget& d = *dialog;
  for (const char* name : {"txtNotivoStr", "radNotivoPos0", "chkNotivoTop", "SpinEdit1",
                           "SpinEdit3", "rbnEnd", "txtReadFile", "btnOpen", "btnLaunchList"}) {
    EXPECT_FALSE(find(d, name)->isEnabled()) << name;
  }
  click(d, "chkNotivoOnOff");
  click(d, "chkAutoStart");
  EXPECT_TRUE(find(d, "txtNotivoStr")->isEnabled());
  EXPECT_TRUE(find(d, "radNotivoPos4")->isEnabled());
  EXPECT_TRUE(find(d, "SpinEdit2")->isEnabled());
  EXPECT_FALSE(find(d, "SpinEdit4")->isEnabled()) << "the stop timer is still off";
  click(d, "chkReadFile");
  click(d, "chkTrayLaunch");
  EXPECT_TRUE(find(d, "txtReadFile")->isEnabled());
  EXPECT_TRUE(find(d, "btnOpen")->isEnabled());
  EXPECT_FALSE(find(d, "btnLaunchList")->isEnabled()) << "the rig gives no launcher editor";

  click(d, "chkSingle");
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.informations.size() == 2; }));
  EXPECT_EQ(rig.informations[0],
            sj("この設定のON/OFFを切り替えるにはQuillon Tessalyを再起動する必要があります。"));
  EXPECT_EQ(rig.informations[1],
            sj("この設定を有効にするには、いったんQuillon Tessalyを終了させて下さい。"));
}

// The Options command of the window, then Play: the macro runs with the
// speed rate, key interval, click length and left-handed setting of the
// dialogs, and the run log writes where the dialog says.
TEST(OptionDialogs, APlayedMacroFollowsWhatTheDialogsSet) {
  using namespace std::chrono_literals;
  using Kind = platform::sim::SimInput::Kind;
  OptionsRig rig;
  platform::sim::VirtualClock clock;
  platform::sim::SimInput input;
  platform::sim::SimWindows windows;
  platform::sim::SimScreen screen;
  platform::sim::SimRegistry stepRegistry;
  player::LogSettings log;
  log.logFolder = "/d/Log/";
  log.resultFolder = "/d/";
  WindowPlayer parts(*rig.window, {rig.files, rig.system, rig.clipboard, clock, input, windows,
                                   screen, log, stepRegistry});
  model::StepColumns clickStep;
  clickStep.kindTag = sj("左ｸﾘｯｸ");
  clickStep.x = 50;
  clickStep.y = 60;
  clickStep.delay = 2;
  clickStep.parameter = "ab";
  rig.window->document().begin = {model::buildLine(clickStep, ListKind::Begin)};
  rig.window->document().settings.noMinimise = true;
  rig.window->showDocument();

  MainWindowHooks hooks;
  hooks.options = [&] {
    runOptionsDialog(*rig.window, rig.host->settings(), rig.services(&parts.parts()));
  };
  rig.window->setHooks(hooks);
  bool playWhileOpen = true;
  bool advancedShown = false;
  QTimer::singleShot(0, [&] {
    auto* options = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), QString::fromUtf8("ｵﾌﾟｼｮﾝ設定"));
    playWhileOpen = rig.window->action("btnStart")->isEnabled();
    typeNumber(*options, "speKeyKankaku", "7");
    keys(*options, "TrackBar1", {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    click(*options, "chkLefthand");
    typeText(*options, "txtDirQuillon", "/results");
    QTimer::singleShot(0, [&, options] {
      QWidget* advanced = QApplication::activeModalWidget();
      advancedShown = advanced && advanced->windowTitle() == QString::fromUtf8("高度な設定");
      if (advanced) {
        // 200 %: position 150, fifteen pages of 10 from the left end.
        keys(*advanced, "TrackBar1", {Qt::Key_Home});
        for (int i = 0; i < 15; ++i) keys(*advanced, "TrackBar1", {Qt::Key_PageUp});
        click(*advanced, "btnOK");
      }
      click(*options, "btnOK");
    });
    click(*options, "btnHiOption");
  });
  rig.window->action("btnOption")->trigger();
  EXPECT_FALSE(playWhileOpen);
  EXPECT_TRUE(advancedShown);
  ASSERT_EQ(rig.window->document().settings.speedRate, 200);
  ASSERT_TRUE(rig.window->action("btnStart")->isEnabled()) << "Play is back once it closed";
  EXPECT_EQ(parts.parts().log().settings().resultFolder, "/results/");
  EXPECT_EQ(parts.parts().log().settings().logFolder, "/d/Log/") << "the day's log stays";

  std::vector<std::pair<platform::sim::SimInput::Event, platform::Milliseconds>> events;
  input.onEvent = [&](const platform::sim::SimInput::Event& e) {
    events.emplace_back(e, clock.monotonicNow());
  };
  const platform::Milliseconds started = clock.monotonicNow();
  rig.window->action("btnStart")->trigger();
  ASSERT_TRUE(clock.runUntil([&] { return !parts.player().playing(); }, 1h));

  auto at = [&](Kind kind, int nth = 0) -> platform::Milliseconds {
    for (const auto& [e, t] : events) {
      if (e.kind == kind && nth-- == 0) return t;
    }
    ADD_FAILURE() << "event missing";
    return {};
  };
  EXPECT_EQ(at(Kind::Move) - started, 1000ms) << "2 s at 200 %";
  EXPECT_EQ(at(Kind::ButtonUp) - at(Kind::ButtonDown), 300ms) << "click length 3";
  const auto down = std::find_if(events.begin(), events.end(),
                                 [](const auto& e) { return e.first.kind == Kind::ButtonDown; });
  ASSERT_NE(down, events.end());
  EXPECT_EQ(down->first.button, platform::MouseButton::Right) << "left-handed";
  EXPECT_EQ(at(Kind::KeyDown, 1) - at(Kind::KeyDown, 0), 700ms) << "key interval 7";
}

}  // namespace
}  // namespace quillon::ui::testing
