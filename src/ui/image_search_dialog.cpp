#include "ui/image_search_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/cp932.h"
#include "platform/native_path.h"
#include "targeting/window_list.h"
#include "ui/fonts.h"
#include "ui/jump_inputs.h"
#include "ui/item_editor_dialog.h"
#include "ui/qt_text.h"
#include "ui/region_grabber.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

using recognition::kJumpAction;
using recognition::kNothingAction;

constexpr char kImageFilter[] = "画像ファイル (*.bmp,*.jpg,*.png,*.gif)|*.BMP;*.JPG;*.PNG;*.GIF";

QSpinBox* spin(const char* name, int low, int high, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(low, high);
  box->setAlignment(Qt::AlignRight);
  return box;
}

QString nativeOf(const std::string& cp932Path) {
  return QString::fromStdString(platform::nativePath(cp932Path));
}

}  // namespace

TfrmImageSearch::TfrmImageSearch(PickerServices services, const std::string& parameter,
                                 bool condition, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), form_(condition) {
  setObjectName(condition ? QStringLiteral("TfrmImageSearchMini")
                          : QStringLiteral("TfrmImageSearch"));
  setWindowTitle(text("画像認識のｵﾌﾟｼｮﾝ"));
  setFont(windowFont());
  setModal(true);
  build();
  form_.load(parameter);
  loadControls();
}

TfrmImageSearch::~TfrmImageSearch() = default;

QWidget* TfrmImageSearch::buildGroup(const char* title, ActionWidgets& w, bool found) {
  auto* group = new QGroupBox(text(title), this);
  auto* row = new QHBoxLayout(group);
  w.action = new QComboBox(group);
  w.action->setObjectName(found ? QStringLiteral("ComboBox1") : QStringLiteral("ComboBox2"));
  std::vector<std::string> entries;
  if (found) entries = recognition::imageMouseActions();
  entries.push_back(kJumpAction);
  entries.push_back(kNothingAction);
  fillCp932Combo(w.action, entries);
  w.action->setMaxVisibleItems(24);
  row->addWidget(w.action);

  w.offsets = new QWidget(group);
  auto* offsets = new QHBoxLayout(w.offsets);
  offsets->setContentsMargins(0, 0, 0, 0);
  offsets->addWidget(new QLabel(text("ｸﾘｯｸしたい場所を右の画像から選択　　横："), w.offsets));
  w.offsetX =
      spin(found ? "speA1" : "speB1", recognition::kMinOffset, recognition::kMaxOffset, w.offsets);
  offsets->addWidget(w.offsetX);
  offsets->addWidget(new QLabel(text("縦："), w.offsets));
  w.offsetY =
      spin(found ? "speA2" : "speB2", recognition::kMinOffset, recognition::kMaxOffset, w.offsets);
  offsets->addWidget(w.offsetY);
  row->addWidget(w.offsets);

  buildJumpInputs(w, group, found);
  row->addWidget(w.jump);
  row->addStretch(1);

  connect(w.action, &QComboBox::currentIndexChanged, this, [this] { refreshStates(); });
  connect(w.list, &QComboBox::currentIndexChanged, this, [this] { refreshStates(); });
  return group;
}

