#include "ui/object_browser_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/cp932.h"
#include "ui/fonts.h"
#include "ui/item_editor_dialog.h"
#include "ui/message_boxes.h"
#include "ui/qt_prompter.h"
#include "ui/window_class.h"
#include "ui/qt_text.h"

namespace quillon::ui {
namespace {

using Op = targeting::ControlOperation;

// The operation buttons, in rows of three: clicks and texts, check boxes,
// entries, scrolling, then the input method and the control's state.
constexpr Op kOperationOrder[] = {
    Op::Click,
    Op::Focus,
    Op::GetText,
    Op::SetText,
    Op::AppendText,
    Op::SendEncrypted,
    Op::CheckOn,
    Op::CheckOff,
    Op::GetCheck,
    Op::CheckOnByClick,
    Op::CheckOffByClick,
    Op::ComboSelectStart,
    Op::ComboSelectExact,
    Op::SelectTab,
    Op::DateTime,
    Op::ScrollVertical,
    Op::ScrollHorizontal,
    Op::Wheel,
    Op::ImeOn,
    Op::ImeOff,
    Op::Enable,
    Op::Disable,
    Op::GetEnabled,
};
constexpr int kOperationColumns = 3;

// Item data: the row of the model's list, or the menu command.
constexpr int kDataRole = Qt::UserRole;

QTreeWidget* listView(const char* name, const QStringList& headers, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setHeaderLabels(headers);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

void fitColumns(QTreeWidget* list) {
  for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
}

}  // namespace

TfrmMenuID::TfrmMenuID(ObjectBrowserServices services, const std::string& parameter,
                       QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      model_(services_.windows, services_.controls, services_.cipherKey) {
  setObjectName(QStringLiteral("frmMenuID"));
  setWindowTitle(text("ｵﾌﾞｼﾞｪｸﾄﾌﾞﾗｳｻﾞ"));
  setFont(windowFont());
  setModal(true);
  build();
  model_.load(parameter);
  loadFromModel();
  connectControls();
}

TfrmMenuID::~TfrmMenuID() = default;

void TfrmMenuID::build() {
  auto* root = new QVBoxLayout(this);
  root->addWidget(buildWindowPart(), 3);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabMode"));
  tabs_->addTab(buildObjectPage(), text("ｵﾌﾞｼﾞｪｸﾄ(&O)"));
  tabs_->addTab(buildMenuPage(), text("ﾒﾆｭｰ(&M)"));
  root->addWidget(tabs_, 4);

  auto* valueRow = new QGridLayout;
  lblValue_ = new QLabel(this);
  lblValue_->setObjectName(QStringLiteral("lblValue"));
  txtValue_ = new QLineEdit(this);
  txtValue_->setObjectName(QStringLiteral("txtValue"));
  lblValue_->setBuddy(txtValue_);
  // As wide as the widest label, so that the field does not move when the
  // operation changes.
  int widest = 0;
  for (const Op op : kOperationOrder) {
    const targeting::BrowserValueField field = targeting::valueFieldFor(op);
    if (!field.used) continue;
    lblValue_->setText(fromCp932(field.label) + text("(&S)："));
    widest = std::max(widest, lblValue_->sizeHint().width());
  }
  lblValue_->setMinimumWidth(widest);
  auto* paramLabel = new QLabel(text("設定内容(&P)："), this);
  txtParam_ = new QLineEdit(this);
  txtParam_->setObjectName(QStringLiteral("txtParam"));
  txtParam_->setReadOnly(true);
  paramLabel->setBuddy(txtParam_);
  valueRow->addWidget(lblValue_, 0, 0);
  valueRow->addWidget(txtValue_, 0, 1);
  valueRow->addWidget(paramLabel, 1, 0);
  valueRow->addWidget(txtParam_, 1, 1);
  root->addLayout(valueRow);

  auto* bottom = new QHBoxLayout;
  btnTest_ = new QPushButton(text("ﾃｽﾄ実行(&X)"), this);
  btnTest_->setObjectName(QStringLiteral("btnTest"));
  btnTest_->setToolTip(text("選択中の操作を今すぐ実行します"));
  bottom->addWidget(btnTest_);
  bottom->addStretch(1);
  btnOK_ = new QPushButton(QStringLiteral("OK"), this);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(btnOK_);
  bottom->addWidget(btnCancel_);
  root->addLayout(bottom);

  QWidget* order[] = {lstWindow_, chkVisible_, btnRefresh_,    btnSaveWindows_,
                      optTitle_,  optClass_,   optBoth_,       chkHidden_,
                      tabs_,      lstControl_, btnSaveTargets_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  QWidget* previous = btnSaveTargets_;
  for (QAbstractButton* b : operations_->buttons()) {
    setTabOrder(previous, b);
    previous = b;
  }
  QWidget* tail[] = {previous, treeMenu_, txtValue_, txtParam_, btnTest_, btnOK_, btnCancel_};
  for (std::size_t i = 0; i + 1 < std::size(tail); ++i) setTabOrder(tail[i], tail[i + 1]);
  resize(sizeHint().expandedTo(QSize(720, 640)));
}

QWidget* TfrmMenuID::buildWindowPart() {
  auto* part = new QWidget(this);
  auto* layout = new QVBoxLayout(part);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout;
  auto* label = new QLabel(text("ｳｨﾝﾄﾞｳ一覧(&L)："), part);
  top->addWidget(label);
  top->addStretch(1);
  chkVisible_ = new QCheckBox(text("見えているものだけ(&V)"), part);
  chkVisible_->setObjectName(QStringLiteral("chkVisible"));
  top->addWidget(chkVisible_);
  btnRefresh_ = new QPushButton(text("最新の情報に更新(&R)"), part);
  btnRefresh_->setObjectName(QStringLiteral("btnRefresh"));
  top->addWidget(btnRefresh_);
  layout->addLayout(top);

  lstWindow_ =
      listView("lstWindow", {text("表示"), text("ﾀｲﾄﾙ"), text("ｸﾗｽ"), text("ﾊﾝﾄﾞﾙ")}, part);
  label->setBuddy(lstWindow_);
  layout->addWidget(lstWindow_, 1);

  auto* wayRow = new QHBoxLayout;
  auto* way = new QGroupBox(text("親ｳｨﾝﾄﾞｳの指定方法"), part);
  auto* wayLayout = new QHBoxLayout(way);
  optTitle_ = new QRadioButton(text("ﾀｲﾄﾙ名(&T)"), way);
  optTitle_->setObjectName(QStringLiteral("optTitle"));
  optClass_ = new QRadioButton(text("ｸﾗｽ名(&C)"), way);
  optClass_->setObjectName(QStringLiteral("optClass"));
  optBoth_ = new QRadioButton(text("ﾀｲﾄﾙ名&&ｸﾗｽ名(&B)"), way);
  optBoth_->setObjectName(QStringLiteral("optBoth"));
  chkHidden_ = new QCheckBox(text("不可視でも対象にする(&I)"), way);
  chkHidden_->setObjectName(QStringLiteral("chkHidden"));
  for (QWidget* w : {static_cast<QWidget*>(optTitle_), static_cast<QWidget*>(optClass_),
                     static_cast<QWidget*>(optBoth_)}) {
    wayLayout->addWidget(w);
  }
  wayLayout->addSpacing(12);
  wayLayout->addWidget(chkHidden_);
  wayLayout->addStretch(1);
  wayRow->addWidget(way, 1);
  btnSaveWindows_ = new QPushButton(text("ｳｨﾝﾄﾞｳ一覧の書き出し(&W)"), part);
  btnSaveWindows_->setObjectName(QStringLiteral("btnSaveWindows"));
  wayRow->addWidget(btnSaveWindows_, 0, Qt::AlignBottom);
  layout->addLayout(wayRow);
  return part;
}

QWidget* TfrmMenuID::buildObjectPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);

  auto* left = new QVBoxLayout;
  lstControl_ = listView("lstControl", {text("ｵﾌﾞｼﾞｪｸﾄ名"), text("ﾃｷｽﾄ"), text("ﾊﾝﾄﾞﾙ")}, page);
  left->addWidget(lstControl_, 1);
  btnSaveTargets_ = new QPushButton(text("ﾀｰｹﾞｯﾄ一覧の書き出し(&G)"), page);
  btnSaveTargets_->setObjectName(QStringLiteral("btnSaveTargets"));
  left->addWidget(btnSaveTargets_, 0, Qt::AlignLeft);
  layout->addLayout(left, 1);

  auto* box = new QGroupBox(text("操作"), page);
  auto* grid = new QGridLayout(box);
  grid->setSpacing(4);
  operations_ = new QButtonGroup(this);
  operations_->setExclusive(true);
  int i = 0;
  for (const Op op : kOperationOrder) {
    auto* b = new QPushButton(fromCp932(targeting::controlOperationPhrase(op)), box);
    b->setObjectName(QStringLiteral("btnOp%1").arg(static_cast<int>(op)));
    b->setCheckable(true);
    b->setAutoDefault(false);
    operations_->addButton(b, static_cast<int>(op));
    grid->addWidget(b, i / kOperationColumns, i % kOperationColumns);
    ++i;
  }
  layout->addWidget(box, 0, Qt::AlignTop);
  return page;
}

QWidget* TfrmMenuID::buildMenuPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  treeMenu_ = new QTreeWidget(page);
  treeMenu_->setObjectName(QStringLiteral("treeMenu"));
  treeMenu_->setHeaderHidden(true);
  layout->addWidget(treeMenu_);
  return page;
}

void TfrmMenuID::connectControls() {
  connect(chkVisible_, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    model_.setVisibleOnly(on);
    fillWindows();
    fillTargets();
    fillMenu();
    showParameter();
  });
  connect(btnRefresh_, &QPushButton::clicked, this, [this] {
    model_.refreshWindows();
    fillWindows();
    fillTargets();
    fillMenu();
    showParameter();
  });
  connect(lstWindow_, &QTreeWidget::currentItemChanged, this, [this] {
    if (!loading_) onWindowPicked();
  });
  const auto wayPicked = [this](targeting::ParentBy by) {
    return [this, by](bool checked) {
      if (loading_ || !checked) return;
      model_.setParentBy(by);
      showParameter();
    };
  };
  connect(optTitle_, &QRadioButton::toggled, this, wayPicked(targeting::ParentBy::Title));
  connect(optClass_, &QRadioButton::toggled, this, wayPicked(targeting::ParentBy::Class));
  connect(optBoth_, &QRadioButton::toggled, this, wayPicked(targeting::ParentBy::TitleAndClass));
  connect(chkHidden_, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    model_.setIncludeHidden(on);
    showParameter();
  });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (loading_) return;
    model_.setMenuMode(index == 1);
    showOperation();
    showParameter();
  });
  connect(lstControl_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (loading_ || !item) return;
    model_.pickControl(item->data(0, kDataRole).toInt());
    showOperation();
    showParameter();
  });
  connect(operations_, &QButtonGroup::buttonClicked, this,
          [this](QAbstractButton* button) { onOperationClicked(button); });
  connect(treeMenu_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { onMenuPicked(item); });
  connect(txtValue_, &QLineEdit::textEdited, this, [this](const QString& value) {
    model_.setValue(toCp932(value));
    showParameter();
  });
  connect(btnSaveWindows_, &QPushButton::clicked, this,
          [this] { exportList(model_.windowListText(), targeting::windowListFileName()); });
  connect(btnSaveTargets_, &QPushButton::clicked, this,
          [this] { exportList(model_.controlListText(), targeting::targetListFileName()); });
  connect(btnTest_, &QPushButton::clicked, this, [this] { runTest(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { acceptParameter(); });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmMenuID::loadFromModel() {
  loading_ = true;
  chkVisible_->setChecked(model_.visibleOnly());
  loading_ = false;
  fillWindows();
  fillTargets();
  fillMenu();
  showWay();
  showOperation();
  showParameter();
}

void TfrmMenuID::fillWindows() {
  loading_ = true;
  lstWindow_->clear();
  const auto& rows = model_.windows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const targeting::BrowserWindowRow& r = rows[i];
    auto* item = new QTreeWidgetItem(
        lstWindow_, {fromCp932(r.mark), fromCp932(r.window.title), fromCp932(r.window.className),
                     QString::fromStdString(r.handle)});
    item->setData(0, kDataRole, static_cast<int>(i));
  }
  fitColumns(lstWindow_);
  if (QTreeWidgetItem* picked = lstWindow_->topLevelItem(model_.pickedWindow())) {
    lstWindow_->setCurrentItem(picked);
    lstWindow_->scrollToItem(picked);
  }
  loading_ = false;
}

void TfrmMenuID::fillTargets() {
  loading_ = true;
  lstControl_->clear();
  const auto& rows = model_.controls();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const targeting::BrowserControlRow& r = rows[i];
    auto* item =
        new QTreeWidgetItem(lstControl_, {QString::fromStdString(cp932::toUtf8(r.name)),
                                          fromCp932(r.text), QString::fromStdString(r.handle)});
    item->setData(0, kDataRole, static_cast<int>(i));
    if (!r.control.visible)
      item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
  }
  fitColumns(lstControl_);
  if (QTreeWidgetItem* picked = lstControl_->topLevelItem(model_.pickedControl())) {
    lstControl_->setCurrentItem(picked);
    lstControl_->scrollToItem(picked);
  }
  btnSaveTargets_->setEnabled(!rows.empty());
  loading_ = false;
}

