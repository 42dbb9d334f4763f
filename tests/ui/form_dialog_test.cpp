// The parameter and condition dialogs through their real widgets, opened
// from the item editor's buttons; one launch step composed there is played.
#include "ui/forms/form_dialog.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "model/kind_table.h"
#include "ops/text_cipher.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_processes.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_timers.h"
#include "platform/sim/sim_registry.h"
#include "platform/x11/x11_desktop.h"
#include "player/player.h"
#include "ui/item_editor_dialog.h"
#include "ui/window_player.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

namespace fs = std::filesystem;

template <typename T>
T* child(QWidget& parent, const char* name) {
  T* found = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

void type(QWidget* box, const char* utf8) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, QString::fromUtf8(utf8));
}

// Check boxes and option buttons take clicks on their box and caption only,
// which may not reach the middle of a wide one.
void click(QWidget* w) {
  const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, box ? QPoint(6, w->height() / 2) : w->rect().center());
}

std::string stepOf(const char* tag, const std::string& parameter, char condition = 0,
                   const std::string& conditionParameter = {}) {
  model::StepColumns step;
  step.kindTag = sj(tag);
  step.parameter = parameter;
  if (condition) {
    step.conditionFlag = 1;
    step.conditionCode = condition;
    step.conditionParameter = conditionParameter;
  }
  return model::buildLine(step, ListKind::Begin);
}

class FormDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    }
  }

  TfrmEdit::FormServices services() {
    TfrmEdit::FormServices s;
    s.cipherKey = [] { return std::string(ops::kDefaultCipherKey); };
    s.changeUserHidden = [this](const std::string& name) { return hiddenIn == name; };
    s.voices = [] { return std::vector<std::string>{"ja", "en"}; };
    s.hooks.chooseFile = [this](const std::string& filter, const std::string& title) {
      filters.push_back(filter);
      titles.push_back(title);
      return chosen;
    };
    s.hooks.chooseFolder = [this](const std::string&) { return chosen; };
    return s;
  }

  // Opens the item editor on `line`, presses `button` and drives the dialog
  // named `dialogName` once it is up; the editor stays open for checks.
  void open(TfrmEdit& editor, const char* button, const char* dialogName,
            const std::function<void(QDialog&)>& drive) {
    editor.setTell([this](const std::string& message) { told.push_back(message); });
    editor.setFormServices(services());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    bool driven = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->objectName() != QLatin1String(dialogName)) return;
      poll.stop();
      driven = true;
      if (!QTest::qWaitForWindowExposed(dialog)) ADD_FAILURE() << "not shown";
      drive(*dialog);
      // A failed expectation must not leave the modal dialog open.
      if (dialog->isVisible()) dialog->reject();
    });
    poll.start();
    auto* b = editor.findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << button;
    click(b);
    poll.stop();
    EXPECT_TRUE(driven) << dialogName;
  }

  std::string parameterAfter(const char* tag, const std::string& stored, const char* dialogName,
                             const std::function<void(QDialog&)>& drive) {
    TfrmEdit editor({ListKind::Begin, {stepOf(tag, stored)}, 0, {}, {}}, nullptr);
    open(editor, "btnIntelli", dialogName, drive);
    return editor.model().fields().parameter;
  }

  std::optional<std::string> chosen;
  std::string hiddenIn;
  std::vector<std::string> filters, titles, told;
};

