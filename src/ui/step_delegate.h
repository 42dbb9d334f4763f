#pragma once
// Draws one operation line: every column at its byte position in a
// monospaced font, so the fixed layout lines up whatever the characters;
// red for a step with a condition, light grey for a commented-out one,
// inverted on a mid-grey ground when selected.
#include <QColor>
#include <QStyledItemDelegate>
#include <string_view>

namespace quillon::ui {

// The colours of a line's text, before selection.
QColor stepTextColour(std::string_view line);

class StepDelegate : public QStyledItemDelegate {
 public:
  // The horizontal extent of a list, in pixels.
  static constexpr int kExtent = 4800;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace quillon::ui