void TfrmMenuID::fillMenu() {
  loading_ = true;
  treeMenu_->clear();
  QTreeWidgetItem* picked = nullptr;
  const std::function<void(QTreeWidgetItem*, const std::vector<targeting::BrowserMenuNode>&)> add =
      [&](QTreeWidgetItem* parent, const std::vector<targeting::BrowserMenuNode>& nodes) {
        for (const targeting::BrowserMenuNode& node : nodes) {
          auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeMenu_);
          item->setText(0, fromCp932(node.text));
          item->setData(0, kDataRole, node.commandId);
          if (node.commandId > 0 && node.commandId == model_.menuCommand()) picked = item;
          add(item, node.children);
        }
      };
  add(nullptr, model_.menu());
  treeMenu_->expandAll();
  if (picked) {
    treeMenu_->setCurrentItem(picked);
    treeMenu_->scrollToItem(picked);
  }
  loading_ = false;
}

void TfrmMenuID::showWay() {
  loading_ = true;
  const targeting::TargetWay& way = model_.way();
  optTitle_->setChecked(way.by == targeting::ParentBy::Title);
  optClass_->setChecked(way.by == targeting::ParentBy::Class);
  optBoth_->setChecked(way.by == targeting::ParentBy::TitleAndClass);
  chkHidden_->setChecked(way.includeHidden);
  tabs_->setCurrentIndex(way.menu ? 1 : 0);
  loading_ = false;
}

