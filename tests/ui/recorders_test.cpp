// The auto recorder's control window on simulated hooks, and the manual
// recorder's child window, with the main window they insert into.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/sim/sim_input_hooks.h"
#include "platform/sim/sim_registry.h"
#include "ui/auto_recorder.h"
#include "ui/list_editing.h"
#include "ui/manual_recorder.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

using platform::HookEvent;
using platform::MouseButton;
using Type = HookEvent::Type;

class AutoRecorderTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    recorder = std::make_unique<TfrmRecStop>(
        *window, TfrmRecStop::Services{hooks, &registry, [this] { return now; },
                                       [this] { ++markerHidden; }});
    window->show();
  }
  void TearDown() override {
    recorder.reset();
    WindowTest::TearDown();
  }

  void push(Type type, int x, int y, MouseButton button = MouseButton::Left, int vk = 0) {
    now += 100;
    HookEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.virtualKey = vk;
    e.timeMs = now;
    hooks.push(e);
  }
  void click(int x, int y) {
    push(Type::ButtonDown, x, y);
    push(Type::ButtonUp, x, y);
  }
  void key(int vk) {
    push(Type::KeyDown, 0, 0, MouseButton::Left, vk);
    push(Type::KeyUp, 0, 0, MouseButton::Left, vk);
  }
  // The stop button's click as the hooks see it: on the control window.
  void clickOnControlWindow() {
    const QRect frame = recorder->frameGeometry();
    click(frame.x() + 10, frame.y() + 10);
  }

  platform::sim::SimInputHooks hooks;
  platform::sim::SimRegistry registry;
  std::int64_t now = 1'000'000;
  int markerHidden = 0;
  std::unique_ptr<TfrmRecStop> recorder;
};

TEST_F(AutoRecorderTest, RecordsIntoTheActiveListAfterTheLastSelectedLine) {
  load(steps({1, 2, 3}), steps({4, 5}));
  select(ListKind::Repeat, {0});
  recorder->open();
  EXPECT_EQ(markerHidden, 1);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(recorder->isVisible());
  EXPECT_TRUE(recorder->startButton()->isVisible());
  EXPECT_FALSE(recorder->hintTitle()->text().isEmpty());

  recorder->startRecording();
  EXPECT_TRUE(recorder->recording());
  EXPECT_EQ(recorder->size(), QSize(67, 39));
  EXPECT_TRUE(recorder->stopButton()->isVisible());
  EXPECT_FALSE(recorder->startButton()->isVisible());
  EXPECT_TRUE(hooks.running());

  click(100, 200);
  key('A');
  clickOnControlWindow();
  QCoreApplication::processEvents();
  recorder->stopRecording();
  EXPECT_FALSE(hooks.running());
  EXPECT_FALSE(recorder->isVisible());
  EXPECT_TRUE(window->isVisible());

  const std::vector<std::string>& list = window->document().list(ListKind::Repeat);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1], sj("0000,0100,0200,左ｸﾘｯｸ,"));
  EXPECT_EQ(list[2], sj("0000,0000,0000,ｷｰOnly,a"));
  EXPECT_EQ(selected(ListKind::Repeat), std::vector<int>{2});
  EXPECT_EQ(window->positionPanelText(), QStringLiteral("2,3"));
  // No undo copy, but the document is modified: closing asks before the
  // recording is lost.
  EXPECT_FALSE(window->undoAvailable());
  EXPECT_TRUE(window->document().modified);
  dialogs.saveAnswer = SaveAnswer::Cancel;
  EXPECT_FALSE(window->close());
  EXPECT_EQ(dialogs.saveQuestions, 1);
  // The settings are written when the recording stops.
  EXPECT_TRUE(registry.read(platform::RegistryHive::CurrentUser,
                            "Software\\Quillon Tessaly\\frmRStop", "Left"));
}

