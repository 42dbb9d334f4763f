#include "ui/step_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <string>

#include "platform/cp932.h"
#include "ui/list_editing.h"
#include "ui/step_list_model.h"

namespace quillon::ui {
namespace {

// 0-based byte offsets where a column or separator of the line starts.
constexpr std::array<std::size_t, 31> kColumnStarts = {
    0,   4,   5,   9,   10,  14,  15,  21,  22,  222, 223, 224, 228, 229, 233, 234,
    434, 435, 436, 437, 438, 439, 440, 640, 641, 645, 646, 647, 648, 649, 849};

bool blank(std::string_view bytes) {
  return bytes.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

QColor stepTextColour(std::string_view line) {
  if (isCommentedOut(line)) return QColor(192, 192, 192);
  if (hasCondition(line)) return QColor(255, 0, 0);
  return QColor(0, 0, 0);
}

void StepDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const QByteArray bytes = index.data(StepListModel::kLineRole).toByteArray();
  const std::string_view line(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  QColor text = stepTextColour(line);
  QColor ground(255, 255, 255);
  if (!(option.state & QStyle::State_Enabled)) {
    text = option.palette.color(QPalette::Disabled, QPalette::WindowText);
  }
  if (option.state & QStyle::State_Selected) {
    ground = QColor(128, 128, 128);
    text = QColor(255 - text.red(), 255 - text.green(), 255 - text.blue());
  }
  painter->save();
  painter->fillRect(option.rect, ground);
  painter->setFont(option.font);
  painter->setPen(text);
  const QFontMetrics metrics(option.font);
  const int cell = metrics.horizontalAdvance(QLatin1Char('0'));
  const int baseline = option.rect.top() + metrics.ascent();
  for (std::size_t i = 0; i < kColumnStarts.size(); ++i) {
    const std::size_t start = kColumnStarts[i];
    if (start >= line.size()) break;
    const bool last = i + 1 == kColumnStarts.size();
    const std::string_view piece =
        line.substr(start, last ? std::string_view::npos : kColumnStarts[i + 1] - start);
    if (blank(piece)) continue;
    const int x = option.rect.left() + static_cast<int>(start) * cell;
    painter->drawText(x, baseline, QString::fromStdString(cp932::toUtf8(piece)));
  }
  painter->restore();
}

QSize StepDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {kExtent, QFontMetrics(option.font).height()};
}

}  // namespace quillon::ui