TEST_F(FormDialogs, PlainFieldsAndDestinationsReachTheEditorsField) {
  // The file-count dialog: OK follows the required inputs; a destination
  // with a comma is refused with the dialog left open; a bare word becomes
  // a variable.
  const std::string written =
      parameterAfter("ﾌｧｲﾙ数", "", "TfrmFilesCount", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ﾌｧｲﾙ数ｵﾌﾟｼｮﾝ"));
        auto* ok = child<QPushButton>(d, "btnOK");
        EXPECT_FALSE(ok->isEnabled());
        type(child<QLineEdit>(d, "txtFolder"), "/tmp/a,b");
        EXPECT_FALSE(ok->isEnabled());
        type(child<QLineEdit>(d, "txtTarget"), "x,y");
        ASSERT_TRUE(ok->isEnabled());
        click(ok);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(told, std::vector<std::string>{sj("格納先にｶﾝﾏを指定することはできません。\r\n")});
        type(child<QLineEdit>(d, "txtTarget"), "total");
        click(child<QCheckBox>(d, "chkSub"));
        click(ok);
        EXPECT_FALSE(d.isVisible());
      });
  EXPECT_EQ(written, "/tmp/a!COMMA!b,True,$total$");

  // Cancel leaves the field as it was.
  EXPECT_EQ(parameterAfter("乱　数", "1,6,ﾍﾟｰｽﾄ", "TfrmRansu",
                           [&](QDialog& d) {
                             type(child<QSpinBox>(d, "spnLow"), "3");
                             click(child<QPushButton>(d, "btnCancel"));
                           }),
            "1,6,ﾍﾟｰｽﾄ");

  // The random-number dialog refuses equal bounds and shows what was stored.
  told.clear();
  EXPECT_EQ(cp932::toUtf8(parameterAfter("乱　数", sj("1,6,ﾍﾟｰｽﾄ"), "TfrmRansu",
                                         [&](QDialog& d) {
                                           EXPECT_TRUE(child<QRadioButton>(d, "optUse1")->isChecked());
                                           type(child<QSpinBox>(d, "spnLow"), "6");
                                           click(child<QPushButton>(d, "btnOK"));
                                           EXPECT_EQ(told.size(), 1u);
                                           EXPECT_TRUE(d.isVisible());
                                           type(child<QSpinBox>(d, "spnLow"), "-2");
                                           click(child<QRadioButton>(d, "optUse2"));
                                           click(child<QPushButton>(d, "btnOK"));
                                         })),
            "-2,6,ｾﾝﾄﾞｷｰ");
}

TEST_F(FormDialogs, ChoicesAndFileChoosersFillTheirInputs) {
  // The open dialog: a file chooser, a state choice, escaped commas.
  chosen = "/home/user/報告,1.txt";
  EXPECT_EQ(cp932::toUtf8(parameterAfter("開　く", "", "TfrmHiraku",
                                         [&](QDialog& d) {
                                           click(child<QPushButton>(d, "btnPathFile"));
                                           auto* state = child<QComboBox>(d, "cmbState");
                                           state->setFocus();
                                           QTest::keyClick(state, Qt::Key_Down);
                                           QTest::keyClick(state, Qt::Key_Down);
                                           click(child<QPushButton>(d, "btnOK"));
                                         })),
            "/home/user/報告!COMMA!1.txt,,x");
  EXPECT_EQ(filters.back(), "すべてのﾌｧｲﾙ(*.*)|*.*");

  // The file dialog's panel follows the kind; reopening shows the comma.
  chosen = "/tmp/from,here";
  EXPECT_EQ(parameterAfter("Ｆｺﾋﾟｰ", "", "TfrmFileIO",
                           [&](QDialog& d) {
                             click(child<QPushButton>(d, "btnSource"));
                             type(child<QLineEdit>(d, "txtTarget"), "/tmp/to");
                             click(child<QPushButton>(d, "btnOK"));
                           }),
            "/tmp/from!COMMA!here,/tmp/to");
  parameterAfter("Ｆｺﾋﾟｰ", "/tmp/from!COMMA!here,/tmp/to", "TfrmFileIO", [&](QDialog& d) {
    EXPECT_EQ(child<QLineEdit>(d, "txtSource")->text(), QStringLiteral("/tmp/from,here"));
  });

  // The ini dialog's chooser title and filter; the destination hides when writing.
  chosen = "/etc/app.ini";
  EXPECT_EQ(parameterAfter("Ini   ", "", "TfrmIni",
                           [&](QDialog& d) {
                             click(child<QPushButton>(d, "btnFile"));
                             click(child<QRadioButton>(d, "optMode1"));
                             EXPECT_FALSE(child<QLineEdit>(d, "txtTarget")->isVisible());
                             EXPECT_EQ(child<QLabel>(d, "lblDefault")->text(),
                                       QString::fromUtf8("値："));
                             type(child<QLineEdit>(d, "txtSection"), "S");
                             type(child<QLineEdit>(d, "txtKey"), "K");
                             type(child<QLineEdit>(d, "txtDefault"), "V");
                             click(child<QPushButton>(d, "btnOK"));
                           }),
            "write,/etc/app.ini,S,K,V");
  EXPECT_EQ(titles.back(), "読み込むiniﾌｧｲﾙを指定してください");
  EXPECT_EQ(filters.back(), "iniﾌｧｲﾙ (*.ini)|*.INI|すべてのﾌｧｲﾙ (*.*)|*.*");
}

