#include "ui/step_list_view.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "ui/step_delegate.h"
#include "ui/step_list_model.h"

namespace quillon::ui {

StepListView::StepListView(StepListModel* model, QWidget* parent)
    : QListView(parent), model_(model) {
  setModel(model);
  setItemDelegate(new StepDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
}

model::ListKind StepListView::kind() const {
  return model_->kind();
}

std::vector<int> StepListView::selectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void StepListView::selectRows(const std::vector<int>& rows, int current) {
  QItemSelection selection;
  for (const int row : rows) {
    const QModelIndex index = model_->index(row);
    if (index.isValid()) selection.select(index, index);
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const QModelIndex currentIndex = model_->index(current);
  selectionModel()->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
}

int StepListView::visibleRowCount() const {
  const int rowHeight =
      std::max(1, sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height());
  return std::max(0, viewport()->height() / rowHeight - 2);
}

StepListView::DropTarget StepListView::dropTargetAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  if (index.isValid()) return {index.row(), false};
  return {model_->rowCount() - 1, true};
}

void StepListView::startDrag(Qt::DropActions) {
  const std::vector<int> rows = selectedRows();
  if (rows.size() != 1) return;
  auto* payload = new QMimeData;
  payload->setData(kMimeType, dragPayload(rows.front()));
  auto* drag = new QDrag(this);
  drag->setMimeData(payload);
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  showBand({});
}

// "window list row": the window tells steps of this program instance apart
// from those of another one.
QByteArray StepListView::dragPayload(int row) const {
  return QByteArray::number(reinterpret_cast<quintptr>(window())) + ' ' +
         QByteArray::number(static_cast<int>(kind())) + ' ' + QByteArray::number(row);
}

StepListView* StepListView::dragSource(const QDropEvent* event) const {
  const QList<QByteArray> parts = event->mimeData()->data(kMimeType).split(' ');
  if (parts.size() != 3 || parts[0] != QByteArray::number(reinterpret_cast<quintptr>(window()))) {
    return nullptr;
  }
  for (StepListView* view : window()->findChildren<StepListView*>()) {
    if (QByteArray::number(static_cast<int>(view->kind())) == parts[1]) return view;
  }
  return nullptr;
}

int StepListView::draggedRow(const QDropEvent* event) const {
  const QList<QByteArray> parts = event->mimeData()->data(kMimeType).split(' ');
  bool ok = false;
  const int row = parts.size() == 3 ? parts[2].toInt(&ok) : -1;
  return ok ? row : -1;
}

void StepListView::dragEnterEvent(QDragEnterEvent* event) {
  if (!dragSource(event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void StepListView::dragMoveEvent(QDragMoveEvent* event) {
  StepListView* source = dragSource(event);
  if (!source) {
    event->ignore();
    return;
  }
  const DropTarget target = dropTargetAt(event->position().toPoint());
  QRect band;
  if (target.row >= 0) {
    const QRect item = visualRect(model_->index(target.row));
    const bool top = source == this ? draggedRow(event) > target.row : !target.below;
    const int y = top ? item.top() : item.bottom() - 1;
    band = QRect(0, y, viewport()->width(), 2);
  } else {
    band = QRect(0, 0, viewport()->width(), 2);
  }
  showBand(band);
  event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction
                                                                  : Qt::MoveAction);
  event->accept();
}

void StepListView::dragLeaveEvent(QDragLeaveEvent* event) {
  showBand({});
  QListView::dragLeaveEvent(event);
}

void StepListView::dropEvent(QDropEvent* event) {
  showBand({});
  StepListView* source = dragSource(event);
  const int from = source ? draggedRow(event) : -1;
  if (from < 0) {
    event->ignore();
    return;
  }
  const bool copy = event->modifiers() & Qt::ControlModifier;
  event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
  emit stepDropped(source, from, dropTargetAt(event->position().toPoint()), copy);
}

void StepListView::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (band_.isNull()) return;
  QPainter painter(viewport());
  painter.fillRect(band_, QColor(0, 0, 0));
}

void StepListView::showBand(const QRect& band) {
  if (band == band_) return;
  band_ = band;
  viewport()->update();
}

void StepListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
  QListView::selectionChanged(selected, deselected);
  emit selectionChangedByUser();
}

}  // namespace quillon::ui