void TfrmImageSearch::build() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  top->addLayout(left, 1);
  root->addLayout(top, 1);

  auto* file = new QGroupBox(text("検索したい画像"), this);
  auto* fileRows = new QVBoxLayout(file);
  auto* fileRow = new QHBoxLayout;
  txtFName_ = new QLineEdit(file);
  txtFName_->setObjectName(QStringLiteral("txtFName"));
  fileRow->addWidget(txtFName_, 1);
  btnOpen_ = new QPushButton(text("参照..."), file);
  btnOpen_->setObjectName(QStringLiteral("btnOpen"));
  fileRow->addWidget(btnOpen_);
  fileRows->addLayout(fileRow);
  button1_ = new QPushButton(text("画面上をﾄﾞﾗｯｸ&&ﾄﾞﾛｯﾌﾟで範囲選択し、画像を新規作成(&R)"), file);
  button1_->setObjectName(QStringLiteral("Button1"));
  fileRows->addWidget(button1_);
  left->addWidget(file);

  auto* target = new QGroupBox(text("検索範囲"), this);
  auto* targetRows = new QGridLayout(target);
  radAll_ = new QRadioButton(text("ｽｸﾘｰﾝ全体から検索(&S)"), target);
  radAll_->setObjectName(QStringLiteral("radAll"));
  radWindow_ = new QRadioButton(text("指定ｳｨﾝﾄﾞｳ内から検索(&W)"), target);
  radWindow_->setObjectName(QStringLiteral("radWindow"));
  txtClass_ = new QLineEdit(target);
  txtClass_->setObjectName(QStringLiteral("txtClass"));
  btnSelectWin_ = new QPushButton(text("..."), target);
  btnSelectWin_->setObjectName(QStringLiteral("btnSelectWin"));
  targetRows->addWidget(radAll_, 0, 0, 1, 3);
  targetRows->addWidget(radWindow_, 1, 0);
  targetRows->addWidget(txtClass_, 1, 1);
  targetRows->addWidget(btnSelectWin_, 1, 2);
  targetRows->setColumnStretch(1, 1);
  radAll_->setChecked(true);
  left->addWidget(target);

  if (!form_.condition()) {
    left->addWidget(buildGroup("画像が認識された場合", found_, true));
    left->addWidget(buildGroup("画像が認識されなかった場合", notFound_, false));
  }

  auto* method = new QGroupBox(text("認識方式"), this);
  auto* methodRows = new QVBoxLayout(method);
  auto* radios = new QHBoxLayout;
  const char* names[] = {"radEg1", "radEg2", "radEg3"};
  const char* captions[] = {"方式-1", "方式-2", "方式-3"};
  for (int i = 0; i < 3; ++i) {
    radEg_[i] = new QRadioButton(text(captions[i]), method);
    radEg_[i]->setObjectName(QString::fromLatin1(names[i]));
    radios->addWidget(radEg_[i]);
    connect(radEg_[i], &QRadioButton::toggled, this, [this] { refreshStates(); });
  }
  radios->addStretch(1);
  methodRows->addLayout(radios);
  levelBox_ = new QWidget(method);
  auto* level = new QHBoxLayout(levelBox_);
  level->setContentsMargins(0, 0, 0, 0);
  level->addWidget(new QLabel(text("認識判定の精度レベル：  ←甘く"), levelBox_));
  barLevel_ = new QSlider(Qt::Horizontal, levelBox_);
  barLevel_->setObjectName(QStringLiteral("barLevel"));
  barLevel_->setRange(0, recognition::kMaxLevel);
  barLevel_->setTickPosition(QSlider::TicksBelow);
  level->addWidget(barLevel_, 1);
  level->addWidget(new QLabel(text("厳しく→"), levelBox_));
  methodRows->addWidget(levelBox_);
  left->addWidget(method);

  auto* previewBox = new QGroupBox(text("画像"), this);
  auto* previewRows = new QVBoxLayout(previewBox);
  scroll_ = new QScrollArea(previewBox);
  scroll_->setObjectName(QStringLiteral("ScrollBox1"));
  scroll_->setMinimumSize(200, 160);
  image1_ = new QLabel;
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  image1_->setCursor(Qt::CrossCursor);
  image1_->installEventFilter(this);
  scroll_->setWidget(image1_);
  scroll_->setWidgetResizable(false);
  previewRows->addWidget(scroll_);
  top->addWidget(previewBox);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnTest_ = new QPushButton(text("認識ﾃｽﾄ"), this);
  btnTest_->setObjectName(QStringLiteral("btnTest"));
  button2_ = new QPushButton(text("設定(&O)"), this);
  button2_->setObjectName(QStringLiteral("Button2"));
  button2_->setDefault(true);
  btnCancel_ = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnTest_);
  buttons->addWidget(button2_);
  buttons->addWidget(btnCancel_);
  root->addLayout(buttons);

  connect(txtFName_, &QLineEdit::textChanged, this, [this] { pathChanged(); });
  connect(btnOpen_, &QPushButton::clicked, this, [this] { browse(); });
  connect(button1_, &QPushButton::clicked, this, [this] { grabRegion(); });
  connect(radWindow_, &QRadioButton::toggled, this, [this] { refreshStates(); });
  connect(btnSelectWin_, &QPushButton::clicked, this, [this] { pickWindow(); });
  connect(btnTest_, &QPushButton::clicked, this, [this] { confirm(true); });
  connect(button2_, &QPushButton::clicked, this, [this] { confirm(false); });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmImageSearch::loadControls() {
  loading_ = true;
  txtFName_->setText(fromCp932(form_.path));
  (form_.windowTarget ? radWindow_ : radAll_)->setChecked(true);
  txtClass_->setText(fromCp932(form_.targetText));
  if (!form_.condition()) {
    for (auto [w, g] : {std::pair{&found_, &form_.found}, std::pair{&notFound_, &form_.notFound}}) {
      selectCp932(w->action, g->action);
      w->offsetX->setValue(g->offsetX);
      w->offsetY->setValue(g->offsetY);
      w->list->setCurrentIndex(g->list);
      w->line->setValue(g->line);
      w->label->setText(fromCp932(g->label));
    }
  }
  radEg_[std::clamp(form_.method, 1, 3) - 1]->setChecked(true);
  barLevel_->setValue(form_.level);
  loading_ = false;
  loadPreview();
  refreshStates();
}