void TfrmMenuID::showOperation() {
  const auto operation = model_.operation();
  operations_->setExclusive(false);
  for (QAbstractButton* b : operations_->buttons()) {
    b->setChecked(operation && operations_->id(b) == static_cast<int>(*operation));
  }
  operations_->setExclusive(true);
  const targeting::BrowserValueField field = model_.valueField();
  lblValue_->setText(field.used ? fromCp932(field.label) + text("(&S)：") : text("値："));
  lblValue_->setEnabled(field.used);
  txtValue_->setEnabled(field.used);
  txtValue_->setText(field.used ? fromCp932(model_.value()) : QString());
}

void TfrmMenuID::showParameter() {
  const targeting::BrowserParameter p = model_.parameter();
  txtParam_->setText(p.text ? fromCp932(*p.text) : QString());
  txtParam_->setToolTip(fromCp932(p.error));
  btnOK_->setEnabled(p.text.has_value());
  btnTest_->setEnabled(p.text.has_value() && p.error.empty() && services_.test);
}

void TfrmMenuID::onWindowPicked() {
  QTreeWidgetItem* item = lstWindow_->currentItem();
  model_.pickWindow(item ? item->data(0, kDataRole).toInt() : -1);
  fillTargets();
  fillMenu();
  showWay();
  showParameter();
}