TEST_F(FormDialogs, CustomInputs) {
  // The speech dialog: a stored file choice and engine are shown again; OK
  // needs an engine.
  EXPECT_EQ(parameterAfter("ｽﾋﾟｰﾁ ", "file:/tmp/a.txt;en", "TfrmSpeech",
                           [&](QDialog& d) {
                             EXPECT_TRUE(child<QRadioButton>(d, "optSource1")->isChecked());
                             EXPECT_FALSE(child<QPlainTextEdit>(d, "txtText")->isEnabled());
                             auto* engines = child<QListWidget>(d, "lstEngine");
                             ASSERT_NE(engines->currentItem(), nullptr);
                             EXPECT_EQ(engines->currentItem()->text(), QStringLiteral("en"));
                             click(child<QRadioButton>(d, "optSource0"));
                             type(child<QPlainTextEdit>(d, "txtText"), "hello");
                             engines->setCurrentRow(0);
                             click(child<QPushButton>(d, "btnOK"));
                           }),
            "hello;ja");

  // The message box's colours come from the colour dialog only.
  told.clear();
  EXPECT_EQ(parameterAfter("MsgBox", "", "TfrmMsgBox",
                           [&](QDialog& d) {
                             auto* colour = child<QLineEdit>(d, "txtBoxColour");
                             colour->setFocus();
                             QTest::keyClicks(colour, "red");
                             EXPECT_EQ(colour->text(), QString());
                             EXPECT_EQ(told.size(), 3u);
                             type(child<QPlainTextEdit>(d, "txtMessage"), "hi");
                             click(child<QPushButton>(d, "btnOK"));
                           }),
            sj("hi,0,0,指定なし,指定なし,0,指定なし,指定なし,指定なし"));
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(),
            sj("直接入力はできません。入力欄右の\r\nｶﾗｰﾋﾟｯｶｰを使って指定してください。\r\n"));

  // The remote dialog's linked files: added by the chooser, removed again.
  chosen = "/m/b.stv";
  EXPECT_EQ(parameterAfter("ﾘﾓｰﾄ  ", "/m/a.stv,/m/x.stv;h;8090;10", "TfrmRemote",
                           [&](QDialog& d) {
                             auto* list = child<QListWidget>(d, "lstLinked");
                             ASSERT_EQ(list->count(), 1);
                             list->setCurrentRow(0);
                             click(child<QPushButton>(d, "btnDelete"));
                             click(child<QPushButton>(d, "btnAdd"));
                             click(child<QPushButton>(d, "btnOK"));
                           }),
            "/m/a.stv,/m/b.stv;h;8090;10");
}

TEST_F(FormDialogs, CredentialsAreEncryptedAndShownAgain) {
  chosen = "/usr/bin/xterm";
  const std::string written = parameterAfter("起　動", "", "TfrmKidou", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("起動の設定"));
    EXPECT_FALSE(child<QPushButton>(d, "btnOK")->isEnabled());
    click(child<QPushButton>(d, "btnApp"));
    EXPECT_FALSE(child<QLineEdit>(d, "txtUser")->isEnabled());
    click(child<QCheckBox>(d, "chkUser"));
    type(child<QLineEdit>(d, "txtUser"), "bob");
    type(child<QLineEdit>(d, "txtPassword"), "secret");
    click(child<QPushButton>(d, "btnOK"));
  });
  EXPECT_EQ(filters.back(), "実行ﾌｧｲﾙ (*.exe)|*.exe|すべてのﾌｧｲﾙ (*.*)|*.*");
  ASSERT_EQ(written.rfind("/usr/bin/xterm,r,,bob,", 0), 0u) << written;
  EXPECT_EQ(ops::decryptText(written.substr(22), ops::kDefaultCipherKey).text, "secret");

  parameterAfter("起　動", written, "TfrmKidou", [&](QDialog& d) {
    EXPECT_TRUE(child<QCheckBox>(d, "chkUser")->isChecked());
    EXPECT_EQ(child<QLineEdit>(d, "txtPassword")->text(), QStringLiteral("secret"));
  });

  // Hidden by Interface.ini for this dialog: the option is not there.
  hiddenIn = sj("ｱﾌﾟﾘｹｰｼｮﾝの起動");
  parameterAfter("起　動", written, "TfrmKidou", [&](QDialog& d) {
    EXPECT_FALSE(child<QCheckBox>(d, "chkUser")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(d, "txtPassword")->isVisible());
  });

  // A password that does not decrypt: shown empty, with a message.
  told.clear();
  hiddenIn.clear();
  parameterAfter("起　動", "/usr/bin/xterm,r,,bob,QUJD", "TfrmKidou", [&](QDialog& d) {
    QTest::qWait(50);
    EXPECT_EQ(child<QLineEdit>(d, "txtPassword")->text(), QString());
    EXPECT_EQ(told.size(), 1u);
  });
}

