// The list editing commands of the main window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <exception>

#include "model/kind_table.h"
#include "model/step_clipboard.h"
#include "platform/cp932.h"
#include "recording/recorder.h"
#include "ui/main_window.h"
#include "ui/step_list_model.h"
#include "ui/step_list_view.h"

namespace quillon::ui {
namespace {

using model::ListKind;

// The text box that has the focus, when it is one of the two boxes the edit
// commands go to instead of the list.
QLineEdit* focusedBox(QLineEdit* comment, QLineEdit* repeat) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == comment) return comment;
  if (focus == repeat) return repeat;
  return nullptr;
}

}  // namespace

StepListView* MainWindow::activeView() const {
  return views_[tabs_->currentIndex()];
}

StepListModel* MainWindow::activeModel() const {
  return models_[tabs_->currentIndex()];
}

void MainWindow::takeSnapshot() {
  undo_ = UndoSnapshot::of(document_);
}

void MainWindow::refreshList(ListKind kind, const std::vector<int>& rows) {
  const auto i = static_cast<std::size_t>(kind);
  models_[i]->reset();
  views_[i]->selectRows(rows, rows.empty() ? -1 : rows.back());
  if (!rows.empty()) views_[i]->scrollTo(models_[i]->index(rows.back()));
  onSelectionChanged();
}

void MainWindow::changed() {
  document_.modified = true;
  refreshTabCaptions();
  refreshCommands();
}

bool MainWindow::addStepLine(std::string_view kindTag, const NewLineOptions& options) {
  if (playing_) return false;
  const ListKind kind = activeList();
  std::string line;
  try {
    line = model::newStepLine(kindTag, std::clamp(options.delay, 0, 9999),
                              std::clamp(options.x, 0, 9999), std::clamp(options.y, 0, 9999));
  } catch (const std::exception&) {
    return false;
  }
  if (options.undoable) takeSnapshot();
  const Placement placed =
      placeNewStep(document_.list(kind), activeView()->selectedRows(), std::move(line));
  refreshList(kind, {placed.index});
  if (placed.appended) activeView()->scrollToBottom();
  if (hooks_.stepLineAdded) hooks_.stepLineAdded();
  if (beepOnInsert_) QApplication::beep();
  document_.modified = true;
  const model::KindInfo* info = model::findInsertableKind(kindTag);
  if (!options.neverEdit && info && info->opensEditorOnInsert) editStepAt(kind, placed.index);
  changed();
  return true;
}

void MainWindow::insertRecordedLines(const std::vector<std::string>& lines) {
  const ListKind kind = activeList();
  const std::optional<int> last =
      recording::insertRecordedLines(document_.list(kind), activeView()->selectedRows(), lines);
  if (!last) return;
  refreshList(kind, {*last});
  positionPanel_->setText(QStringLiteral("%1,%2").arg(tabs_->currentIndex() + 1).arg(*last + 1));
  // Modified, so that closing asks before a recording is lost.
  changed();
}

void MainWindow::setRecording(bool on) {
  recording_ = on;
  refreshCommands();
}

void MainWindow::setSelectedPoints(int x, int y) {
  const std::vector<int> rows = activeView()->selectedRows();
  if (rows.empty() || playing_) return;
  const ListKind kind = activeList();
  replacePoints(document_.list(kind), rows, x, y);
  refreshList(kind, rows);
  changed();
}

void MainWindow::editSelected() {
  if (focusedBox(commentBox_, repeatBox_)) return;
  const std::vector<int> rows = activeView()->selectedRows();
  if (rows.size() != 1) return;
  editStepAt(activeList(), rows.front());
}

void MainWindow::editStepAt(ListKind kind, int index) {
  if (!hooks_.editStep || playing_) return;
  const std::vector<std::string>& list = document_.list(kind);
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  StepEditRequest request;
  request.list = kind;
  request.lines = list;
  request.index = index;
  request.kindOffered = [this](std::string_view tag) { return insertCommandVisible(tag); };
  request.currentChanged = [this, kind](int current) {
    StepListView* view = views_[static_cast<std::size_t>(kind)];
    view->selectRows({current}, current);
    view->scrollTo(models_[static_cast<std::size_t>(kind)]->index(current));
    onSelectionChanged();
  };
  // Play stays off while the editor is open.
  if (QAction* start = action("btnStart")) start->setEnabled(false);
  std::optional<StepEditResult> edited;
  try {
    edited = hooks_.editStep(request);
  } catch (const std::exception&) {
    edited.reset();  // the list stays as it was
  }
  refreshCommands();
  if (!edited || edited->index < 0 || edited->index >= static_cast<int>(edited->lines.size())) {
    return;
  }
  takeSnapshot();
  document_.list(kind) = std::move(edited->lines);
  refreshList(kind, {edited->index});
  changed();
}

