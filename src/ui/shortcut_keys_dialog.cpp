#include "ui/shortcut_keys_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <set>

#include "ui/hot_key_edit.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {

const std::array<const char*, shell::kAssignableCommands> kAssignableCaptions = {
    "自動/ﾏｳｽ・ｷｰﾎﾞｰﾄﾞ...", "手動/ﾏｳｽ...", "手動/ｷｰﾎﾞｰﾄﾞ...", "文字列の貼り付け...",
    "ｱﾌﾟﾘｹｰｼｮﾝの起動...", "ｱﾌﾟﾘｹｰｼｮﾝを閉じる...", "ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳの切り替え...",
    "ｳｨﾝﾄﾞｳの位置・ｻｲｽﾞ調整...", "ﾒｯｾｰｼﾞﾎﾞｯｸｽの表示...", "入力ﾎﾞｯｸｽの表示...",
    "現在日時の貼り付け...", "ﾃｷｽﾄ処理...", "ﾘﾓｰﾄ接続...", "ﾕｰｻﾞｰ変数の定義...", "高度な指定...",
    "ﾌｧｲﾙのｺﾋﾟｰ...", "ﾌｧｲﾙの移動...", "ﾌｧｲﾙの削除...", "ﾌｧｲﾙのﾘﾈｰﾑ...", "ﾌｫﾙﾀﾞの新規作成...",
    "連携のみ...", "連携＆ｽﾀｰﾄ...", "連携＆ｽﾀｰﾄ＆ﾘﾀｰﾝ...", "ｸｲｯｸﾘﾌﾞｰﾄ", "ｽﾀﾝﾊﾞｲ...", "休止状態...",
    "Windowsの再起動", "Windowsの終了", "Windowsの強制終了", "ﾃﾞｰﾀの読込み＆ﾍﾟｰｽﾄ...",
    "連番の挿入...", "CSVﾌｧｲﾙの読込み...", "Columnﾃﾞｰﾀのﾍﾟｰｽﾄ...", "ﾌｧｲﾙの新規作成...",
    "ﾌｧｲﾙの読み込み...", "ﾌｧｲﾙの書き込み...", "指定行へｼﾞｬﾝﾌﾟ...", "ﾌｧｲﾙ数の取得...",
    "ﾗﾍﾞﾙを指定...", "ﾌｧｲﾙ/ﾌｫﾙﾀﾞを開く...", "関数の使用...", "ﾌｧｲﾙの行数を取得...",
    "ﾌﾟﾛｸﾞﾗﾑの追加と削除...", "ﾌｧｲﾙ名の列挙...", "Iniﾌｧｲﾙの操作...", "ﾚｼﾞｽﾄﾘの操作...",
    "相対座標でﾏｳｽ操作...", "音声ﾌｧｲﾙの再生...", "音量の調整...", "解像度の変更...",
    "ｶｰｿﾙ直下の文字を吸出す", "ｽｸﾘｰﾝｷｬﾌﾟﾁｬ...", "ｶﾗｰｻｰﾁ...", "指定座標のRGB値を取得", "ｽﾋﾟｰﾁ...",
    "壁紙の変更...", "Excelの操作", "乱数の発生...", "ﾀﾞｲﾔﾙｱｯﾌﾟ接続...", "ﾀﾞｲﾔﾙｱｯﾌﾟ切断...",
    "URLを開く(条件判断用)...", "URLを開く(Form操作用)...", "Webﾌｫｰﾑ操作...", "ﾏｳｽﾎｲｰﾙの操作...",
    "画像認識...",
};

QAction* assignableAction(MainWindow& window, int index) {
  if (index < 0 || index >= shell::kAssignableCommands) return nullptr;
  static const char* const kRecorders[] = {"popAuto", "popKoki", "popManuKey"};
  if (index < 3) return window.action(kRecorders[index]);
  const QString caption = text(kAssignableCaptions[static_cast<size_t>(index)]);
  for (QAction* a : window.findChildren<QAction*>()) {
    if (a->objectName().isEmpty() && a->text() == caption && !a->menu()) return a;
  }
  return nullptr;
}

void applyShortcutKeys(MainWindow& window,
                       const std::array<std::string, shell::kAssignableCommands>& keys) {
  for (int i = 0; i < shell::kAssignableCommands; ++i) {
    if (QAction* a = assignableAction(window, i)) {
      const auto shortcut = model::textToShortcut(keys[static_cast<size_t>(i)]);
      a->setShortcut(shortcut ? keySequenceOf(*shortcut) : QKeySequence());
      // Only while the main window is the active window.
      a->setShortcutContext(Qt::WindowShortcut);
    }
  }
}

std::array<std::string, shell::kAssignableCommands> shortcutKeysOf(MainWindow& window) {
  std::array<std::string, shell::kAssignableCommands> keys;
  for (int i = 0; i < shell::kAssignableCommands; ++i) {
    QAction* a = assignableAction(window, i);
    if (!a || a->shortcut().isEmpty()) continue;
    if (const auto s = shortcutOfKey(a->shortcut()[0])) {
      keys[static_cast<size_t>(i)] = model::shortcutToText(*s);
    }
  }
  return keys;
}