void TfrmMenuID::onOperationClicked(QAbstractButton* button) {
  const auto op = static_cast<Op>(operations_->id(button));
  if (const auto question = targeting::questionFor(op)) {
    const std::string initial = model_.operation() == op ? model_.value() : std::string();
    const std::optional<std::string> answer = ask(question->caption, question->prompt, initial);
    if (!answer) {
      showOperation();  // the earlier choice stands
      return;
    }
    model_.pickOperation(op);
    model_.setValue(*answer);
  } else {
    model_.pickOperation(op);
  }
  showOperation();
  showParameter();
  if (txtValue_->isEnabled()) {
    txtValue_->setFocus();
    txtValue_->selectAll();
  }
}

void TfrmMenuID::onMenuPicked(QTreeWidgetItem* item) {
  if (loading_) return;
  const int command = item ? item->data(0, kDataRole).toInt() : 0;
  model_.pickMenuCommand(command > 0 ? command : 0);
  showParameter();
}

void TfrmMenuID::runTest() {
  const targeting::BrowserParameter p = model_.parameter();
  if (!p.text || !services_.test) return;
  const std::string message = services_.test(*p.text);
  if (!message.empty()) tell(message);
}

void TfrmMenuID::acceptParameter() {
  const targeting::BrowserParameter p = model_.parameter();
  if (!p.error.empty()) {
    tell(p.error);
    return;
  }
  if (!p.text) return;
  written_ = *p.text;
  accept();
}

