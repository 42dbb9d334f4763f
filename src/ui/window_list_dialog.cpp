#include "ui/window_list_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

using targeting::WindowListUse;

QTreeWidget* listView(const char* name, const QStringList& headers, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setHeaderLabels(headers);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setMinimumSize(560, 240);
  return list;
}

void fitColumns(QTreeWidget* list) {
  for (int c = 0; c + 1 < list->columnCount(); ++c) list->resizeColumnToContents(c);
}

int rowOf(const QTreeWidget* list) {
  return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

}  // namespace

TfrmTitle::TfrmTitle(PickerServices services, WindowListUse use, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), model_(s_.windows, use, s_.productName) {
  setObjectName(QStringLiteral("TfrmTitle"));
  setWindowTitle(text("ｳｨﾝﾄﾞｳ一覧"));
  setFont(windowFont());
  setModal(true);
  auto* root = new QVBoxLayout(this);
  const bool resolution = use == WindowListUse::Resolution;
  const bool adjust = use == WindowListUse::Adjust;
  if (resolution) {
    list_ = listView("ListView1", {text("解像度")}, this);
  } else {
    list_ =
        listView("ListView1", {QString(), text("ﾀｲﾄﾙ名"), text("ｸﾗｽ名"), text("位置・ｻｲｽﾞ")}, this);
  }
  root->addWidget(list_, 1);

  if (!resolution && !adjust) {
    auto* options = new QHBoxLayout;
    auto* way = new QGroupBox(text("指定方法"), this);
    auto* wayRows = new QVBoxLayout(way);
    keys_ = new QButtonGroup(this);
    const char* names[] = {"radTitle", "radClass", "radTC"};
    const char* captions[] = {"ﾀｲﾄﾙ名で指定", "ｸﾗｽ名で指定", "ﾀｲﾄﾙ&&ｸﾗｽ名で指定"};
    for (int i = 0; i < 3; ++i) {
      auto* r = new QRadioButton(text(captions[i]), way);
      r->setObjectName(QString::fromLatin1(names[i]));
      keys_->addButton(r, i);
      wayRows->addWidget(r);
    }
    keys_->button(0)->setChecked(true);
    options->addWidget(way);
    auto* match = new QGroupBox(text("一致方法"), this);
    auto* matchRows = new QVBoxLayout(match);
    radExact_ = new QRadioButton(text("絶対指定"), match);
    radExact_->setObjectName(QStringLiteral("radZettai"));
    radPartial_ = new QRadioButton(text("あいまい指定"), match);
    radPartial_->setObjectName(QStringLiteral("radAimai"));
    radExact_->setChecked(true);
    matchRows->addWidget(radExact_);
    matchRows->addWidget(radPartial_);
    matchRows->addStretch(1);
    options->addWidget(match);
    auto* checks = new QVBoxLayout;
    chkVisible_ = new QCheckBox(text("見えるものだけ"), this);
    chkVisible_->setObjectName(QStringLiteral("chkVisible"));
    chkVisible_->setChecked(true);
    checks->addWidget(chkVisible_);
    if (use == WindowListUse::Activate) {
      chkPosition_ = new QCheckBox(text("位置・ｻｲｽﾞも指定(&S)"), this);
      chkPosition_->setObjectName(QStringLiteral("chkPosition"));
      checks->addWidget(chkPosition_);
    }
    checks->addStretch(1);
    options->addLayout(checks);
    options->addStretch(1);
    root->addLayout(options);
    connect(keys_, &QButtonGroup::idClicked, this, [this] { refreshStates(); });
    connect(chkVisible_, &QCheckBox::toggled, this, [this] { refresh(); });
  }
  if (adjust) {
    chkTitle_ = new QCheckBox(text("ﾀｲﾄﾙ名も指定(&T)"), this);
    chkTitle_->setObjectName(QStringLiteral("chkTitle"));
    root->addWidget(chkTitle_);
  }

  auto* buttons = new QHBoxLayout;
  auto* btnKosin = new QPushButton(text("ﾘｽﾄを更新"), this);
  btnKosin->setObjectName(QStringLiteral("btnKosin"));
  buttons->addWidget(btnKosin);
  buttons->addStretch(1);
  btnOK_ = new QPushButton(text("指定する"), this);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnOK_->setDefault(true);
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK_);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  connect(btnKosin, &QPushButton::clicked, this, [this] { refresh(); });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { refreshStates(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { confirm(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  refresh();
}

void TfrmTitle::refresh() {
  list_->clear();
  if (model_.use() == WindowListUse::Resolution) {
    if (s_.displayModes) model_.refreshModes(*s_.displayModes);
    for (const std::string& mode : model_.modes()) {
      list_->addTopLevelItem(new QTreeWidgetItem({fromCp932(mode)}));
    }
  } else {
    if (chkVisible_) model_.setVisibleOnly(chkVisible_->isChecked());
    model_.refresh();
    for (const targeting::WindowListRow& row : model_.rows()) {
      list_->addTopLevelItem(
          new QTreeWidgetItem({fromCp932(row.mark), fromCp932(row.window.title),
                               fromCp932(row.window.className), fromCp932(row.position)}));
    }
  }
  fitColumns(list_);
  refreshStates();
}

void TfrmTitle::refreshStates() {
  btnOK_->setEnabled(list_->currentItem() != nullptr);
  if (!keys_) return;
  // Both names are always matched exactly.
  const bool both = keys_->checkedId() == 2;
  radPartial_->setEnabled(!both);
  if (both) radExact_->setChecked(true);
}

void TfrmTitle::confirm() {
  model_.pick(rowOf(list_));
  if (keys_) {
    model_.key = static_cast<targeting::WindowKey>(keys_->checkedId());
    model_.exact = radExact_->isChecked();
  }
  model_.withPosition = chkPosition_ && chkPosition_->isChecked();
  model_.withTitle = chkTitle_ && chkTitle_->isChecked();
  written_ = model_.compose();
  if (written_) accept();
}

std::optional<std::string> TfrmTitle::run() {
  setWindowClass(this, "TfrmTitle");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

TfrmSearchButton::TfrmSearchButton(PickerServices services, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), model_(s_.windows, *s_.controls) {
  setObjectName(QStringLiteral("TfrmSearchButton"));
  setWindowTitle(text("ﾎﾞﾀﾝ一覧"));
  setFont(windowFont());
  setModal(true);
  auto* root = new QVBoxLayout(this);
  auto* way = new QGroupBox(text("親ｳｨﾝﾄﾞｳの指定"), this);
  auto* wayRow = new QHBoxLayout(way);
  parents_ = new QButtonGroup(this);
  const char* names[] = {"radAll", "radTitle", "radClass", "radTC"};
  const char* captions[] = {"全ｳｨﾝﾄﾞｳが対象", "ﾀｲﾄﾙ名で指定", "ｸﾗｽ名で指定", "ﾀｲﾄﾙ&&ｸﾗｽ名で指定"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(text(captions[i]), way);
    r->setObjectName(QString::fromLatin1(names[i]));
    parents_->addButton(r, i);
    wayRow->addWidget(r);
  }
  parents_->button(0)->setChecked(true);
  wayRow->addStretch(1);
  root->addWidget(way);
  windows_ = listView("lvWindow", {text("ﾀｲﾄﾙ名"), text("ｸﾗｽ名")}, this);
  windows_->setMinimumHeight(150);
  root->addWidget(windows_, 1);
  buttons_ = listView("lvButton", {QString(), text("ﾎﾞﾀﾝ名")}, this);
  buttons_->setMinimumHeight(120);
  root->addWidget(buttons_, 1);
  root->addWidget(new QLabel(
      text("※ ○は有効、×は無効なﾎﾞﾀﾝです。判定時に有効なﾎﾞﾀﾝだけが表示されているとみなされます。"),
      this));
  auto* buttons = new QHBoxLayout;
  auto* btnKosin = new QPushButton(text("ﾘｽﾄを更新"), this);
  btnKosin->setObjectName(QStringLiteral("btnKosin"));
  buttons->addWidget(btnKosin);
  buttons->addStretch(1);
  auto* ok = new QPushButton(text("指定する"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  connect(btnKosin, &QPushButton::clicked, this, [this] { refresh(); });
  connect(windows_, &QTreeWidget::currentItemChanged, this, [this] { showButtons(); });
  connect(buttons_, &QTreeWidget::itemDoubleClicked, this, [this] { confirm(); });
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  refresh();
}

void TfrmSearchButton::refresh() {
  windows_->clear();
  buttons_->clear();
  model_.refresh();
  for (const platform::WindowInfo& w : model_.windows()) {
    windows_->addTopLevelItem(new QTreeWidgetItem({fromCp932(w.title), fromCp932(w.className)}));
  }
  fitColumns(windows_);
}

void TfrmSearchButton::showButtons() {
  buttons_->clear();
  model_.pickWindow(rowOf(windows_));
  for (const targeting::ButtonRow& b : model_.buttons()) {
    buttons_->addTopLevelItem(new QTreeWidgetItem({fromCp932(b.mark), fromCp932(b.control.text)}));
  }
  fitColumns(buttons_);
}

void TfrmSearchButton::confirm() {
  model_.parent = static_cast<targeting::ButtonParent>(parents_->checkedId());
  model_.pickButton(rowOf(buttons_));
  written_ = model_.compose();
  if (written_) accept();
}

std::optional<std::string> TfrmSearchButton::run() {
  setWindowClass(this, "TfrmSearchButton");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

}  // namespace quillon::ui
