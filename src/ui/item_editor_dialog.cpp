#include "ui/item_editor_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/kind_table.h"
#include "ops/text_cipher.h"
#include "platform/cp932.h"
#include "shell/interface_settings.h"
#include "shell/registry_settings.h"
#include "shell/window_placement.h"
#include "ui/cp932_limit.h"
#include "ui/fonts.h"
#include "ui/item_editor_keys.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/special_dialogs.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

QSpinBox* spinBox(const char* name, int low, int high, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(low, high);
  box->setAlignment(Qt::AlignRight);
  return box;
}

// The combo boxes keep each entry's CP932 bytes beside its text.
void fillCombo(QComboBox* combo, const std::vector<std::string>& entries,
               const std::string& current) {
  combo->clear();
  for (const std::string& entry : entries) {
    combo->addItem(fromCp932(entry),
                   QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
  }
  combo->setCurrentIndex(
      combo->findData(QByteArray(current.data(), static_cast<qsizetype>(current.size()))));
}

std::string comboBytes(const QComboBox* combo, int index) {
  return combo->itemData(index).toByteArray().toStdString();
}

bool builtHere(model::ParameterDialog dialog) {
  using D = model::ParameterDialog;
  return dialog == D::RelativeMenu || dialog == D::SoundFile || dialog == D::TextFile ||
         dialog == D::MacroFile || forms::hasParameterForm(dialog);
}

}  // namespace

QString qtFileFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the last parentheses of the entry.
    if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))) {
      filters << description;
    } else {
      filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
  }
  return filters.join(QStringLiteral(";;"));
}

TfrmEdit::TfrmEdit(const StepEditRequest& request, platform::Registry* registry, QWidget* parent)
    : QDialog(parent),
      model_(request.list, request.lines, request.index, request.kindOffered),
      currentChanged_(request.currentChanged),
      registry_(registry) {
  setObjectName(QStringLiteral("frmEdit"));
  setFont(windowFont());
  setModal(true);
  build();
  connectControls();
  loadControls();
}

TfrmEdit::~TfrmEdit() = default;