TEST_F(AutoRecorderTest, NothingSelectedGoesToTheTopAndZeroEventsInsertNothing) {
  load(steps({1, 2}));
  select(ListKind::Begin, {});
  recorder->open();
  recorder->startRecording();
  recorder->stopRecording();  // zero events
  EXPECT_EQ(delays(ListKind::Begin), (std::vector<int>{1, 2}));
  EXPECT_FALSE(window->document().modified);

  recorder->open();
  recorder->startRecording();
  push(Type::Wheel, 5, 6);
  recorder->stopRecording();
  const std::vector<std::string>& list = window->document().list(ListKind::Begin);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].starts_with("0000,0005,0006,MWheel,")) << list[0];
}

TEST_F(AutoRecorderTest, PauseInsertsTheLinesSoFarAndResumeGoesOn) {
  load(steps({1}));
  select(ListKind::Begin, {0});
  recorder->open();
  recorder->fixedButton()->setChecked(true);
  recorder->intervalBox()->setValue(2);
  recorder->startRecording();
  click(10, 10);
  recorder->pauseOrResume();
  EXPECT_TRUE(recorder->paused());
  EXPECT_EQ(recorder->pauseButton()->toolTip(), QString::fromUtf8("再開"));
  EXPECT_EQ(window->document().list(ListKind::Begin).size(), 2u);
  click(20, 20);  // not watched while paused
  recorder->pauseOrResume();
  EXPECT_EQ(recorder->pauseButton()->toolTip(), QString::fromUtf8("一時停止"));
  click(30, 30);
  recorder->stopRecording();
  const std::vector<std::string>& list = window->document().list(ListKind::Begin);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], sj("0002,0010,0010,左ｸﾘｯｸ,"));
  EXPECT_EQ(list[2], sj("0002,0030,0030,左ｸﾘｯｸ,"));
  EXPECT_EQ(hooks.starts, 2);
}

TEST_F(AutoRecorderTest, ResumeThatCannotWatchStaysPaused) {
  load({});
  recorder->open();
  recorder->startRecording();
  click(10, 10);
  recorder->pauseOrResume();
  hooks.refuseStart = true;
  // The warning that the input cannot be watched.
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  recorder->pauseOrResume();
  EXPECT_TRUE(recorder->paused());
  EXPECT_FALSE(recorder->recorder().recording());
  EXPECT_EQ(recorder->pauseButton()->toolTip(), QString::fromUtf8("再開"));

  hooks.refuseStart = false;
  recorder->pauseOrResume();
  EXPECT_FALSE(recorder->paused());
  EXPECT_TRUE(recorder->recorder().recording());
  click(30, 30);
  recorder->stopRecording();
  EXPECT_EQ(window->document().list(ListKind::Begin),
            (std::vector<std::string>{sj("0000,0010,0010,左ｸﾘｯｸ,"), sj("0000,0030,0030,左ｸﾘｯｸ,")}));
}

TEST_F(AutoRecorderTest, DoNotShowStartsAtOnceAndCancelRecordsNothing) {
  load(steps({1}));
  recorder->open();
  recorder->cancel();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(hooks.running());
  EXPECT_EQ(window->document().list(ListKind::Begin).size(), 1u);

  registry.write(platform::RegistryHive::CurrentUser, "Software\\Quillon Tessaly\\frmRStop",
                 "chkNoShow", platform::RegistryValue::string("1"));
  TfrmRecStop quick(*window, {hooks, &registry, [this] { return now; }, {}});
  quick.open();
  EXPECT_TRUE(quick.recording());
  EXPECT_TRUE(hooks.running());
  quick.stopRecording();
}

TEST_F(AutoRecorderTest, HintsRotateAndTheirNumberIsKept) {
  std::vector<QString> titles;
  for (int i = 0; i < 7; ++i) {
    recorder->nextHint();
    titles.push_back(recorder->hintTitle()->text());
  }
  // 0, 1, 2, 3, 4, then past the last: the first again, and on at 1.
  EXPECT_EQ(titles[5], titles[0]);
  EXPECT_EQ(titles[6], titles[1]);
  EXPECT_NE(titles[1], titles[0]);
}

class ManualRecorderTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    marker = std::make_unique<TfrmKoki>(*window, TfrmKoki::Services{});
  }
  void TearDown() override {
    marker.reset();
    WindowTest::TearDown();
  }
  std::unique_ptr<TfrmKoki> marker;
};

TEST_F(ManualRecorderTest, DoubleClickLineAtTheMarkerWithItsCaptionAsDelay) {
  load(steps({1, 2}));
  select(ListKind::Begin, {0, 1});
  marker->showAt(5, 123);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(marker.get()));
  QTest::qWait(50);
  ASSERT_EQ(marker->pos(), QPoint(5, 123));
  EXPECT_EQ(marker->size(), QSize(22, 22));
  marker->addLeftClick();
  const std::vector<std::string>& list = window->document().list(ListKind::Begin);
  ASSERT_EQ(list.size(), 3u);  // two selected: appended
  EXPECT_EQ(list[2].size(), 645u);
  EXPECT_TRUE(list[2].starts_with(sj("0001,0005,0123,左ｸﾘｯｸ,"))) << list[2];
  EXPECT_TRUE(window->undoAvailable());
  EXPECT_TRUE(edits.empty());
  EXPECT_TRUE(window->document().modified);
  EXPECT_EQ(marker->pointWindow()->text(), QStringLiteral("5,123"));

  // One selected: right after it.
  select(ListKind::Begin, {0});
  marker->addLine(sj("右ｸﾘｯｸ"));
  EXPECT_TRUE(
      window->document().list(ListKind::Begin)[1].starts_with(sj("0001,0005,0123,右ｸﾘｯｸ,")));
  EXPECT_TRUE(edits.empty());  // mouse kinds never open the editor
}

// Where an action sits in the context menu: the caption of its submenu
// (empty at the top level) and its own.
std::optional<std::pair<QString, QString>> findInMenu(QMenu* menu, const QString& name,
                                                      const QString& submenu = {}) {
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (auto found = findInMenu(a->menu(), name, a->text())) return found;
    } else if (a->objectName() == name) {
      return std::pair{submenu, a->text()};
    }
  }
  return std::nullopt;
}