TEST_F(FormDialogs, ConditionDialogsWriteTheConditionParameter) {
  // The date-time condition opens with now; the ticked items are written.
  TfrmEdit editor({ListKind::Begin, {stepOf("文字列", "", 'B', "1999,1,1,n,1,1")}, 0, {}, {}},
                  nullptr);
  open(editor, "btnMini", "TfrmTime", [&](QDialog& d) {
    EXPECT_EQ(child<QSpinBox>(d, "spnYear")->value(), QDate::currentDate().year());
    EXPECT_FALSE(child<QSpinBox>(d, "spnYear")->isEnabled());
    click(child<QCheckBox>(d, "chkWeek"));
    click(child<QToolButton>(d, "tglWeek1"));
    click(child<QToolButton>(d, "tglWeek5"));
    click(child<QCheckBox>(d, "chkHour"));
    type(child<QSpinBox>(d, "spnHour"), "7");
    click(child<QPushButton>(d, "btnOK"));
  });
  EXPECT_EQ(cp932::toUtf8(editor.model().fields().conditionParameter), "n,n,n,月金,7,n");

  // The file-size condition presets the size from the chosen file.
  const fs::path file = fs::temp_directory_path() / ("quillon-size-" + std::to_string(getpid()));
  std::ofstream(file) << std::string(1234, 'x');
  chosen = file.string();
  TfrmEdit sized({ListKind::Begin, {stepOf("文字列", "", 'M')}, 0, {}, {}}, nullptr);
  open(sized, "btnMini", "TfrmFileSize", [&](QDialog& d) {
    EXPECT_FALSE(child<QPushButton>(d, "btnOK")->isEnabled());
    click(child<QPushButton>(d, "btnFile"));
    EXPECT_EQ(child<QSpinBox>(d, "spnSize")->value(), 1234);
    click(child<QPushButton>(d, "btnOK"));
  });
  EXPECT_EQ(sized.model().fields().conditionParameter, file.string() + ",1234");
  fs::remove(file);
}

// Every kind with a dialog here enables the button; a kind without one does not.
TEST_F(FormDialogs, TheButtonIsOnForEveryKindWithADialog) {
  for (const model::KindInfo& kind : model::allKinds()) {
    if (!forms::hasParameterForm(kind.dialog)) continue;
    model::StepColumns step;
    step.kindTag = kind.tag;
    TfrmEdit withKind({ListKind::Begin, {model::buildLine(step, ListKind::Begin)}, 0, {}, {}},
                      nullptr);
    EXPECT_TRUE(child<QToolButton>(withKind, "btnIntelli")->isEnabled())
        << cp932::toUtf8(kind.tag);
  }
  TfrmEdit wheel({ListKind::Begin, {stepOf("MWheel", "-120")}, 0, {}, {}}, nullptr);
  EXPECT_FALSE(child<QToolButton>(wheel, "btnIntelli")->isEnabled());
}

// The launch dialog's text, played: the step starts the chosen program in
// the chosen folder.
TEST_F(FormDialogs, TheComposedLaunchStepStartsTheProgramWhenPlayed) {
  const fs::path folder = fs::temp_directory_path() / ("quillon-forms-" + std::to_string(getpid()));
  fs::create_directories(folder / "Log");
  fs::create_directories(folder / "work");
  const fs::path script = folder / "mark.sh";
  std::ofstream(script) << "#!/bin/sh\npwd > " << (folder / "ran").string() << "\n";
  fs::permissions(script, fs::perms::owner_all);

  chosen = script.string();
  const std::string parameter = parameterAfter("起　動", "", "TfrmKidou", [&](QDialog& d) {
    click(child<QPushButton>(d, "btnApp"));
    chosen = (folder / "work").string();
    click(child<QPushButton>(d, "btnFolder"));
    click(child<QPushButton>(d, "btnOK"));
  });
  EXPECT_EQ(parameter, script.string() + ",r," + (folder / "work").string());

  model::MacroDocument macro;
  macro.begin = {stepOf("起　動", parameter)};
  macro.settings.noMinimise = true;
  macro.settings.stepInterval = 0;
  const std::string path = (folder / "launch.stv").string();
  std::ofstream(path, std::ios::binary) << model::writeMacro(macro);

  auto desktop = platform::X11Desktop::open();
  ASSERT_NE(desktop, nullptr);
  platform::PosixFiles files;
  platform::PosixSystem system;
  platform::QtClipboard clipboard;
  platform::QtTimers timers;
  platform::PosixProcesses processes;
  platform::sim::SimRegistry registry;
  MainWindow window({files, system, clipboard});
  player::LogSettings log;
  log.logFolder = (folder / "Log").string() + "/";
  log.resultFolder = folder.string() + "/";
  WindowPlayer parts(window, {files, system, clipboard, timers, desktop->input(),
                              desktop->windows(), desktop->screen(), log, registry, nullptr,
                              {}, &processes});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.loadAtStartup(path));
  window.action("btnStart")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !parts.player().playing(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / "ran"); }, 5000));
  std::string cwd;
  std::getline(std::ifstream(folder / "ran"), cwd);
  EXPECT_EQ(cwd, (folder / "work").string());
  fs::remove_all(folder);
}