void TfrmEdit::build() {
  auto* root = new QVBoxLayout(this);
  root->setSpacing(6);

  // Kind, delay and target point.
  auto* top = new QHBoxLayout;
  cmbClick_ = new QComboBox(this);
  cmbClick_->setObjectName(QStringLiteral("cmbClick"));
  cmbClick_->setEditable(false);
  cmbClick_->setMaxVisibleItems(24);
  top->addWidget(cmbClick_);
  top->addSpacing(8);
  auto* delayLabel = new QLabel(text("実行までの間隔："), this);
  speTime_ = spinBox("speTime", 0, kMaxDelay, this);
  delayLabel->setBuddy(speTime_);
  top->addWidget(delayLabel);
  top->addWidget(speTime_);
  top->addWidget(new QLabel(text("秒"), this));
  top->addSpacing(8);
  for (const char* caption : {"(移動位置)", "横："}) {
    positionLabels_.push_back(new QLabel(text(caption), this));
    top->addWidget(positionLabels_.back());
  }
  speKokiX_ = spinBox("speKokiX", kMinCoordinate, kMaxCoordinate, this);
  top->addWidget(speKokiX_);
  positionLabels_.push_back(new QLabel(text("縦："), this));
  top->addWidget(positionLabels_.back());
  speKokiY_ = spinBox("speKokiY", kMinCoordinate, kMaxCoordinate, this);
  top->addWidget(speKokiY_);
  top->addStretch(1);
  root->addLayout(top);

  // Parameter.
  lblKey_ = new QLabel(this);
  lblKey_->setObjectName(QStringLiteral("lblKey"));
  lblKey_->setWordWrap(true);
  root->addWidget(lblKey_);
  auto* parameterRow = new QHBoxLayout;
  txtKey_ = new ColumnMemo(this);
  txtKey_->setObjectName(QStringLiteral("txtKey"));
  txtKey_->setFixedHeight(txtKey_->fontMetrics().lineSpacing() * 3 + 12);
  parameterRow->addWidget(txtKey_, 1);
  btnIntelli_ = new QToolButton(this);
  btnIntelli_->setObjectName(QStringLiteral("btnIntelli"));
  btnIntelli_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btnIntelli_->setIconSize(QSize(20, 20));
  parameterRow->addWidget(btnIntelli_, 0, Qt::AlignTop);
  root->addLayout(parameterRow);
  keyButtons_ = buildKeyButtons();
  root->addWidget(keyButtons_);

  // Per pass (Repeat list).
  auto* passRow = new QHBoxLayout;
  chkPara_ = new QCheckBox(text("繰り返すたびにｷｰﾎﾞｰﾄﾞ操作の実行回数を増加(&R)"), this);
  chkPara_->setObjectName(QStringLiteral("chkPara"));
  passRow->addWidget(chkPara_);
  passRow->addSpacing(8);
  for (const char* caption : {"(繰り返すたびに移動する量)", "横："}) {
    passLabels_.push_back(new QLabel(text(caption), this));
    passRow->addWidget(passLabels_.back());
  }
  speParaX_ = spinBox("speParaX", kMinCoordinate, kMaxCoordinate, this);
  passRow->addWidget(speParaX_);
  passLabels_.push_back(new QLabel(text("縦："), this));
  passRow->addWidget(passLabels_.back());
  speParaY_ = spinBox("speParaY", kMinCoordinate, kMaxCoordinate, this);
  passRow->addWidget(speParaY_);
  passRow->addStretch(1);
  root->addLayout(passRow);

  auto* commentRow = new QHBoxLayout;
  auto* commentLabel = new QLabel(text("ｺﾒﾝﾄ："), this);
  txtComment_ = new QLineEdit(this);
  txtComment_->setObjectName(QStringLiteral("txtComment"));
  commentLabel->setBuddy(txtComment_);
  commentRow->addWidget(commentLabel);
  commentRow->addWidget(txtComment_, 1);
  root->addLayout(commentRow);

  // Condition.
  auto* condition = new QGroupBox(this);
  auto* grid = new QGridLayout(condition);
  chkTitle_ = new QCheckBox(text("条件判断使用(&F)"), condition);
  chkTitle_->setObjectName(QStringLiteral("chkTitle"));
  cmbJyoken_ = new QComboBox(condition);
  cmbJyoken_->setObjectName(QStringLiteral("cmbJyoken"));
  cmbJyoken_->setEditable(false);
  cmbJyoken_->setMaxVisibleItems(20);
  grid->addWidget(chkTitle_, 0, 0);
  grid->addWidget(cmbJyoken_, 0, 1, 1, 4);
  lblTitle_ = new QLabel(condition);
  lblTitle_->setObjectName(QStringLiteral("lblTitle"));
  txtTitle_ = new QLineEdit(condition);
  txtTitle_->setObjectName(QStringLiteral("txtTitle"));
  lblTitle_->setBuddy(txtTitle_);
  btnMini_ = new QPushButton(QStringLiteral("..."), condition);
  btnMini_->setObjectName(QStringLiteral("btnMini"));
  btnMini_->setFixedWidth(btnMini_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  grid->addWidget(lblTitle_, 1, 0, Qt::AlignRight);
  grid->addWidget(txtTitle_, 1, 1);
  grid->addWidget(btnMini_, 1, 2);
  auto* timeoutRow = new QHBoxLayout;
  timeoutRow->addWidget(new QLabel(text("最大"), condition));
  speSaidai_ = spinBox("speSaidai", 0, kMaxDelay, condition);
  timeoutRow->addWidget(speSaidai_);
  timeoutRow->addWidget(new QLabel(text("秒"), condition));
  grid->addLayout(timeoutRow, 1, 3);
  grid->setColumnStretch(1, 1);
  chkTPoint_ = new QCheckBox(text("ﾚｽﾎﾟﾝｽﾀｲﾑを計測する(&T)"), condition);
  chkTPoint_->setObjectName(QStringLiteral("chkTPoint"));
  auto* pointLabel = new QLabel(text("計測ﾎﾟｲﾝﾄ名："), condition);
  txtTPoint_ = new QLineEdit(condition);
  txtTPoint_->setObjectName(QStringLiteral("txtTPoint"));
  pointLabel->setBuddy(txtTPoint_);
  auto* pointRow = new QHBoxLayout;
  pointRow->addWidget(chkTPoint_);
  pointRow->addSpacing(8);
  pointRow->addWidget(pointLabel);
  pointRow->addWidget(txtTPoint_, 1);
  grid->addLayout(pointRow, 2, 0, 1, 4);
  root->addWidget(condition);

  for (QLineEdit* edit : {txtComment_, txtTitle_, txtTPoint_}) limitToColumn(edit);

  // Buttons.
  auto* bottom = new QHBoxLayout;
  lblComment_ = new QLabel(text("この項目はｺﾒﾝﾄｱｳﾄ行です。"), this);
  lblComment_->setObjectName(QStringLiteral("lblComment"));
  QPalette red = lblComment_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lblComment_->setPalette(red);
  btnPrev_ = new QPushButton(text("前の項目に移動"), this);
  btnPrev_->setObjectName(QStringLiteral("btnPrev"));
  btnNext_ = new QPushButton(text("次の項目に移動"), this);
  btnNext_->setObjectName(QStringLiteral("btnNext"));
  btnOK_ = new QPushButton(QStringLiteral("OK"), this);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnCancel_ = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(btnPrev_);
  bottom->addWidget(btnNext_);
  bottom->addSpacing(8);
  bottom->addWidget(lblComment_);
  bottom->addStretch(1);
  bottom->addWidget(btnOK_);
  bottom->addWidget(btnCancel_);
  root->addLayout(bottom);
  // Enter is the dialog's to decide (keyPressEvent), not a default button's.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  QWidget* order[] = {cmbClick_, speTime_,  speKokiX_,  speKokiY_,   txtKey_,    btnIntelli_,
                      chkPara_,  speParaX_, speParaY_,  txtComment_, chkTitle_,  cmbJyoken_,
                      txtTitle_, btnMini_,  speSaidai_, chkTPoint_,  txtTPoint_, btnPrev_,
                      btnNext_,  btnOK_,    btnCancel_};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

QWidget* TfrmEdit::buildKeyButtons() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlKeys"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  auto makeButton = [panel](const QString& caption) {
    auto* b = new QPushButton(caption, panel);
    // A click leaves the caret where it was in the memo.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 10);
    return b;
  };
  int row = 0;
  for (const std::vector<KeyButton>& keys : keyButtonRows()) {
    int column = 0;
    for (const KeyButton& key : keys) {
      QPushButton* b = makeButton(text(key.caption));
      b->setObjectName(QString::fromLatin1(key.name));
      const QString token = QString::fromLatin1(key.token);
      connect(b, &QPushButton::clicked, this, [this, token] { insertToken(token); });
      grid->addWidget(b, row, column++);
    }
    ++row;
  }
  QPushButton* other = makeButton(text("その他"));
  other->setObjectName(QStringLiteral("btnOther"));
  connect(other, &QPushButton::clicked, this, [this] { showMoreKeys(); });
  grid->addWidget(other, row - 1, 10, 1, 2);
  return panel;
}

