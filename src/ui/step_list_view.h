#pragma once
// A step list: multi-selection, the owner-drawn lines, and dragging one step
// to another place in the same list or, over the tabs, into another list. A
// two-pixel band marks where the step will land.
#include <QListView>
#include <vector>

#include "model/operation_line.h"

namespace quillon::ui {

class StepListModel;

class StepListView : public QListView {
  Q_OBJECT

 public:
  // The drag's data: which window, list and line the dragged step comes from.
  static constexpr const char* kMimeType = "application/x-quillon-step";
  QByteArray dragPayload(int row) const;

  StepListView(StepListModel* model, QWidget* parent = nullptr);

  model::ListKind kind() const;
  // Selected rows, ascending.
  std::vector<int> selectedRows() const;
  // Selects exactly `rows`; `current` becomes the current row (-1: none).
  void selectRows(const std::vector<int>& rows, int current);
  // Visible rows for scrolling: the height over the row height, minus 2.
  int visibleRowCount() const;

  // Where a drop at `pos` (viewport coordinates) lands: the row under the
  // pointer, or the last row (or none) with `below` set when the pointer is
  // under the entries.
  struct DropTarget {
    int row = -1;
    bool below = false;
  };
  DropTarget dropTargetAt(const QPoint& pos) const;

 signals:
  void selectionChangedByUser();
  // A step dragged from `source` row `from` was dropped here.
  void stepDropped(StepListView* source, int from, StepListView::DropTarget target, bool copy);

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  // The list a drag came from when it is a step list of the same window.
  StepListView* dragSource(const QDropEvent* event) const;
  int draggedRow(const QDropEvent* event) const;
  void showBand(const QRect& band);

  StepListModel* model_;
  QRect band_;
};

}  // namespace quillon::ui