// Not a check: writes every dialog's picture when QUILLON_SCREENSHOTS is set.
TEST_F(FormDialogs, Screenshot) {
  const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOTS not set";
  const bool twice = qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2");
  using D = model::ParameterDialog;
  struct Shot {
    D dialog;
    const char* kind;
    const char* stored;
  };
  const Shot shots[] = {
      {D::Launch, "", "/usr/bin/gedit,x,/home/user/文書,user1,"},
      {D::FileOperation, "Ｆｺﾋﾟｰ", "/home/user/文書,/media/backup,f"},
      {D::FileCount, "", "/home/user/文書,True,$件数$"},
      {D::Speech, "", "こんにちは、世界;ja"},
      {D::Wallpaper, "", "/usr/share/backgrounds/森.png,拡大して表示"},
      {D::Form, "", "login,文字入力,ユーザー名,山田"},
      {D::TextOperation, "", "整形,68,True,False,（「,。．,> ,API,"},
      {D::Standby, "", ""},
      {D::RandomNumber, "", "1,6,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"},
      {D::Remote, "", "/home/user/main.stv,/home/user/sub.stv;192.168.0.10;8090;10"},
      {D::Definition, "", "$名前$,山田 太郎"},
      {D::MessageBox, "", "処理を続けます。よろしいですか？,1,10,100,100,0,確認,指定なし,指定なし"},
      {D::SerialNumber, "", "1,4,1,u,$番号$"},
      {D::DateTime, "", "yyyy/mm/dd,30,$日付$"},
      {D::Jump, "", "2,3,+1"},
      {D::Open, "", "/home/user/文書/報告.txt,,r"},
      {D::Function, "", "Abs(-3)+IntToStr(4);$結果$"},
      {D::Excel, "", "read,/home/user/売上.xls,Sheet1,2,3,$値$"},
      {D::Uninstall, "", ""},
      {D::FileList, "", "/home/user/文書,True,$一覧$"},
      {D::Ini, "", "read,/home/user/設定.ini,全般,名前,なし,$名前$"},
      {D::Registry, "", "HKEY_CURRENT_USER,Software\\Quillon,Version,0,$版$"},
  };
  auto save = [&](forms::Form form, const forms::FormContext& context, const std::string& stored) {
    forms::FormDialog dialog(form, context, stored, {[](auto&, auto&) { return std::nullopt; },
                                                     [](auto&) { return std::nullopt; },
                                                     [](const std::string&) {}});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200);
    const QString name = QString::fromStdString(form.className) +
                         (twice ? QStringLiteral("-2x.png") : QStringLiteral(".png"));
    EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + name));
    dialog.reject();
  };
  forms::FormContext context;
  context.cipherKey = std::string(ops::kDefaultCipherKey);
  context.voices = forms::speechVoices();
  context.now = {2026, 12, 18, 9, 30, 0};
  context.fileExists = [](const std::string&) { return true; };
  for (const Shot& shot : shots) {
    context.kindTag = sj(shot.kind);
    save(*forms::parameterForm(shot.dialog, context), context, sj(shot.stored));
  }
  save(forms::conditionForm(forms::ConditionForm::FileSize, context), context,
       sj("/home/user/文書/報告.txt,1024"));
  save(forms::conditionForm(forms::ConditionForm::Time, context), context, "");
}

}  // namespace
}  // namespace quillon::ui::testing
