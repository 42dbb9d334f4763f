// Editing the step lists through the main window's commands and widgets.
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "model/step_clipboard.h"
#include "ui/step_delegate.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

TEST_F(WindowTest, InsertPlacesTheNewStepAndOpensTheEditorForKindsWithParameters) {
  struct Case {
    std::vector<int> selected;
    const char* tag;
    int expectedIndex;
    bool editorOpens;
  };
  const Case cases[] = {
      {{}, "起　動", 3, true},      // no selection: appended
      {{0}, "再起動", 1, false},    // one selected: right after it
      {{0, 2}, "MsgBox", 3, true},  // several selected: appended
      {{2}, "Ｄ切断", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    load(steps({1, 2, 3}));
    edits.clear();
    select(ListKind::Begin, c.selected);
    const std::string tag = sj(c.tag);
    window->insertStep(tag);

    const std::string& line = window->document().begin.at(c.expectedIndex);
    EXPECT_EQ(line, model::newStepLine(tag));
    EXPECT_EQ(line.size(), 645u);
    EXPECT_EQ(selected(ListKind::Begin), std::vector<int>{c.expectedIndex});
    EXPECT_EQ(window->positionPanelText(), QStringLiteral("1,%1").arg(c.expectedIndex + 1));
    EXPECT_EQ(edits.size(), c.editorOpens ? 1u : 0u);
    if (c.editorOpens) {
      EXPECT_EQ(edits.front(), (Edit{ListKind::Begin, c.expectedIndex}));
    }
    EXPECT_TRUE(window->document().modified);
    EXPECT_FALSE(window->undoAvailable()) << "inserting takes no undo copy";
  }
}

TEST_F(WindowTest, RepeatOnlyInsertsAreOfferedOnTheRepeatTabAlone) {
  QAction* serial = nullptr;
  for (QAction* a : window->findChildren<QAction*>()) {
    if (a->text() == QString::fromUtf8("連番の挿入...")) serial = a;
  }
  ASSERT_NE(serial, nullptr);
  show(ListKind::Begin);
  EXPECT_FALSE(serial->isEnabled());
  show(ListKind::Repeat);
  EXPECT_TRUE(serial->isEnabled());
}

TEST_F(WindowTest, CopiedStepsPasteIntoAnotherListInTheirOrder) {
  load(steps({1, 2, 3, 4, 5}), steps({10, 11, 12, 13, 14, 15, 16, 17}));
  select(ListKind::Begin, {1, 4});
  window->copy();
  ASSERT_TRUE(clipboard.content);
  EXPECT_EQ(*clipboard.content, model::copySteps(window->document().begin, {1, 4}));
  EXPECT_TRUE(clipboard.content->starts_with(std::string(model::kStepClipboardPrefix) + step(5)))
      << "the step nearest the end comes first";
  EXPECT_TRUE(window->action("btnPaste")->isEnabled());

  // No selection: appended, the last one selected and shown.
  show(ListKind::End);
  window->paste();
  EXPECT_EQ(delays(ListKind::End), (std::vector<int>{2, 5}));
  EXPECT_EQ(selected(ListKind::End), std::vector<int>{1});
  EXPECT_EQ(window->positionPanelText(), QStringLiteral("3,2"));

  // Lines 3 and 7 selected: after line 7.
  select(ListKind::Repeat, {2, 6});
  window->paste();
  EXPECT_EQ(delays(ListKind::Repeat), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 2, 5, 17}));
  EXPECT_EQ(window->positionPanelText(), QStringLiteral("2,9"));
  EXPECT_EQ(delays(ListKind::Begin), (std::vector<int>{1, 2, 3, 4, 5})) << "copy leaves the source";
}

TEST_F(WindowTest, PasteFollowsTheClipboardWatch) {
  load(steps({1}));
  clipboard.content = "plain text";
  window->checkClipboard();
  EXPECT_FALSE(window->action("btnPaste")->isEnabled());
  window->paste();
  EXPECT_EQ(delays(ListKind::Begin), std::vector<int>{1});
  clipboard.content = std::string(model::kStepClipboardPrefix) + step(7);
  window->checkClipboard();
  EXPECT_TRUE(window->action("btnPaste")->isEnabled());
}

TEST_F(WindowTest, CutMovesStepsToTheClipboard) {
  load(steps({1, 2, 3}));
  select(ListKind::Begin, {0, 1});
  window->cut();
  EXPECT_EQ(delays(ListKind::Begin), std::vector<int>{3});
  EXPECT_EQ(*clipboard.content, model::copySteps(steps({1, 2}), {0, 1}));
  EXPECT_TRUE(window->undoAvailable());
}