TfrmSCutKey::TfrmSCutKey(MainWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
  setWindowClass(this, "TfrmSCutKey");
  setWindowTitle(text("ｼｮｰﾄｶｯﾄｷｰの設定(設定したい機能名をﾀﾞﾌﾞﾙｸﾘｯｸ)"));
  auto* grid = new QGridLayout(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ListView1"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({text("機能"), text("割り当てｷｰ")});
  list_->setColumnWidth(0, 200);
  list_->setColumnWidth(1, 150);
  const auto keys = shortcutKeysOf(window_);
  for (int i = 0; i < shell::kAssignableCommands; ++i) {
    QAction* a = assignableAction(window_, i);
    // The remote connection command is never shown.
    if (!a || !a->isVisible() || i == 12) continue;
    commands_.push_back(i);
    new QTreeWidgetItem(list_, {text(kAssignableCaptions[static_cast<size_t>(i)]),
                                QString::fromStdString(keys[static_cast<size_t>(i)])});
  }
  grid->addWidget(list_, 0, 0, 1, 3);
  function_ = new QLabel(text("機能："), this);
  keyLabel_ = new QLabel(text("割り当てｷｰ："), this);
  key_ = new HotKeyEdit(this);
  update_ = new QPushButton(text("更新(&R)"), this);
  for (QWidget* w : {static_cast<QWidget*>(function_), static_cast<QWidget*>(keyLabel_),
                     static_cast<QWidget*>(key_), static_cast<QWidget*>(update_)}) {
    w->setEnabled(false);
  }
  grid->addWidget(function_, 1, 0, 1, 3);
  grid->addWidget(keyLabel_, 2, 0);
  grid->addWidget(key_, 2, 1);
  grid->addWidget(update_, 2, 2);
  connect(list_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { pick(list_->indexOfTopLevelItem(item)); });
  connect(update_, &QPushButton::clicked, this, [this] { updateRow(); });
  resize(400, 420);
}

void TfrmSCutKey::pick(int row) {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  if (!item) return;
  picked_ = row;
  for (QWidget* w : {static_cast<QWidget*>(function_), static_cast<QWidget*>(keyLabel_),
                     static_cast<QWidget*>(key_), static_cast<QWidget*>(update_)}) {
    w->setEnabled(true);
  }
  function_->setText(text("機能：") + item->text(0));
  key_->setShortcut(model::textToShortcut(item->text(1).toStdString()).value_or(model::Shortcut{}));
}

namespace {

// A menu caption without its mnemonic: "すべて選択(&A)" is "すべて選択".
QString plainCaption(QString caption) {
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  caption.remove(QLatin1Char('&'));
  return caption;
}

}  // namespace

std::optional<QString> TfrmSCutKey::ownerOf(const model::Shortcut& key) const {
  // Another row that holds the key.
  const QString keyText = QString::fromStdString(model::shortcutToText(key));
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    if (row != picked_ && !keyText.isEmpty() && list_->topLevelItem(row)->text(1) == keyText) {
      return list_->topLevelItem(row)->text(0);
    }
  }
  // A key of the main window that no row assigns: the fixed ones (Ctrl+A,
  // Delete...), a command not listed, and the menu bar's Alt+letter.
  std::set<const QAction*> listed;
  for (int command : commands_) listed.insert(assignableAction(window_, command));
  const QKeySequence sequence = keySequenceOf(key);
  for (const QAction* a : window_.findChildren<QAction*>()) {
    if (listed.count(a) || !a->isVisible()) continue;
    if (a->shortcuts().contains(sequence)) return plainCaption(a->text());
  }
  for (const QAction* a : window_.menuBar()->actions()) {
    if (QKeySequence::mnemonic(a->text()) == sequence) return plainCaption(a->text());
  }
  return std::nullopt;
}

void TfrmSCutKey::updateRow() {
  QTreeWidgetItem* item = list_->topLevelItem(picked_);
  if (!item) return;
  const model::Shortcut key = key_->shortcut();
  // Qt fires neither of two actions that share a key: refuse the second.
  if (const auto owner = key.none() ? std::nullopt : ownerOf(key)) {
    const QString message = text("ｼｮｰﾄｶｯﾄｷｰ「") +
                            QString::fromStdString(model::shortcutToText(key)) + text("」は「") +
                            *owner + text("」で使用されています。\n別のｷｰを設定して下さい。\n");
    if (warn_) {
      warn_(message);
    } else {
      askOrTell(this, QMessageBox::Warning, message, QMessageBox::Ok);
    }
    return;
  }
  item->setText(1, QString::fromStdString(model::shortcutToText(key)));
}

void TfrmSCutKey::done(int result) {
  // Closing after a double-click gives every listed command its row's key.
  if (update_->isEnabled()) {
    auto keys = shortcutKeysOf(window_);
    for (size_t row = 0; row < commands_.size(); ++row) {
      keys[static_cast<size_t>(commands_[row])] =
          list_->topLevelItem(static_cast<int>(row))->text(1).toStdString();
    }
    applyShortcutKeys(window_, keys);
  }
  QDialog::done(result);
}

}  // namespace quillon::ui