void TfrmEdit::connectControls() {
  connect(cmbClick_, &QComboBox::activated, this, [this](int index) {
    model_.setKind(comboBytes(cmbClick_, index));
    refreshStates();
  });
  auto number = [this](QSpinBox* box, bool (ItemEditorModel::*set)(int)) {
    connect(box, &QSpinBox::valueChanged, this, [this, box, set](int value) {
      if (loading_) return;
      if (!(model_.*set)(value)) loadControls();
      (void)box;
    });
  };
  number(speTime_, &ItemEditorModel::setDelay);
  number(speKokiX_, &ItemEditorModel::setX);
  number(speKokiY_, &ItemEditorModel::setY);
  number(speParaX_, &ItemEditorModel::setXStep);
  number(speParaY_, &ItemEditorModel::setYStep);
  number(speSaidai_, &ItemEditorModel::setTimeout);
  connect(speSaidai_, &QSpinBox::valueChanged, this, [this] { refreshStates(); });

  connect(txtKey_, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) model_.setParameter(toCp932(txtKey_->text()));
  });
  auto textField = [this](QLineEdit* edit, void (ItemEditorModel::*set)(std::string_view)) {
    connect(edit, &QLineEdit::textChanged, this, [this, set](const QString& value) {
      if (!loading_) (model_.*set)(toCp932(value));
    });
  };
  textField(txtComment_, &ItemEditorModel::setComment);
  textField(txtTitle_, &ItemEditorModel::setConditionParameter);
  textField(txtTPoint_, &ItemEditorModel::setPointName);

  connect(chkPara_, &QCheckBox::toggled, this, [this](bool on) {
    if (!loading_) model_.setRepeatKey(on);
  });
  connect(chkTitle_, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    model_.setCondition(on);
    syncTimeout();
    refreshStates();
  });
  connect(cmbJyoken_, &QComboBox::activated, this, [this](int index) {
    model_.setConditionDescription(comboBytes(cmbJyoken_, index));
    syncTimeout();
    refreshStates();
  });
  connect(chkTPoint_, &QCheckBox::clicked, this, [this](bool on) {
    if (const auto refused = model_.setResponseTime(on)) {
      chkTPoint_->setChecked(false);
      tell(*refused);
    }
    refreshStates();
  });

  connect(btnIntelli_, &QToolButton::clicked, this, [this] { openOption(); });
  connect(btnMini_, &QPushButton::clicked, this, [this] { openPicker(); });
  connect(btnPrev_, &QPushButton::clicked, this, [this] { walk(false); });
  connect(btnNext_, &QPushButton::clicked, this, [this] { walk(true); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { acceptEdit(); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmEdit::loadControls() {
  loading_ = true;
  const ItemFields& f = model_.fields();
  setWindowTitle(fromCp932(model_.caption()));
  fillCombo(cmbClick_, model_.kindChoices(), f.kindTag);
  speTime_->setValue(f.delay);
  speKokiX_->setValue(f.x);
  speKokiY_->setValue(f.y);
  txtKey_->setText(fromCp932(f.parameter));
  chkPara_->setChecked(f.repeatKey);
  speParaX_->setValue(f.xStep);
  speParaY_->setValue(f.yStep);
  txtComment_->setText(fromCp932(f.comment));
  chkTitle_->setChecked(f.condition);
  fillCombo(cmbJyoken_, model_.conditionChoices(), model_.conditionDescription());
  txtTitle_->setText(fromCp932(f.conditionParameter));
  speSaidai_->setValue(f.timeout);
  chkTPoint_->setChecked(f.responseTime);
  txtTPoint_->setText(fromCp932(f.pointName));
  loading_ = false;
  refreshStates();
}

void TfrmEdit::syncTimeout() {
  loading_ = true;
  speSaidai_->setValue(model_.fields().timeout);
  loading_ = false;
}

void TfrmEdit::refreshStates() {
  const FieldStates s = model_.states();
  const KindPresentation kind = model_.presentation();
  speKokiX_->setEnabled(s.position);
  speKokiY_->setEnabled(s.position);
  for (QLabel* label : positionLabels_) label->setEnabled(s.position);
  for (QLabel* label : passLabels_) label->setEnabled(s.perPassSteps);
  chkPara_->setEnabled(s.repeatKey);
  speParaX_->setEnabled(s.perPassSteps);
  speParaY_->setEnabled(s.perPassSteps);
  keyButtons_->setEnabled(s.keyButtons);
  txtKey_->setEnabled(s.parameter);
  lblKey_->setText(fromCp932(kind.instruction));
  btnIntelli_->setToolTip(fromCp932(kind.optionTip));
  // The kinds' own option dialogs come later; until then their button stays off.
  const bool objectBrowser =
      kind.dialog == model::ParameterDialog::Controls && static_cast<bool>(objectBrowser_);
  const bool special = pickers_ && opensSpecialDialog(kind.dialog);
  btnIntelli_->setEnabled(s.option && (builtHere(kind.dialog) || objectBrowser || special));
  cmbJyoken_->setEnabled(s.condition);
  lblTitle_->setText(fromCp932(model_.conditionLabel()));
  lblTitle_->setEnabled(s.conditionParameter);
  txtTitle_->setEnabled(s.conditionParameter);
  const ConditionPicker picker = model_.picker();
  btnMini_->setEnabled(
      s.picker && (picker == ConditionPicker::File || picker == ConditionPicker::FileSize ||
                   picker == ConditionPicker::Time || (pickers_ && opensSpecialPicker(picker))));
  speSaidai_->setEnabled(s.timeout);
  // A time-out of 0 (none) reads as off even where it may be typed.
  QPalette palette = speSaidai_->palette();
  const QPalette standard = QApplication::palette(speSaidai_);
  palette.setColor(QPalette::Active, QPalette::Text,
                   speSaidai_->value() == 0 ? standard.color(QPalette::Disabled, QPalette::Text)
                                            : standard.color(QPalette::Active, QPalette::Text));
  palette.setColor(QPalette::Inactive, QPalette::Text,
                   palette.color(QPalette::Active, QPalette::Text));
  speSaidai_->setPalette(palette);
  chkTPoint_->setEnabled(s.responseTime);
  txtTPoint_->setEnabled(s.pointName);
  lblComment_->setVisible(model_.fields().commentOut == 1);
}

void TfrmEdit::insertToken(const QString& token) {
  if (!txtKey_->isEnabled()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(token);
  txtKey_->setFocus();
  txtKey_->paste();
  clipboard->clear();
}

void TfrmEdit::showMoreKeys() {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("mnuOther"));
  bool first = true;
  for (const std::vector<std::string_view>& group : otherKeyTokens()) {
    if (!first) menu.addSeparator();
    first = false;
    for (const std::string_view token : group) {
      const QString value = QString::fromLatin1(token.data(), static_cast<qsizetype>(token.size()));
      connect(menu.addAction(value), &QAction::triggered, this,
              [this, value] { insertToken(value); });
    }
  }
  menu.exec(QCursor::pos());
}

void TfrmEdit::openOption() {
  using D = model::ParameterDialog;
  const D dialog = model_.presentation().dialog;
  std::optional<std::string> chosen;
  if (dialog == D::RelativeMenu) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuRelative"));
    for (const std::string& tag : model::mouseActionTags()) {
      QAction* a = menu.addAction(fromCp932(tag));
      a->setData(QByteArray(tag.data(), static_cast<qsizetype>(tag.size())));
    }
    if (QAction* a = menu.exec(QCursor::pos())) chosen = a->data().toByteArray().toStdString();
  } else if (dialog == D::SoundFile || dialog == D::TextFile || dialog == D::MacroFile) {
    const char* filter = dialog == D::SoundFile  ? kSoundFilter
                         : dialog == D::TextFile ? kTextFilter
                                                 : kMacroFilter;
    if (const auto path = chooseFile(filter)) chosen = cp932::fromUtf8Strict(*path);
  } else if (dialog == D::Controls && objectBrowser_) {
    chosen = objectBrowser_(this, model_.fields().parameter);
  } else if (forms::hasParameterForm(dialog)) {
    const forms::FormContext context = formContext();
    if (const auto form = forms::parameterForm(dialog, context)) {
      chosen = runForm(*form, context, model_.fields().parameter);
    }
  } else if (pickers_ && opensSpecialDialog(dialog)) {
    chosen = openSpecialDialog(*pickers_, this, dialog, model_.fields().kindTag,
                               model_.fields().parameter);
  }
  // A path that does not fit the column would name another file.
  if (!chosen || chosen->size() > model::columns::kMaxTextBytes) return;
  model_.setParameter(*chosen);
  loading_ = true;
  txtKey_->setText(fromCp932(model_.fields().parameter));
  loading_ = false;
}

void TfrmEdit::setObjectBrowser(ObjectBrowser browse) {
  objectBrowser_ = std::move(browse);
  refreshStates();
}

void TfrmEdit::setPickers(const PickerServices& services) {
  pickers_ = std::make_unique<PickerServices>(services);
  refreshStates();
}

void TfrmEdit::openPicker() {
  if (pickers_ && opensSpecialPicker(model_.picker())) {
    const auto chosen =
        openSpecialPicker(*pickers_, this, model_.picker(), model_.fields().conditionParameter);
    if (chosen && chosen->size() <= model::columns::kMaxTextBytes) {
      txtTitle_->setText(fromCp932(*chosen));
    }
    return;
  }
  const ConditionPicker picker = model_.picker();
  if (picker == ConditionPicker::FileSize || picker == ConditionPicker::Time) {
    const forms::FormContext context = formContext();
    const auto written = runForm(
        forms::conditionForm(picker == ConditionPicker::Time ? forms::ConditionForm::Time
                                                             : forms::ConditionForm::FileSize,
                             context),
        context, model_.fields().conditionParameter);
    if (written) txtTitle_->setText(fromCp932(*written));
    return;
  }
  if (picker != ConditionPicker::File) return;
  const auto path = chooseFile(kAllFilesFilter);
  if (!path) return;
  const auto bytes = cp932::fromUtf8Strict(*path);
  if (!bytes || bytes->size() > model::columns::kMaxTextBytes) return;
  txtTitle_->setText(fromCp932(*bytes));
}

forms::FormContext TfrmEdit::formContext() const {
  forms::FormContext c;
  const FormServices& s = formServices_;
  c.kindTag = model_.fields().kindTag;
  c.cipherKey = s.cipherKey ? s.cipherKey() : std::string(ops::kDefaultCipherKey);
  const model::ParameterDialog dialog = model_.presentation().dialog;
  const std::string* name = dialog == model::ParameterDialog::Launch ? &shell::launchDialogName()
                            : dialog == model::ParameterDialog::Uninstall
                                ? &shell::uninstallDialogName()
                                : nullptr;
  c.changeUserHidden = name && s.changeUserHidden && s.changeUserHidden(*name);
  if (dialog == model::ParameterDialog::Speech)
    c.voices = s.voices ? s.voices() : forms::speechVoices();
  const QDateTime now = QDateTime::currentDateTime();
  c.now = {now.date().year(), now.date().month(),  now.date().day(),
           now.time().hour(), now.time().minute(), now.time().second()};
  auto info = [](const std::string& cp932Path) { return QFileInfo(fromCp932(cp932Path)); };
  c.fileExists = [info](const std::string& p) { return info(p).isFile(); };
  c.fileSize = [info](const std::string& p) -> std::optional<std::int64_t> {
    const QFileInfo file = info(p);
    if (!file.isFile()) return std::nullopt;
    return file.size();
  };
  return c;
}

std::optional<std::string> TfrmEdit::runForm(const forms::Form& form,
                                             const forms::FormContext& context,
                                             const std::string& stored) {
  forms::FormHooks hooks = formServices_.hooks;
  if (!hooks.tell && tell_) hooks.tell = tell_;
  forms::FormDialog dialog(form, context, stored, hooks, this);
  return dialog.run();
}

void TfrmEdit::walk(bool forward) {
  const int before = model_.index();
  const EditorOutcome outcome = forward ? model_.next() : model_.previous();
  for (const std::string& message : outcome.messages) tell(message);
  if (!outcome.stored) return;
  loadControls();
  if (model_.index() != before && currentChanged_) currentChanged_(model_.index());
}

void TfrmEdit::acceptEdit() {
  const EditorOutcome outcome = model_.accept();
  for (const std::string& message : outcome.messages) tell(message);
  if (outcome.stored) accept();
}

std::optional<StepEditResult> TfrmEdit::run() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return StepEditResult{model_.lines(), model_.index()};
}

void TfrmEdit::tell(const std::string& message) {
  if (tell_) {
    tell_(message);
    return;
  }
  askOrTell(this, QMessageBox::Information, fromCp932(message), QMessageBox::Ok);
}

std::optional<std::string> TfrmEdit::chooseFile(const std::string& filter) {
  if (chooseFile_) return chooseFile_(filter);
  const QString path =
      QFileDialog::getOpenFileName(this, QString(), QString(), qtFileFilter(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void TfrmEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = focusWidget();
    auto within = [focus](QWidget* box) {
      return focus == box || (focus && box->isAncestorOf(focus));
    };
    if (within(speTime_) || within(speSaidai_)) {
      acceptEdit();
    } else if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
      button->click();
    }
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmEdit::showEvent(QShowEvent* event) {
  setWindowClass(this, "TfrmEdit");
  if (!placed_) place();
  QDialog::showEvent(event);
}

void TfrmEdit::place() {
  placed_ = true;
  adjustSize();
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect whole = screen->geometry();
  platform::Point at = shell::centredOn({width(), height()},
                                        {whole.left(), whole.top(), whole.width(), whole.height()});
  if (registry_) {
    const shell::UserSettings::ItemEditor stored = shell::readItemEditorPlace(*registry_);
    if (stored.left && stored.top) at = {*stored.left, *stored.top};
  }
  at = shell::keepInsideWorkArea({at.x, at.y, width(), height()},
                                 {area.left(), area.top(), area.width(), area.height()});
  move(at.x, at.y);
}

void TfrmEdit::done(int result) {
  if (registry_ && placed_) shell::writeItemEditorPlace(*registry_, x(), y());
  QDialog::done(result);
}

}  // namespace quillon::ui
