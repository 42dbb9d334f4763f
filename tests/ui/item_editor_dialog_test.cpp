// The item editor through its real widgets, opened from the main window.
#include "ui/item_editor_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/condition_texts.h"
#include "platform/sim/sim_registry.h"
#include "shell/registry_settings.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

template <typename T>
T* control(TfrmEdit& editor, const char* name) {
  T* found = editor.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Chooses an entry of a drop-down list with the keyboard, as a user would.
void choose(QComboBox* combo, const std::string& cp932Text) {
  const int index = combo->findText(QString::fromStdString(cp932::toUtf8(cp932Text)));
  ASSERT_GE(index, 0) << cp932::toUtf8(cp932Text);
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_EQ(combo->currentIndex(), index);
}

void retype(QWidget* box, const char* text) {
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, QString::fromUtf8(text));
}

class ItemEditorWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    }
    MainWindowHooks hooks;
    hooks.editStep = [this](const StepEditRequest& request) {
      TfrmEdit editor(request, &registry, window.get());
      editor.setTell([this](const std::string& message) { told.push_back(message); });
      QTimer::singleShot(0, &editor, [this, &editor] {
        if (QTest::qWaitForWindowActive(&editor) && drive) drive(editor);
        // A failed expectation must not leave the modal editor open.
        if (editor.isVisible()) editor.reject();
      });
      return editor.run();
    };
    window->setHooks(hooks);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  void doubleClick(ListKind kind, int row) {
    show(kind);
    StepListView* view = window->listView(kind);
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    // A double click is a press, a release and a second press that arrives as
    // the double click.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  }

  std::vector<std::string> saved(const std::string& path) {
    EXPECT_TRUE(window->save());
    const model::LoadResult read = model::readMacro(files.content[path], {});
    EXPECT_FALSE(read.failed);
    return read.document.begin;
  }

  platform::sim::SimRegistry registry;
  std::function<void(TfrmEdit&)> drive;
  std::vector<std::string> told;
};

TEST_F(ItemEditorWindow, DoubleClickEditAndSaveWritesTheLine) {
  load(steps({1, 2, 3}));
  bool driven = false;
  drive = [&](TfrmEdit& editor) {
    driven = true;
    EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("項目の編集 - 最初の処理の2行目"));
    auto* delay = control<QSpinBox>(editor, "speTime");
    retype(delay, "12");
    QTest::keyClicks(delay, "abc");  // not a number: refused
    EXPECT_EQ(delay->value(), 12);
    retype(delay, "-5");
    EXPECT_GE(delay->value(), 0);
    retype(delay, "12");

    choose(control<QComboBox>(editor, "cmbClick"), sj("文字列"));
    auto* memo = control<QPlainTextEdit>(editor, "txtKey");
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClicks(memo, "Hello");
    QTest::keyClick(memo, Qt::Key_Return);  // no line break, and not OK either
    EXPECT_TRUE(editor.isVisible());

    QTest::mouseClick(control<QCheckBox>(editor, "chkTitle"), Qt::LeftButton);
    choose(control<QComboBox>(editor, "cmbJyoken"), model::conditionDescription('7'));
    EXPECT_TRUE(control<QPushButton>(editor, "btnMini")->isEnabled()) << "a file picker";
    EXPECT_FALSE(control<QSpinBox>(editor, "speSaidai")->isEnabled());
    QTest::keyClicks(control<QLineEdit>(editor, "txtTitle"), "/tmp/flag.txt");
    QTest::mouseClick(control<QPushButton>(editor, "btnOK"), Qt::LeftButton);
  };
  doubleClick(ListKind::Begin, 1);
  ASSERT_TRUE(driven);

  model::StepColumns expected;
  expected.delay = 12;
  expected.kindTag = sj("文字列");
  expected.parameter = "Hello";
  expected.conditionFlag = 1;
  expected.conditionCode = '7';
  expected.conditionParameter = "/tmp/flag.txt";
  const std::string line = model::buildLine(expected, ListKind::Begin);
  EXPECT_EQ(window->document().begin[1], line);
  EXPECT_TRUE(window->document().modified);
  EXPECT_TRUE(window->undoAvailable());
  EXPECT_EQ(selected(ListKind::Begin), std::vector<int>{1});
  EXPECT_EQ(saved("/m/a.stv"), (std::vector<std::string>{step(1), line, step(3)}));
  EXPECT_TRUE(told.empty());
}

TEST_F(ItemEditorWindow, WalkingWithNextChangesNothingUntilOk) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    load(steps({1, 2, 3}));
    told.clear();
    drive = [&](TfrmEdit& editor) {
      auto* delay = control<QSpinBox>(editor, "speTime");
      for (int i = 0; i < 3; ++i) {
        retype(delay, std::to_string(20 + i).c_str());
        QTest::mouseClick(control<QPushButton>(editor, "btnNext"), Qt::LeftButton);
        EXPECT_EQ(selected(ListKind::Begin), std::vector<int>{std::min(i + 1, 2)})
            << "the main list follows";
      }
      EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("項目の編集 - 最初の処理の3行目"));
      if (ok) {
        QTest::mouseClick(control<QPushButton>(editor, "btnOK"), Qt::LeftButton);
      } else {
        QTest::keyClick(&editor, Qt::Key_Escape);
      }
    };
    select(ListKind::Begin, {0});
    if (ok) {
      window->action("btnEdit")->trigger();
    } else {
      // Enter on the list opens the editor as well.
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      window->listView(ListKind::Begin)->setFocus();
      QTest::keyClick(window->listView(ListKind::Begin), Qt::Key_Return);
    }
    EXPECT_EQ(told, std::vector<std::string>{sj("この項目が『最初の処理』のおわりです。")});
    EXPECT_EQ(delays(ListKind::Begin),
              ok ? (std::vector<int>{20, 21, 22}) : (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(window->document().modified, ok);
    EXPECT_EQ(window->undoAvailable(), ok);
    if (!ok) {
      EXPECT_EQ(window->document().begin, steps({1, 2, 3}));
    }
  }
}

