#include "ui/step_list_model.h"

#include "platform/cp932.h"

namespace quillon::ui {

StepListModel::StepListModel(model::MacroDocument& document, model::ListKind kind, QObject* parent)
    : QAbstractListModel(parent), document_(document), kind_(kind) {}

void StepListModel::reset() {
  beginResetModel();
  endResetModel();
}

int StepListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines().size());
}

QVariant StepListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(lines().size())) return {};
  const std::string& line = lines()[static_cast<std::size_t>(index.row())];
  if (role == kLineRole) return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return QString::fromStdString(cp932::toUtf8(line)).trimmed();
  }
  return {};
}

}  // namespace quillon::ui