void TfrmImageSearch::syncForm() {
  form_.path = toCp932(txtFName_->text());
  form_.windowTarget = radWindow_->isChecked();
  form_.targetText = toCp932(txtClass_->text());
  if (!form_.condition()) {
    for (auto [w, g] : {std::pair{&found_, &form_.found}, std::pair{&notFound_, &form_.notFound}}) {
      g->action = currentCp932(w->action);
      g->offsetX = w->offsetX->value();
      g->offsetY = w->offsetY->value();
      g->list = w->list->currentIndex();
      g->line = w->line->value();
      g->label = toCp932(w->label->text());
    }
  }
  form_.method = radEg_[0]->isChecked() ? 1 : radEg_[2]->isChecked() ? 3 : 2;
  form_.level = barLevel_->value();
}

void TfrmImageSearch::refreshStates() {
  if (!button2_) return;  // still being built
  const bool window = radWindow_->isChecked();
  txtClass_->setEnabled(window);
  btnSelectWin_->setEnabled(window);
  // The window colour only while a window is to be named.
  QPalette palette = txtClass_->palette();
  palette.setColor(QPalette::Base, window ? QApplication::palette().color(QPalette::Base)
                                          : QApplication::palette().color(QPalette::Window));
  txtClass_->setPalette(palette);
  levelBox_->setVisible(radEg_[2]->isChecked());
  const bool hasPath = !txtFName_->text().isEmpty();
  btnTest_->setEnabled(hasPath && (form_.condition() ? static_cast<bool>(s_.testCondition)
                                                     : static_cast<bool>(s_.testStep)));
  button2_->setEnabled(hasPath);
  if (form_.condition()) return;
  for (ActionWidgets* w : {&found_, &notFound_}) {
    const std::string action = currentCp932(w->action);
    const bool jump = action == kJumpAction;
    const bool label = w->list->currentIndex() == 3;
    w->offsets->setVisible(!jump && action != kNothingAction);
    w->jump->setVisible(jump);
    w->lineBox->setVisible(jump && !label);
    w->labelBox->setVisible(jump && label);
  }
}

void TfrmImageSearch::pathChanged() {
  if (loading_) return;
  form_.path = toCp932(txtFName_->text());
  loadPreview();
  const QPixmap picture = image1_->pixmap();
  form_.centreOffsets(picture.width(), picture.height());
  if (!form_.condition()) {
    for (auto [w, g] : {std::pair{&found_, &form_.found}, std::pair{&notFound_, &form_.notFound}}) {
      w->offsetX->setValue(g->offsetX);
      w->offsetY->setValue(g->offsetY);
    }
  }
  refreshStates();
}

void TfrmImageSearch::loadPreview() {
  const std::string path = recognition::expandPlaceholder(form_.path, s_.folders);
  QImage picture;
  if (!path.empty()) picture.load(nativeOf(path));
  if (picture.isNull()) {
    image1_->clear();
    image1_->resize(0, 0);
    return;
  }
  image1_->setPixmap(QPixmap::fromImage(picture));
  image1_->resize(picture.size());
}