TEST_F(ItemEditorWindow, KeyButtonsMemoAndResponseTime) {
  load({step(0, "左ｸﾘｯｸ")});
  registry.setString("Software\\Quillon Tessaly\\frmEdit", "Left", "5000");
  registry.setString("Software\\Quillon Tessaly\\frmEdit", "Top", "-300");
  drive = [&](TfrmEdit& editor) {
    const QRect area = editor.screen()->availableGeometry();
    EXPECT_LE(editor.x() + editor.width(), area.right() + 1) << "moved into the work area";
    EXPECT_GE(editor.y(), area.top());

    auto* memo = control<QPlainTextEdit>(editor, "txtKey");
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Left);
    QTest::mouseClick(control<QPushButton>(editor, "btnF1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(editor, "btnShiftPlus"), Qt::LeftButton);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a{F1}+b"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << "emptied after the paste";
    QTest::keyClicks(memo, QString(250, QLatin1Char('x')));
    EXPECT_EQ(memo->toPlainText().size(), 200);

    // The key buttons belong to the key kinds.
    choose(control<QComboBox>(editor, "cmbClick"), sj("起　動"));
    EXPECT_FALSE(control<QWidget>(editor, "pnlKeys")->isEnabled());
    EXPECT_FALSE(control<QSpinBox>(editor, "speKokiX")->isEnabled());
    choose(control<QComboBox>(editor, "cmbClick"), sj("左ｸﾘｯｸ"));
    EXPECT_TRUE(control<QWidget>(editor, "pnlKeys")->isEnabled());
    retype(memo, "{ENTER}");

    // Measuring needs a waiting condition and no delay.
    auto* measure = control<QCheckBox>(editor, "chkTPoint");
    EXPECT_FALSE(measure->isEnabled());
    QTest::mouseClick(control<QCheckBox>(editor, "chkTitle"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(editor, "txtTitle"), "Editor");
    EXPECT_TRUE(measure->isEnabled());
    retype(control<QSpinBox>(editor, "speTime"), "3");
    QTest::mouseClick(measure, Qt::LeftButton);
    EXPECT_FALSE(measure->isChecked());
    EXPECT_EQ(told, std::vector<std::string>{
                        sj("ﾚｽﾎﾟﾝｽﾀｲﾑ計測時は「実行までの間隔」を\"0\"に設定してください。")});
    retype(control<QSpinBox>(editor, "speTime"), "0");
    QTest::mouseClick(measure, Qt::LeftButton);
    EXPECT_TRUE(measure->isChecked());
    QTest::keyClicks(control<QLineEdit>(editor, "txtTPoint"), "login");

    // Enter in the time-out box is OK.
    auto* timeout = control<QSpinBox>(editor, "speSaidai");
    timeout->setFocus();
    retype(timeout, "15");
    QTest::keyClick(timeout, Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
  };
  doubleClick(ListKind::Begin, 0);

  model::StepColumns expected;
  expected.kindTag = sj("左ｸﾘｯｸ");
  expected.parameter = "{ENTER}";
  expected.conditionFlag = 1;
  expected.conditionCode = '0';
  expected.conditionParameter = "Editor";
  expected.timeout = 15;
  expected.responseTime = 1;
  expected.measuringPoint = "login";
  EXPECT_EQ(window->document().begin[0], model::buildLine(expected, ListKind::Begin));
  const shell::UserSettings::ItemEditor place = shell::readItemEditorPlace(registry);
  ASSERT_TRUE(place.left && place.top) << "written when it closes";
  EXPECT_LT(*place.left, 5000);
  EXPECT_GE(*place.top, 0);
}

// Not a check: writes the editor's picture when QUILLON_SCREENSHOTS is set.
TEST_F(ItemEditorWindow, Screenshot) {
  const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOTS not set";
  std::ifstream in(std::filesystem::path(QUILLON_TEST_DATA) / "macros" / "every_kind.stv",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  files.content["/m/every_kind.stv"] = bytes.str();
  ASSERT_TRUE(window->loadAtStartup("/m/every_kind.stv"));
  const int measured = static_cast<int>(window->document().begin.size()) - 3;
  const QString name = qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")
                           ? QStringLiteral("item-editor-2x.png")
                           : QStringLiteral("item-editor.png");
  drive = [&](TfrmEdit& editor) {
    QTest::qWait(300);
    EXPECT_TRUE(editor.grab().save(folder + QLatin1Char('/') + name));
  };
  select(ListKind::Begin, {measured});
  window->action("btnEdit")->trigger();
}

}  // namespace
}  // namespace quillon::ui::testing
