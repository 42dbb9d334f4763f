#include "ui/shortcut_dialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "ui/hot_key_edit.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

QLabel* wrapped(const char* caption, QWidget* parent) {
  auto* label = new QLabel(text(caption), parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TfrmScut::TfrmScut(ShortcutServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setWindowClass(this, "TfrmScut");
  setWindowTitle(text("ｼｮｰﾄｶｯﾄの作成"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wrapped(
      "現在開いているﾌｧｲﾙのｼｮｰﾄｶｯﾄを作成しておくと、ｼｽﾃﾑに常駐することなく、下記で設定したｼｮｰﾄｶｯﾄｷｰで簡単に自動実行が可能になります。",
      this));
  layout->addWidget(wrapped("作成するｼｮｰﾄｶｯﾄの名前を決めて下さい。", this));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("edtName"));
  name_->setText(QFileInfo(QString::fromStdString(services_.macroPath)).fileName() +
                 text("へのｼｮｰﾄｶｯﾄ"));
  layout->addWidget(name_);
  layout->addWidget(wrapped("ｼｮｰﾄｶｯﾄを作成する場所を決めて下さい。", this));
  places_ = new QListWidget(this);
  places_->setObjectName(QStringLiteral("lstPlace"));
  for (const char* place : {"Quillon Tessalyのﾌﾟﾛｸﾞﾗﾑﾌｫﾙﾀﾞ", "ﾃﾞｽｸﾄｯﾌﾟ", "ｽﾀｰﾄﾒﾆｭｰ", "ｽﾀｰﾄｱｯﾌﾟ"}) {
    places_->addItem(text(place));
  }
  places_->setCurrentRow(0);
  places_->setFixedHeight(places_->sizeHintForRow(0) * 4 + 2 * places_->frameWidth() + 4);
  places_->installEventFilter(this);
  layout->addWidget(places_);
  layout->addWidget(wrapped(
      "呼び出しに使用するｼｮｰﾄｶｯﾄｷｰを設定して下さい(ここで設定してもｼｮｰﾄｶｯﾄｷｰがすぐに反映されない場合があります。その場合はWindowsを再起動してみて下さい)。",
      this));
  auto* keyRow = new QHBoxLayout;
  hotKey_ = new HotKeyEdit(this);
  hotKey_->setObjectName(QStringLiteral("hotShortcut"));
  keyRow->addWidget(hotKey_);
  keyRow->addWidget(new QLabel(text("(設定を強く推奨)"), this));
  keyRow->addStretch(1);
  layout->addLayout(keyRow);
  auto* openGroup = new QPushButton(text("Quillon Tessalyのﾌﾟﾛｸﾞﾗﾑﾌｫﾙﾀﾞを開く"), this);
  openGroup->setAutoDefault(false);
  connect(openGroup, &QPushButton::clicked, this, [this] {
    const std::string folder = shell::linkFolder(shell::LinkPlace::ProgramGroup, services_.desktop,
                                                 services_.dataHome, services_.configHome);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
  });
  layout->addWidget(openGroup, 0, Qt::AlignLeft);
  layout->addWidget(wrapped(
      "ｼｮｰﾄｶｯﾄｷｰを使って、起動→自動実行→終了させるためには、ﾌｧｲﾙ別の設定で『起動と同時にｽﾀｰﾄ』、『最後まで実行したら閉じる』、『ﾄﾚｲｱｲｺﾝ状態で起動』をﾁｪｯｸしておくことをお勧めします。ここで設定を変更しますか？",
      this));
  yes_ = new QRadioButton(text("はい、設定を変更して下さい。"), this);
  yes_->setChecked(true);
  layout->addWidget(yes_);
  layout->addWidget(new QRadioButton(text("いいえ、現在の設定をこのまま使用します。"), this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* create = new QPushButton(text("作成"), this);
  create->setDefault(true);
  connect(create, &QPushButton::clicked, this, [this] { this->create(); });
  auto* close = new QPushButton(text("閉じる"), this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(create);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  setFixedWidth(420);
}

bool TfrmScut::eventFilter(QObject* watched, QEvent* event) {
  // The place list moves with the arrow keys only.
  if (watched == places_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key != Qt::Key_Up && key != Qt::Key_Down;
  }
  return QDialog::eventFilter(watched, event);
}

std::string TfrmScut::create() {
  auto warn = [this](const QString& message) {
    if (services_.warn) {
      services_.warn(message);
    } else {
      askOrTell(this, QMessageBox::Critical, message, QMessageBox::Ok);
    }
  };
  if (yes_->isChecked() && services_.changeSettingsAndSave && !services_.changeSettingsAndSave()) {
    return {};
  }
  shell::ShellLink link;
  link.program = services_.program;
  link.name = name_->text().toStdString();
  link.setTarget(services_.macroPath);
  link.hotKey = hotKey_->shortcut();
  link.icon = services_.program;
  const auto place = static_cast<shell::LinkPlace>(std::max(0, places_->currentRow()));
  const std::string folder =
      shell::linkFolder(place, services_.desktop, services_.dataHome, services_.configHome);
  std::error_code error;
  // The menu folders are the program's to make (no installer made the
  // program group); a missing desktop folder means the user has no desktop.
  if (place != shell::LinkPlace::Desktop) std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    warn(QString::fromStdString(folder) + text(" がありません。"));
    return {};
  }
  // A name with a slash would reach into another folder.
  std::string fileName = link.name;
  for (char& c : fileName) {
    if (c == '/') c = '_';
  }
  const std::string file = (std::filesystem::path(folder) / (fileName + ".desktop")).string();
  if (const auto failed = shell::writeShellLink(link, file)) {
    warn(QString::fromStdString(*failed));
    return {};
  }
  QString done = text("ｼｮｰﾄｶｯﾄを作成しました。");
  if (shell::registerLinkHotKey(link, file, services_.keybindings) ==
      shell::HotKeyRegistration::NotRegistered) {
    done += text("\nただし、ｼｮｰﾄｶｯﾄｷｰ「") +
            QString::fromStdString(model::shortcutToText(link.hotKey)) +
            text("」はﾃﾞｽｸﾄｯﾌﾟに登録できませんでした(ｼｮｰﾄｶｯﾄには記録してあります)。\n");
  }
  if (services_.inform) {
    services_.inform(done);
  } else {
    askOrTell(this, QMessageBox::Information, done, QMessageBox::Ok);
  }
  return file;
}

}  // namespace quillon::ui