TEST_F(WindowTest, DeleteSelectsTheStepThatTookThePlaceOfTheTopmostDeleted) {
  struct Case {
    std::vector<int> selected;
    std::vector<int> remaining;
    std::vector<int> selectedAfter;
    QString position;
  };
  const Case cases[] = {
      {{1}, {1, 3}, {1}, QStringLiteral("1,2")},
      {{2}, {1, 2}, {1}, QStringLiteral("1,2")},  // the last step: the new last one
      {{0, 2}, {2}, {0}, QStringLiteral("1,1")},
      {{0, 1, 2}, {}, {}, QString()},  // nothing left: the position panel empties
  };
  for (const Case& c : cases) {
    load(steps({1, 2, 3}));
    select(ListKind::Begin, c.selected);
    window->deleteSelected();
    EXPECT_EQ(delays(ListKind::Begin), c.remaining);
    EXPECT_EQ(selected(ListKind::Begin), c.selectedAfter);
    EXPECT_EQ(window->positionPanelText(), c.position);
    EXPECT_EQ(window->action("btnCut")->isEnabled(), !c.selectedAfter.empty());
  }
}

TEST_F(WindowTest, UndoGoesBackOneEditOnly) {
  load(steps({1, 2, 3}), steps({4}));
  select(ListKind::Begin, {0});
  window->deleteSelected();
  select(ListKind::Repeat, {0});
  window->deleteSelected();
  window->undo();
  EXPECT_EQ(delays(ListKind::Begin), (std::vector<int>{2, 3}));
  EXPECT_EQ(delays(ListKind::Repeat), std::vector<int>{4});
  EXPECT_FALSE(window->undoAvailable());
  EXPECT_FALSE(window->action("btnUndo")->isEnabled());
  EXPECT_TRUE(window->positionPanelText().isEmpty());
  EXPECT_TRUE(window->document().modified) << "undo leaves the modified flag";
  window->undo();
  EXPECT_EQ(delays(ListKind::Begin), (std::vector<int>{2, 3}));
}

// Sends a drag of `row` of `from` to `pos` of `to`, as the drag-and-drop
// machinery delivers it.
void dropStep(StepListView* from, int row, StepListView* to, QPoint pos, bool control) {
  QMimeData data;
  data.setData(StepListView::kMimeType, from->dragPayload(row));
  const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
  QWidget* viewport = to->viewport();
  QDragEnterEvent enter(pos, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, modifiers);
  QCoreApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(pos, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, modifiers);
  QCoreApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(pos), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, modifiers);
  QCoreApplication::sendEvent(viewport, &drop);
}

QPoint rowCentre(StepListView* view, int row) {
  return view->visualRect(view->model()->index(row, 0)).center();
}

TEST_F(WindowTest, DraggingMovesOrWithCtrlCopiesAStepInsideItsList) {
  struct Case {
    int from;
    int onto;  // -1: below the entries
    bool control;
    std::vector<int> after;
    int selectedAfter;
  };
  const Case cases[] = {
      {1, 4, false, {1, 3, 4, 5, 2}, 4},   {4, 0, false, {5, 1, 2, 3, 4}, 0},
      {1, 4, true, {1, 2, 3, 4, 5, 2}, 5},  // step 2 onto 5: the copy at 6
      {4, 1, true, {1, 5, 2, 3, 4, 5}, 1},  // from below: the copy before the target
      {0, -1, false, {2, 3, 4, 5, 1}, 4},   // under the entries: onto the last
  };
  window->show();
  for (const Case& c : cases) {
    load(steps({1, 2, 3, 4, 5}));
    StepListView* view = window->listView(ListKind::Begin);
    select(ListKind::Begin, {c.from});
    const QPoint pos =
        c.onto >= 0 ? rowCentre(view, c.onto) : QPoint(10, view->viewport()->height() - 3);
    dropStep(view, c.from, view, pos, c.control);
    EXPECT_EQ(delays(ListKind::Begin), c.after);
    EXPECT_EQ(selected(ListKind::Begin), std::vector<int>{c.selectedAfter});
    EXPECT_TRUE(window->undoAvailable());
  }
}