void MainWindow::cut() {
  if (QLineEdit* box = focusedBox(commentBox_, repeatBox_)) {
    box->cut();
    return;
  }
  if (playing_ || activeView()->selectedRows().empty()) return;
  takeSnapshot();
  copy();
  const ListKind kind = activeList();
  const std::optional<int> next = deleteSteps(document_.list(kind), activeView()->selectedRows());
  refreshList(kind, next ? std::vector<int>{*next} : std::vector<int>{});
  changed();
}

void MainWindow::copy() {
  if (QLineEdit* box = focusedBox(commentBox_, repeatBox_)) {
    box->copy();
    return;
  }
  const std::vector<int> rows = activeView()->selectedRows();
  if (rows.empty()) return;
  services_.clipboard.setText(model::copySteps(document_.list(activeList()), rows));
  checkClipboard();
}

void MainWindow::paste() {
  if (QLineEdit* box = focusedBox(commentBox_, repeatBox_)) {
    box->paste();
    return;
  }
  if (playing_) return;
  const std::optional<std::string> text = services_.clipboard.text();
  if (!text || !model::isStepClipboardText(*text)) return;
  takeSnapshot();
  const ListKind kind = activeList();
  const std::vector<int> added =
      model::pasteSteps(document_.list(kind), activeView()->selectedRows(), *text);
  if (added.empty()) return;
  refreshList(kind, {added.back()});
  changed();
}

void MainWindow::deleteSelected() {
  if (QLineEdit* box = focusedBox(commentBox_, repeatBox_)) {
    box->del();
    return;
  }
  if (playing_ || activeView()->selectedRows().empty()) return;
  takeSnapshot();
  const ListKind kind = activeList();
  const std::optional<int> next = deleteSteps(document_.list(kind), activeView()->selectedRows());
  refreshList(kind, next ? std::vector<int>{*next} : std::vector<int>{});
  changed();
}

void MainWindow::selectAll() {
  if (playing_ || activeModel()->rowCount() == 0) return;
  std::vector<int> rows(static_cast<std::size_t>(activeModel()->rowCount()));
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  activeView()->selectRows(rows, rows.back());
  onSelectionChanged();
}

void MainWindow::undo() {
  if (QLineEdit* box = focusedBox(commentBox_, repeatBox_)) {
    box->undo();
    return;
  }
  if (playing_ || !undo_) return;
  undo_->restoreInto(document_);
  undo_.reset();
  for (StepListModel* model : models_) model->reset();
  positionPanel_->clear();
  onSelectionChanged();
  refreshTabCaptions();
}

void MainWindow::toggleCommentOut() {
  if (playing_) return;
  const ListKind kind = activeList();
  const std::vector<int> rows = activeView()->selectedRows();
  if (rows.empty()) return;
  // The menu's check mark showed the topmost step's flag; choosing it flips that.
  const bool on = !isCommentedOut(document_.list(kind)[rows.front()]);
  setCommentOut(document_.list(kind), rows, on);
  refreshList(kind, rows);
  changed();
}

void MainWindow::applyComment() {
  if (playing_) return;
  const ListKind kind = activeList();
  const std::vector<int> rows = activeView()->selectedRows();
  if (rows.empty()) return;
  takeSnapshot();
  setComment(document_.list(kind), rows, cp932::fromUtf8(commentBox_->text().toStdString()));
  refreshList(kind, rows);
  changed();
}

void MainWindow::onStepDropped(StepListView* target, StepListView* source, int from, int targetRow,
                               bool below, bool copy) {
  if (playing_) return;
  // Inside a list only a single selected step is dragged.
  if (source == target && source->selectedRows().size() != 1) return;
  takeSnapshot();
  int at = -1;
  if (source == target) {
    at = dropWithinList(document_.list(target->kind()), from, targetRow, copy);
  } else {
    const int index = below ? static_cast<int>(document_.list(target->kind()).size()) : targetRow;
    at = dropAcrossLists(document_.list(source->kind()), from, document_.list(target->kind()),
                         std::max(index, 0), copy);
    models_[static_cast<std::size_t>(source->kind())]->reset();
  }
  if (at < 0) return;
  for (StepListView* view : views_) {
    if (view != target) view->clearSelection();
  }
  tabs_->setCurrentWidget(target);
  refreshList(target->kind(), {at});
  changed();
}

void MainWindow::onRepeatCountEdited(const QString& text) {
  document_.repeatCount = text.toStdString();
  changed();
}

}  // namespace quillon::ui
