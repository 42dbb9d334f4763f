#include "ui/tray_launcher.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/hot_key_edit.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

void addEntries(QMenu* menu, const std::vector<shell::LauncherEntry>& entries,
                const std::function<void(const std::string&)>& launch) {
  for (const shell::LauncherEntry& e : entries) {
    const QString caption = fromCp932(shell::launcherCaption(e.text));
    if (!e.children.empty()) {
      QMenu* sub = menu->addMenu(caption);
      sub->menuAction()->setStatusTip(fromCp932(shell::launcherPath(e.text)));
      addEntries(sub, e.children, launch);
      continue;
    }
    const std::string path = shell::launcherPath(e.text);
    QAction* item = menu->addAction(caption);
    item->setStatusTip(fromCp932(path));
    QObject::connect(item, &QAction::triggered, menu, [launch, path] { launch(path); });
  }
}

void toItems(QTreeWidgetItem* parent, QTreeWidget* tree,
             const std::vector<shell::LauncherEntry>& entries) {
  for (const shell::LauncherEntry& e : entries) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, fromCp932(e.text));
    toItems(item, tree, e.children);
  }
}

shell::LauncherEntry fromItem(const QTreeWidgetItem* item) {
  shell::LauncherEntry e{toCp932(item->text(0)), {}};
  for (int i = 0; i < item->childCount(); ++i) e.children.push_back(fromItem(item->child(i)));
  return e;
}

}  // namespace

void fillLauncherMenu(QMenu* menu, const std::vector<shell::LauncherEntry>& entries,
                      const std::function<void(const std::string& path)>& launch) {
  menu->clear();
  addEntries(menu, entries, launch);
}

// ---- TfrmTreeItem ----