TEST_F(ManualRecorderTest, EveryMouseKindOfTheContextMenuInsertsItsKindAtTheMarker) {
  struct Item {
    const char* name;
    const char* submenu;
    const char* caption;
    const char* tag;
  };
  const char* drag = "ﾄﾞﾗｯｸﾞ&&ﾄﾞﾛｯﾌﾟ(&D)...";
  const char* shift = "Shiftを押しながら(&S)...";
  const char* ctrl = "Ctrlを押しながら(&C)...";
  const char* middle = "中ﾎﾞﾀﾝ(&M)...";
  const std::vector<Item> items{
      {"mnuLeftClick", "", "左ｸﾘｯｸ(&L)", "左ｸﾘｯｸ"},
      {"mnuRightClick", "", "右ｸﾘｯｸ(&R)", "右ｸﾘｯｸ"},
      {"mnuDoubleClick", "", "Ｗｸﾘｯｸ(&W)", "Ｗｸﾘｯｸ"},
      {"mnuRWClick", "", "右Ｗｸﾘｯｸ(&I)", "RWｸﾘｯｸ"},
      {"mnuNon", "", "ﾉﾝｸﾘｯｸ(&N)", "ﾉﾝｸﾘｯｸ"},
      {"mnuDrug", drag, "ﾄﾞﾗｯｸﾞ(&G)", "ﾄﾞﾗｯｸﾞ"},
      {"mnuDrop", drag, "ﾄﾞﾛｯﾌﾟ(&P)", "ﾄﾞﾛｯﾌﾟ"},
      {"mnuRDrag", drag, "右Drag(&D)", "右Drag"},
      {"mnuRDrop", drag, "右Drop(&J)", "右Drop"},
      {"mnuS", shift, "S+ｸﾘｯｸ(&I)", "S+ｸﾘｯｸ"},
      {"mnuI", shift, "S+Drag(&J)", "S+Drag"},
      {"mnuJ", shift, "S+Drop(&Q)", "S+Drop"},
      {"mnuU", shift, "S+ﾉﾝｸﾘ(&U)", "S+ﾉﾝｸﾘ"},
      {"mnuC", ctrl, "C+ｸﾘｯｸ(&I)", "C+ｸﾘｯｸ"},
      {"mnuK", ctrl, "C+Drag(&J)", "C+Drag"},
      {"mnuL", ctrl, "C+Drop(&Q)", "C+Drop"},
      {"mnuU2", ctrl, "C+ﾉﾝｸﾘ(&U)", "C+ﾉﾝｸﾘ"},
      {"mnuMidClick", middle, "中ｸﾘｯｸ(&C)", "中ｸﾘｯｸ"},
      {"mnuMWClick", middle, "中Ｗｸﾘｯｸ(&W)", "MWｸﾘｯｸ"},
      {"mnuMDrag", middle, "中Drag(&G)", "中Drag"},
      {"mnuMDrop", middle, "中Drop(&P)", "中Drop"},
      {"mnuBack", "", "戻るｸﾘｯｸ", "戻ｸﾘｯｸ"},
      {"mnuNext", "", "進むｸﾘｯｸ", "進ｸﾘｯｸ"},
  };
  load(steps({7}));
  select(ListKind::Begin, {0});
  marker->setMode(TfrmKoki::Mode::Three);
  marker->showAt(-4, 321);  // partly off the left edge: X is 0
  ASSERT_TRUE(QTest::qWaitForWindowExposed(marker.get()));
  QTest::qWait(50);
  const std::vector<std::string>& list = window->document().list(ListKind::Begin);
  for (const Item& item : items) {
    const QString name = QString::fromLatin1(item.name);
    const auto place = findInMenu(marker->menu(), name);
    ASSERT_TRUE(place) << item.name;
    EXPECT_EQ(place->first, QString::fromUtf8(item.submenu)) << item.name;
    EXPECT_EQ(place->second, QString::fromUtf8(item.caption)) << item.name;
    const std::size_t before = list.size();
    marker->menuAction(item.name)->trigger();
    ASSERT_EQ(list.size(), before + 1) << item.name;
    // Each new line is the one selected, so the next goes right after it.
    EXPECT_EQ(list.back().size(), 645u) << item.name;
    EXPECT_TRUE(list.back().starts_with(sj("0003,0000,0321,") + sj(item.tag) + ","))
        << item.name << ": " << list.back().substr(0, 30);
    EXPECT_EQ(selected(ListKind::Begin), std::vector<int>{static_cast<int>(before)}) << item.name;
  }
  EXPECT_TRUE(edits.empty());  // mouse kinds never open the editor
}

TEST_F(ManualRecorderTest, KindsOfNoPointOpenTheEditorUnlessTheyTakeNothing) {
  load({});
  window->addStepLine(sj("起　動"));
  window->addStepLine(sj("再起動"));
  const std::vector<std::string>& list = window->document().list(ListKind::Begin);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].starts_with(sj("0000,0000,0000,起　動,")));
  EXPECT_TRUE(list[1].starts_with(sj("0000,0000,0000,再起動,")));
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].index, 0);
}