TEST_F(WindowTest, AStepDraggedOverATabLandsInThatList) {
  window->show();
  load(steps({1, 2, 3}), {}, steps({7}));
  StepListView* begin = window->listView(ListKind::Begin);
  select(ListKind::Begin, {1});

  QMimeData data;
  data.setData(StepListView::kMimeType, begin->dragPayload(1));
  QTabBar* bar = window->tabs()->tabBar();
  const QPoint overEnd = bar->tabRect(2).center();
  QDragEnterEvent enter(overEnd, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &enter);
  EXPECT_EQ(window->tabs()->currentIndex(), 2);

  StepListView* end = window->listView(ListKind::End);
  dropStep(begin, 1, end, rowCentre(end, 0), false);
  EXPECT_EQ(delays(ListKind::Begin), (std::vector<int>{1, 3}));
  EXPECT_EQ(delays(ListKind::End), (std::vector<int>{2, 7}));
  EXPECT_EQ(window->positionPanelText(), QStringLiteral("3,1"));

  dropStep(end, 0, begin, QPoint(10, begin->viewport()->height() - 3), true);
  EXPECT_EQ(delays(ListKind::Begin), (std::vector<int>{1, 3, 2})) << "below the entries: appended";
  EXPECT_EQ(delays(ListKind::End), (std::vector<int>{2, 7})) << "Ctrl copies";
}

TEST_F(WindowTest, CommentOutSetsAndClearsByte646) {
  load({step(1), step(2).substr(0, 300)});
  select(ListKind::Begin, {0, 1});
  window->toggleCommentOut();
  const std::vector<std::string>& lines = window->document().begin;
  EXPECT_EQ(lines[0], step(1) + "1");
  EXPECT_EQ(lines[1], step(2).substr(0, 300) + std::string(345, ' ') + "1")
      << "a short line is padded to 645 bytes";
  EXPECT_EQ(selected(ListKind::Begin), (std::vector<int>{0, 1})) << "the selection stays";
  window->toggleCommentOut();
  EXPECT_EQ(window->document().begin[0], step(1) + "0");
  EXPECT_FALSE(window->undoAvailable());
}

TEST(StepDelegate, ColoursFollowTheConditionAndCommentOutFlags) {
  auto with = [](char condition, char commentOut) {
    std::string line = model::newStepLine(sj("起　動")) + commentOut;
    line[436] = condition;
    return line;
  };
  EXPECT_EQ(stepTextColour(with('0', '0')), QColor(0, 0, 0));
  EXPECT_EQ(stepTextColour(with('1', '0')), QColor(255, 0, 0));
  EXPECT_EQ(stepTextColour(with('1', '1')), QColor(192, 192, 192));
  EXPECT_EQ(stepTextColour(with('x', 'x')), QColor(0, 0, 0));
  EXPECT_EQ(stepTextColour("0000,0000,0000,"), QColor(0, 0, 0)) << "missing bytes count as 0";
}

TEST_F(WindowTest, TheCommentBoxRewritesOnlyTheCommentField) {
  model::StepColumns columns;
  columns.kindTag = sj("起　動");
  columns.parameter = "xterm";
  columns.responseTime = 1;
  columns.measuringPoint = "P1";
  columns.comment = "old";
  const std::string full = model::buildLine(columns, ListKind::Begin);
  load({full});
  window->findChild<QToolBar*>(QStringLiteral("tbComment"))->show();
  window->show();
  select(ListKind::Begin, {0});
  EXPECT_EQ(window->commentBox()->text(), QStringLiteral("old"));

  window->commentBox()->setText(QString::fromUtf8("ログイン確認"));
  QTest::keyClick(window->commentBox(), Qt::Key_Return);
  const std::string& line = window->document().begin[0];
  EXPECT_EQ(line.size(), full.size());
  const model::ReadStep read = model::readStep(line, ListKind::Begin);
  EXPECT_EQ(read.step->comment, sj("ログイン確認"));
  EXPECT_EQ(read.step->parameter, "xterm");
  EXPECT_EQ(read.step->responseTime, 1);
  EXPECT_EQ(read.step->measuringPoint, "P1");
  EXPECT_TRUE(window->undoAvailable());
}

TEST_F(WindowTest, EditKeysInTheCommentBoxEditTheBoxNotTheList) {
  load(steps({1}));
  clipboard.content = std::string(model::kStepClipboardPrefix) + step(9);
  QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
  window->findChild<QToolBar*>(QStringLiteral("tbComment"))->show();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->commentBox()->clear();
  window->commentBox()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->commentBox()->hasFocus(); }));
  QTest::keyClick(window->commentBox(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window->commentBox()->text(), QStringLiteral("abc"));
  window->paste();  // the menu command goes to the box as well
  EXPECT_EQ(window->commentBox()->text(), QStringLiteral("abcabc"));
  EXPECT_EQ(delays(ListKind::Begin), std::vector<int>{1});
}

}  // namespace
}  // namespace quillon::ui::testing