TfrmTreeItem::TfrmTreeItem(QWidget* parent) : QDialog(parent) {
  setWindowClass(this, "TfrmTreeItem");
  setWindowTitle(text("ﾒﾆｭｰ内容"));
  auto* grid = new QGridLayout(this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("edtName"));
  file_ = new QLineEdit(this);
  file_->setObjectName(QStringLiteral("edtFile"));
  auto* browse = new QToolButton(this);
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(text("開く"));
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QString(), file_->text(),
                                                      text("Stavomatic設定ﾌｧｲﾙ(*.stv)"));
    if (!path.isEmpty()) file_->setText(path);
  });
  grid->addWidget(new QLabel(text("表示名："), this), 0, 0);
  grid->addWidget(name_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(text("ﾌｧｲﾙ名："), this), 1, 0);
  grid->addWidget(file_, 1, 1);
  grid->addWidget(browse, 1, 2);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(text("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(text("ｷｬﾝｾﾙ(&C)"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, 2, 0, 1, 3);
  resize(420, sizeHint().height());
}

void TfrmTreeItem::setFields(const QString& name, const QString& file) {
  name_->setText(name);
  file_->setText(file);
}

QString TfrmTreeItem::entryText() const {
  return file_->text().isEmpty() ? name_->text() : name_->text() + ';' + file_->text();
}

void TfrmTreeItem::accept() {
  if (name_->text().trimmed().isEmpty()) {
    askOrTell(this, QMessageBox::Warning, text("表示名を設定してください。\n"), QMessageBox::Ok);
    return;
  }
  QDialog::accept();
}

// ---- TfrmTreeView ----

TfrmTreeView::TfrmTreeView(const LauncherSettings& settings, QWidget* parent) : QDialog(parent) {
  setWindowClass(this, "TfrmTreeView");
  setWindowTitle(text("ﾄﾚｲﾗﾝﾁｬｰ設定"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  toItems(nullptr, tree_, settings.entries);
  tree_->expandAll();
  left->addWidget(tree_, 1);
  popup_ = new QCheckBox(text("ﾎｯﾄｷｰでﾄﾚｲﾗﾝﾁｬｰのﾒﾆｭｰをﾎﾟｯﾌﾟｱｯﾌﾟする"), this);
  popup_->setObjectName(QStringLiteral("chkTrayLaunchPopup"));
  popup_->setChecked(settings.popupEnabled);
  hotKey_ = new HotKeyEdit(this);
  hotKey_->setObjectName(QStringLiteral("hotTrayLaunchPopup"));
  hotKey_->setShortcut(model::textToShortcut(settings.popupHotkey).value_or(model::Shortcut{}));
  hotKey_->setEnabled(popup_->isChecked());
  connect(popup_, &QCheckBox::clicked, this, [this] { hotKey_->setEnabled(popup_->isChecked()); });
  left->addWidget(popup_);
  left->addWidget(hotKey_);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto button = [this, right](const char* caption, void (TfrmTreeView::*slot)(), bool selection) {
    auto* b = new QPushButton(text(caption), this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    right->addWidget(b);
    if (selection) needSelection_.push_back(b);
    return b;
  };
  button("新規ﾒﾆｭｰの追加(&A)", &TfrmTreeView::addEntry, false);
  button("ｻﾌﾞﾒﾆｭｰの追加(&S)", &TfrmTreeView::addSubEntry, true);
  button("編集(&E)", &TfrmTreeView::editEntry, true);
  button("削除(&D)", &TfrmTreeView::deleteEntry, true);
  button("上へ移動(&U)", &TfrmTreeView::moveUp, true);
  button("下へ移動(&D)", &TfrmTreeView::moveDown, true);
  right->addStretch(1);
  auto* ok = new QPushButton(text("&OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ(&C)"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* help = new QPushButton(text("ﾍﾙﾌﾟ(&H)"), this);
  help->setEnabled(false);  // no help file on this system
  for (QPushButton* b : {ok, cancel, help}) right->addWidget(b);
  layout->addLayout(right);
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { refreshButtons(); });
  refreshButtons();
  resize(480, 320);
}

void TfrmTreeView::refreshButtons() {
  const bool selected = tree_->currentItem() && tree_->currentItem()->isSelected();
  for (QWidget* w : needSelection_) w->setEnabled(selected);
}

LauncherSettings TfrmTreeView::settings() const {
  LauncherSettings s;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    s.entries.push_back(fromItem(tree_->topLevelItem(i)));
  }
  s.popupHotkey = model::shortcutToText(hotKey_->shortcut());
  s.popupEnabled = popup_->isChecked();
  return s;
}

std::optional<QString> TfrmTreeView::ask(const QString& name, const QString& file) {
  if (prompt_) return prompt_(name, file);
  TfrmTreeItem dialog(this);
  dialog.setFields(name, file);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.entryText();
}

void TfrmTreeView::addEntry() {
  const auto entry = ask({}, {});
  if (!entry) return;
  auto* item = new QTreeWidgetItem(tree_);
  item->setText(0, *entry);
}

void TfrmTreeView::addSubEntry() {
  QTreeWidgetItem* parent = tree_->currentItem();
  if (!parent) return;
  const auto entry = ask({}, {});
  if (!entry) return;
  auto* item = new QTreeWidgetItem(parent);
  item->setText(0, *entry);
  parent->setExpanded(true);
}

void TfrmTreeView::editEntry() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  const auto fields = shell::splitLauncherText(toCp932(item->text(0)));
  const auto entry =
      ask(fromCp932(fields[0]), fields.size() > 1 ? fromCp932(fields[1]) : QString());
  if (entry) item->setText(0, *entry);
}

void TfrmTreeView::deleteEntry() {
  delete tree_->currentItem();
  refreshButtons();
}

namespace {

// The item's siblings: its parent's children or the top level.
struct Siblings {
  QTreeWidget* tree;
  QTreeWidgetItem* parent;
  int count() const { return parent ? parent->childCount() : tree->topLevelItemCount(); }
  int indexOf(QTreeWidgetItem* item) const {
    return parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
  }
  QTreeWidgetItem* take(int i) const {
    return parent ? parent->takeChild(i) : tree->takeTopLevelItem(i);
  }
  void insert(int i, QTreeWidgetItem* item) const {
    if (parent) {
      parent->insertChild(i, item);
    } else {
      tree->insertTopLevelItem(i, item);
    }
  }
};

void swapWithPrevious(QTreeWidget* tree, QTreeWidgetItem* item, int offset) {
  const Siblings siblings{tree, item->parent()};
  const int index = siblings.indexOf(item);
  const int other = index + offset;
  if (other < 0 || other >= siblings.count()) return;
  // Taking an item collapses its sub-entries: keep them as they were.
  std::vector<QTreeWidgetItem*> expanded;
  std::function<void(QTreeWidgetItem*)> remember = [&](QTreeWidgetItem* i) {
    if (i->isExpanded()) expanded.push_back(i);
    for (int c = 0; c < i->childCount(); ++c) remember(i->child(c));
  };
  remember(item);
  QTreeWidgetItem* taken = siblings.take(index);
  siblings.insert(other, taken);
  for (QTreeWidgetItem* i : expanded) i->setExpanded(true);
  tree->setCurrentItem(taken);
}

}  // namespace

void TfrmTreeView::moveUp() {
  if (QTreeWidgetItem* item = tree_->currentItem()) swapWithPrevious(tree_, item, -1);
}

void TfrmTreeView::moveDown() {
  if (QTreeWidgetItem* item = tree_->currentItem()) swapWithPrevious(tree_, item, +1);
}

}  // namespace quillon::ui
