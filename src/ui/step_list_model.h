#pragma once
// One of the document's three step lists as a Qt item model. The document's
// vector is the only copy of the lines; after an edit the window calls
// reset(), since every edit rebuilds the selection anyway.
#include <QAbstractListModel>
#include <string>

#include "model/macro_document.h"

namespace quillon::ui {

class StepListModel : public QAbstractListModel {
 public:
  // The raw CP932 line as a QByteArray.
  static constexpr int kLineRole = Qt::UserRole + 1;

  StepListModel(model::MacroDocument& document, model::ListKind kind, QObject* parent = nullptr);

  model::ListKind kind() const { return kind_; }
  const std::vector<std::string>& lines() const { return document_.list(kind_); }
  std::vector<std::string>& lines() { return document_.list(kind_); }
  void reset();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // Display: the line in UTF-8 (for accessibility and tool tips).
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  model::MacroDocument& document_;
  model::ListKind kind_;
};

}  // namespace quillon::ui