bool TfrmImageSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image1_ && event->type() == QEvent::MouseButtonPress && !form_.condition()) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    form_.pointAt(at.x(), at.y());
    for (ActionWidgets* w : {&found_, &notFound_}) {
      w->offsetX->setValue(at.x());
      w->offsetY->setValue(at.y());
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmImageSearch::browse() {
  const QString chosen = QFileDialog::getOpenFileName(this, text("検索したい画像を選択"), QString(),
                                                      qtFileFilter(kImageFilter));
  if (chosen.isEmpty()) return;
  txtFName_->setText(fromCp932(recognition::withPlaceholder(toCp932(chosen), s_.folders)));
}

void TfrmImageSearch::grabRegion() {
  const std::string folder = s_.imageFolder ? s_.imageFolder() : std::string();
  if (folder.empty() || !QFileInfo(nativeOf(folder)).isDir()) {
    tellUser(recognition::messageNoImageFolder(folder));
    return;
  }
  QImage grabbed;
  {
    ScreenClearance clearance(s_.clearanceMs);
    TfrmToumei grabber(s_.screen);
    if (grabber.run()) grabbed = grabber.grabbed();
  }
  image1_->clear();
  image1_->resize(0, 0);
  if (grabbed.isNull()) return;
  const std::string path = recognition::nextTemplatePath(
      folder, [](const std::string& p) { return QFile::exists(nativeOf(p)); });
  if (!grabbed.save(nativeOf(path), "PNG")) return;
  txtFName_->setText(fromCp932(recognition::withPlaceholders(path, s_.folders)));
}

void TfrmImageSearch::pickWindow() {
  TfrmTitleImage picker(s_.windows, this);
  if (const auto target = picker.run()) txtClass_->setText(fromCp932(*target));
}

void TfrmImageSearch::confirm(bool test) {
  syncForm();
  if (test) {
    const recognition::ComposedText composed = form_.composeForTest(
        [this](std::string_view p) { return recognition::expandPlaceholder(p, s_.folders); });
    if (!composed.text) {
      tellUser(composed.message);
      return;
    }
    ScreenClearance clearance(s_.clearanceMs);
    const auto& run = form_.condition() ? s_.testCondition : s_.testStep;
    if (run) run(*composed.text);
    pause(200);
    return;
  }
  const recognition::ComposedText composed = form_.compose();
  if (!composed.text) {
    tellUser(composed.message);
    return;
  }
  written_ = composed.text;
  accept();
}

void TfrmImageSearch::tellUser(const std::string& message) {
  tell(s_, this, message);
}

std::optional<std::string> TfrmImageSearch::run() {
  setWindowClass(this, form_.condition() ? "TfrmImageSearchMini" : "TfrmImageSearch");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

TfrmTitleImage::TfrmTitleImage(platform::Windows& windows, QWidget* parent)
    : QDialog(parent), windows_(windows) {
  setObjectName(QStringLiteral("TfrmTitleImage"));
  setWindowTitle(text("ｳｨﾝﾄﾞｳ一覧"));
  setFont(windowFont());
  auto* root = new QVBoxLayout(this);
  auto* keyRow = new QHBoxLayout;
  keys_ = new QButtonGroup(this);
  const char* names[] = {"btnTitle", "btnClass", "btnTC"};
  const char* captions[] = {"ﾀｲﾄﾙ名で指定", "ｸﾗｽ名で指定", "ﾀｲﾄﾙ&&ｸﾗｽ名で指定"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(text(captions[i]), this);
    b->setObjectName(QString::fromLatin1(names[i]));
    b->setCheckable(true);
    keys_->addButton(b, i);
    keyRow->addWidget(b);
  }
  keys_->button(0)->setChecked(true);
  keyRow->addStretch(1);
  root->addLayout(keyRow);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ListView1"));
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setMinimumSize(520, 260);
  root->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  auto* btnKosin = new QPushButton(text("ﾘｽﾄを更新    "), this);
  btnKosin->setObjectName(QStringLiteral("btnKosin"));
  btnZettai_ = new QPushButton(text("指定する  "), this);
  btnZettai_->setObjectName(QStringLiteral("btnZettai"));
  auto* cancel = new QPushButton(text("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnKosin);
  buttons->addStretch(1);
  buttons->addWidget(btnZettai_);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  connect(keys_, &QButtonGroup::idClicked, this, [this](int id) { setKey(id); });
  connect(btnKosin, &QPushButton::clicked, this, [this] { refresh(); });
  connect(list_, &QTreeWidget::currentItemChanged, this,
          [this] { btnZettai_->setEnabled(list_->currentItem() != nullptr); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (btnZettai_->isEnabled()) confirm();
  });
  connect(btnZettai_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setKey(0);
  refresh();
}

void TfrmTitleImage::setKey(int key) {
  key_ = key;
  list_->setHeaderLabels(
      {QString(), text(key == 1 ? "ﾀｲﾄﾙ名" : "● ﾀｲﾄﾙ名"), text(key == 0 ? "ｸﾗｽ名" : "● ｸﾗｽ名")});
}

void TfrmTitleImage::refresh() {
  list_->clear();
  btnZettai_->setEnabled(false);
  rows_ = targeting::imagePickerWindows(windows_);
  for (const platform::WindowInfo& w : rows_) {
    list_->addTopLevelItem(
        new QTreeWidgetItem({QString(), fromCp932(w.title), fromCp932(w.className)}));
  }
  list_->resizeColumnToContents(1);
}

void TfrmTitleImage::confirm() {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  written_ = targeting::imagePickerTarget(rows_[static_cast<std::size_t>(row)],
                                          static_cast<targeting::WindowKey>(key_));
  accept();
}

std::optional<std::string> TfrmTitleImage::run() {
  setWindowClass(this, "TfrmTitleImage");
  if (exec() != QDialog::Accepted) return std::nullopt;
  return written_;
}

}  // namespace quillon::ui