std::optional<std::string> TfrmMenuID::run() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

void TfrmMenuID::exportList(const std::string& content, const std::string& proposed) {
  std::optional<std::string> path;
  if (chooseSavePath_) {
    path = chooseSavePath_(proposed);
  } else {
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), fromCp932(proposed),
                                                        qtFileFilter(kAllFilesFilter));
    if (!chosen.isEmpty()) path = chosen.toStdString();
  }
  if (!path) return;
  QFile file(QString::fromStdString(*path));
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(content.data(), static_cast<qint64>(content.size())) ==
                           static_cast<qint64>(content.size()) &&
                       file.flush();
  if (!written) tell(cp932::sj("ﾌｧｲﾙに書き込めませんでした。\r\n") + cp932::fromUtf8(*path));
}

void TfrmMenuID::tell(const std::string& message) {
  if (tell_) {
    tell_(message);
    return;
  }
  askOrTell(this, QMessageBox::Information, fromCp932(message), QMessageBox::Ok);
}

std::optional<std::string> TfrmMenuID::ask(const std::string& caption, const std::string& prompt,
                                           const std::string& initial) {
  if (ask_) return ask_(caption, prompt);
  QtPrompter prompter(this);
  return prompter.inputBox(caption, prompt, initial);
}

void TfrmMenuID::showEvent(QShowEvent* event) {
  setWindowClass(this, "TfrmMenuID");
  QDialog::showEvent(event);
}

}  // namespace quillon::ui