TEST_F(ManualRecorderTest, CaptionCountsInAutoModeAndTheWheelStaysWithin0To99) {
  marker->setMode(TfrmKoki::Mode::Auto);
  EXPECT_EQ(marker->caption(), 0);
  for (int i = 0; i < 14; ++i) marker->autoTick();  // 7 s
  EXPECT_EQ(marker->caption(), 7);
  load({});
  marker->addLine(sj("左ｸﾘｯｸ"));
  EXPECT_TRUE(window->document().list(ListKind::Begin)[0].starts_with("0007,"));
  EXPECT_EQ(marker->caption(), 0);  // a line restarts the count
  marker->setCaption(99);
  marker->autoTick();
  marker->autoTick();
  EXPECT_EQ(marker->caption(), 0);

  marker->setMode(TfrmKoki::Mode::Ten);
  EXPECT_EQ(marker->caption(), 10);
  EXPECT_TRUE(marker->menuAction("mnu11")->isChecked());
  marker->showAt(300, 300);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(marker.get()));
  auto turn = [&](int delta, int times) {
    for (int i = 0; i < times; ++i) {
      QWheelEvent wheel(QPointF(10, 10), marker->mapToGlobal(QPointF(10, 10)), QPoint(),
                        QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(marker.get(), &wheel);
    }
  };
  turn(-120, 15);
  EXPECT_EQ(marker->caption(), 0);
  EXPECT_TRUE(marker->menuAction("mnu0")->isChecked());
  turn(120, 120);
  EXPECT_EQ(marker->caption(), 99);
  turn(60, 1);  // not a whole notch
  EXPECT_EQ(marker->caption(), 99);
  EXPECT_FALSE(marker->menuAction("mnu11")->isChecked());
}

TEST_F(ManualRecorderTest, PointConversionGivesTheSelectedLinesTheMarkersPoint) {
  std::vector<std::string> lines{
      model::newStepLine(sj("左ｸﾘｯｸ"), 3, 10, 20), model::newStepLine(sj("ﾄﾞﾗｯｸﾞ"), 4, 30, 40),
      model::newStepLine(sj("ｷｰOnly"), 5, 0, 0), model::newStepLine(sj("右ｸﾘｯｸ"), 6, 50, 60)};
  lines[2].replace(22, 3, "abc");
  load(lines);
  select(ListKind::Begin, {0, 1, 2});
  marker->showAt(77, 88);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(marker.get()));
  QTest::qWait(50);
  marker->menuAction("mnuZahyo")->trigger();
  const std::vector<std::string>& list = window->document().list(ListKind::Begin);
  for (int i = 0; i < 3; ++i) {
    std::string expected = lines[static_cast<std::size_t>(i)];
    expected.replace(5, 9, "0077,0088");
    EXPECT_EQ(list[static_cast<std::size_t>(i)], expected) << i;
  }
  EXPECT_EQ(list[3], lines[3]);
}

}  // namespace
}  // namespace quillon::ui::testing

namespace quillon::ui::testing {
namespace {

TEST_F(WindowTest, MoveMarkerGoesToTheLastSelectedLinesPointOrTheCorner) {
  std::vector<QPoint> moves;
  MainWindowHooks hooks;
  hooks.moveMarker = [&moves](int x, int y) { moves.emplace_back(x, y); };
  window->setHooks(hooks);
  load({model::newStepLine(sj("左ｸﾘｯｸ"), 1, 10, 20), model::newStepLine(sj("右ｸﾘｯｸ"), 1, 30, 40),
        model::newStepLine(sj("左ｸﾘｯｸ"), 1, 50, 60)});
  select(ListKind::Begin, {0, 1});
  window->action("popMoveMarker")->trigger();
  select(ListKind::Begin, {});
  ASSERT_TRUE(window->action("popMoveMarker")->isEnabled());
  window->action("popMoveMarker")->trigger();
  EXPECT_EQ(moves, (std::vector<QPoint>{{30, 40}, {0, 0}}));
}

TEST(ReplacePoints, ShortLinesArePaddedAndOnlyTheSelectedChange) {
  std::vector<std::string> list{sj("0001,0002,0003,左ｸﾘｯｸ,"), "0009", sj("0004,0005,0006,右ｸﾘｯｸ,")};
  replacePoints(list, {0, 1, 7}, -3, 12345);
  EXPECT_EQ(list[0], (sj("0001,0000,9999,左ｸﾘｯｸ,") + std::string(645, ' ')).substr(0, 645));
  EXPECT_EQ(list[1].substr(0, 15), "0009 0000,9999 ");
  EXPECT_EQ(list[1].size(), 645u);
  EXPECT_EQ(list[2], sj("0004,0005,0006,右ｸﾘｯｸ,"));
}

}  // namespace
}  // namespace quillon::ui::testing
