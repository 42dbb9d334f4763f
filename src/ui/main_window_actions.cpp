// The menus, toolbars and context menu of the main window.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QToolBar>
#include <QValidator>

#include "model/kind_table.h"
#include "platform/cp932.h"
#include "player/player.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/step_list_view.h"
#include "ui/toolbar_icons.h"

namespace quillon::ui {
namespace {

// Digits and dots only. A character test, not a regular expression: the
// repeat box is made at start-up, and the expression engine's compiler
// would cost its memory to every run.
class DigitsAndDots final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (const QChar c : input) {
      if (c != u'.' && (c < u'0' || c > u'9')) return Invalid;
    }
    return Acceptable;
  }
};

}  // namespace

QAction* MainWindow::makeAction(const char* name, const char* caption, const char* toolTip,
                                const char* statusTip) {
  auto* a = new QAction(text(caption), this);
  a->setObjectName(QString::fromLatin1(name));
  if (toolTip) a->setToolTip(text(toolTip));
  if (statusTip) a->setStatusTip(text(statusTip));
  const QIcon icon = toolbarIcon(name);
  if (!icon.isNull()) a->setIcon(icon);
  actions_[name] = a;
  return a;
}

void MainWindow::createActions() {
  auto on = [this](QAction* a, auto slot) { connect(a, &QAction::triggered, this, slot); };

  on(makeAction("btnNew", "新規作成(&N)", "新規作成", "設定ﾌｧｲﾙを新規作成"),
     [this] { commands_->newDocument(); });
  on(makeAction("btnOpen", "開く(&O)...", "開く", "既存の設定ﾌｧｲﾙを開く"),
     [this] { commands_->open(); });
  on(makeAction("btnSave", "上書き保存(&S)", "上書き保存", "設定ﾌｧｲﾙを上書き保存"),
     [this] { commands_->save(); });
  on(makeAction("mnuSaveAs", "名前を付けて保存(&A)..."), [this] { commands_->saveAs(); });
  on(makeAction("mnuNewWindow", "新しいｳｨﾝﾄﾞｳ(&W)"), [this] {
    const QString folder = QString::fromStdString(services_.system.programFolder());
    QProcess::startDetached(QDir(folder).filePath(QStringLiteral("Stavo")), {}, folder);
  });
  on(makeAction("mnuTemplate", "ﾃﾝﾌﾟﾚｰﾄの編集(&T)"), [this] { commands_->editTemplate(); });
  on(makeAction("mnuClose", "閉じる(&X)"), [this] { close(); });

  QAction* a = makeAction("btnUndo", "元に戻す(&U)", "元に戻す", "ﾘｽﾄをひとつ前の状態に戻す");
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  on(a, [this] { undo(); });
  a = makeAction("btnCut", "切り取り(&T)", "切り取り", "選択項目の切り取り");
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  on(a, [this] { cut(); });
  a = makeAction("btnCopy", "ｺﾋﾟｰ(&C)", "ｺﾋﾟｰ", "選択項目のｺﾋﾟｰ");
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  on(a, [this] { copy(); });
  a = makeAction("btnPaste", "貼り付け(&P)", "貼り付け", "ﾘｽﾄに貼り付け");
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  on(a, [this] { paste(); });
  a = makeAction("btnEdit", "項目の編集(&I)...", "編集", "選択項目の編集");
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  on(a, [this] { editSelected(); });
  a = makeAction("mnuDelete", "削除(&D)");
  a->setShortcut(QKeySequence(Qt::Key_Delete));
  on(a, [this] { deleteSelected(); });
  a = makeAction("mnuSelectAll", "すべて選択(&A)");
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  on(a, [this] { selectAll(); });

  on(makeAction("btnOption", "ｵﾌﾟｼｮﾝ設定(&O)...", "ｵﾌﾟｼｮﾝ設定", "ｵﾌﾟｼｮﾝ設定画面を表示"),
     [this] { hooks_.options(); });
  a = makeAction("mnuShortcutKeys", "ｼｮｰﾄｶｯﾄｷｰの設定(&K)...");
  a->setVisible(false);
  on(a, [this] { hooks_.shortcutKeys(); });
  on(makeAction("btnSCut", "ｼｮｰﾄｶｯﾄの作成(&S)...", "ｼｮｰﾄｶｯﾄの作成"),
     [this] { hooks_.createShortcut(); });
  on(makeAction("btnCPU", "CPUﾓﾆﾀｰを表示(&C)...", "CPUﾓﾆﾀｰを表示"),
     [this] { hooks_.cpuMonitor(); });
  on(makeAction("btnTray", "ﾀｽｸﾄﾚｲに入れる(&I)", "ﾀｽｸﾄﾚｲに入れる"), [this] { hooks_.toTray(); });

  on(makeAction("btnRec", "記録(&R)...", "記録", "ﾏｳｽ・ｷｰﾎﾞｰﾄﾞ操作の記録"), [this] {
    popupFromMacroBar(recordMenu_, {11, 26}, {27, 11}, {8, 46});
  });
  on(makeAction("btnTokusyu", "特殊機能(&V)...", "特殊機能", "特殊機能の記録"), [this] {
    popupFromMacroBar(insertMenu_, {36, 26}, {27, 35}, {33, 46});
  });
  on(makeAction("btnStart", "再生(&P)", "再生", "ﾏｸﾛの再生"), [this] {
    if (player_) player_->start();
  });
  on(makeAction("btnPause", "一時停止(&A)", "一時停止", "ﾏｸﾛの一時停止"), [this] {
    if (player_) player_->pauseButton();
  });
  on(makeAction("btnStop", "停止(&S)", "停止", "ﾏｸﾛの停止"), [this] {
    if (player_) player_->stop();
  });
  a = makeAction("btnTest", "ｽﾃｯﾌﾟ再生(&R)", "ｽﾃｯﾌﾟ再生");
  a->setShortcut(QKeySequence(Qt::Key_F8));
  on(a, [this] {
    if (player_) player_->stepPlay();
  });
  a = makeAction("btnGyo", "この行から再生(&L)", "この行から再生", "現在選択されている行から再生");
  a->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
  on(a, [this] {
    if (player_) player_->playFromLine();
  });
  a = makeAction("mnuDebag", "ﾃﾞﾊﾞｯｸﾞﾓｰﾄﾞで再生(&D)");
  a->setCheckable(true);
  on(a, [this] {
    if (player_) player_->toggleDebugMode();
    action("mnuDebag")->setChecked(player_ && player_->options().debugMode);
  });

  on(makeAction("mnuAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."),
     [this] { askOrTell(this, QMessageBox::Information, programTitle(), QMessageBox::Ok); });

  a = makeAction("popComment", "選択行をｺﾒﾝﾄｱｳﾄ(&N)");
  a->setCheckable(true);
  on(a, [this] { toggleCommentOut(); });
  on(makeAction("popMoveMarker", "選択行の座標に子機を移動(&K)"), [this] {
    // The last selected line's point; (0, 0) with none selected.
    const std::vector<int> rows = activeView()->selectedRows();
    if (!hooks_.moveMarker) return;
    int x = 0, y = 0;
    if (!rows.empty()) {
      const auto step = model::readStep(document_.list(activeList())[rows.back()], activeList());
      if (step) {
        x = step.step->x;
        y = step.step->y;
      }
    }
    hooks_.moveMarker(x, y);
  });
}

void MainWindow::createInsertMenu() {
  insertMenu_ = new QMenu(text("特殊機能(&V)..."), this);
  static const std::string keyOnly = cp932::sj("ｷｰOnly");
  for (const model::KindInfo& kind : model::insertableKinds()) {
    if (kind.tag == keyOnly) continue;  // on the recording menu
    auto* a = insertMenu_->addAction(QString::fromStdString(cp932::toUtf8(kind.caption)));
    const std::string tag = kind.tag;
    connect(a, &QAction::triggered, this, [this, tag] { insertStep(tag); });
    insertActions_[tag] = a;
  }
}

void MainWindow::createRecordMenu() {
  recordMenu_ = new QMenu(text("記録(&R)..."), this);
  recordMenu_->setObjectName(QStringLiteral("popRec"));
  QAction* a = recordMenu_->addAction(text("自動/ﾏｳｽ・ｷｰﾎﾞｰﾄﾞ..."));
  a->setObjectName(QStringLiteral("popAuto"));
  actions_["popAuto"] = a;
  connect(a, &QAction::triggered, this, [this] { hooks_.autoRecorder(); });
  a = recordMenu_->addAction(text("手動/ﾏｳｽ..."));
  a->setObjectName(QStringLiteral("popKoki"));
  actions_["popKoki"] = a;
  connect(a, &QAction::triggered, this, [this] { hooks_.manualMouseRecorder(); });
  a = recordMenu_->addAction(text("手動/ｷｰﾎﾞｰﾄﾞ..."));
  a->setObjectName(QStringLiteral("popManuKey"));
  actions_["popManuKey"] = a;
  connect(a, &QAction::triggered, this, [this] { insertStep(cp932::sj("ｷｰOnly")); });
}

void MainWindow::createMenus() {
  QMenuBar* bar = menuBar();
  fileMenu_ = bar->addMenu(text("ﾌｧｲﾙ(&F)"));
  fileMenu_->addActions(
      {action("btnNew"), action("btnOpen"), action("btnSave"), action("mnuSaveAs")});
  fileMenu_->addSeparator();
  fileMenu_->addAction(action("mnuNewWindow"));
  fileMenu_->addSeparator();
  fileMenu_->addAction(action("mnuTemplate"));
  fileMenu_->addSeparator();
  fileMenu_->addAction(action("mnuClose"));
  recentSeparator_ = fileMenu_->addSeparator();

  QMenu* edit = bar->addMenu(text("編集(&E)"));
  edit->addActions({action("btnUndo"), action("btnCut"), action("btnCopy"), action("btnPaste"),
                    action("btnEdit"), action("mnuDelete")});
  edit->addSeparator();
  edit->addAction(action("mnuSelectAll"));

  QMenu* view = bar->addMenu(text("表示(&V)"));
  QMenu* toolbars = view->addMenu(text("ﾂｰﾙﾊﾞｰ(&T)"));
  toolbars->setObjectName(QStringLiteral("mnuToolbars"));

  QMenu* tools = bar->addMenu(text("ﾂｰﾙ(&T)"));
  tools->addAction(action("btnOption"));
  tools->addSeparator();
  tools->addActions(
      {action("mnuShortcutKeys"), action("btnSCut"), action("btnCPU"), action("btnTray")});

  QMenu* macro = bar->addMenu(text("ﾏｸﾛ(&M)"));
  macro->addMenu(recordMenu_);
  macro->addMenu(insertMenu_);
  macro->addSeparator();
  macro->addActions({action("btnStart"), action("btnPause"), action("btnStop"), action("btnTest"),
                     action("btnGyo")});
  macro->addSeparator();
  macro->addAction(action("mnuDebag"));

  QMenu* help = bar->addMenu(text("情報(&H)"));
  help->addAction(action("mnuAbout"));
}

void MainWindow::createToolbars() {
  auto makeBar = [this](const char* name, const char* title) {
    auto* bar = new QToolBar(text(title), this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(true);
    return bar;
  };
  tbMain_ = makeBar("tbMain", "標準");
  tbMain_->addActions({action("btnNew"), action("btnSave"), action("btnOpen")});
  tbMain_->addSeparator();
  tbMain_->addActions({action("btnCut"), action("btnCopy"), action("btnPaste"), action("btnEdit")});
  tbMain_->addSeparator();
  tbMain_->addActions({action("btnOption"), action("btnUndo")});
  tbMain_->addSeparator();
  tbMain_->addActions({action("btnCPU"), action("btnSCut"), action("btnTray")});

  tbRepeat_ = makeBar("tbRepeat", "回数");
  tbRepeat_->addWidget(new QLabel(text(" 繰り返し回数 "), tbRepeat_));
  repeatBox_ = new QLineEdit(tbRepeat_);
  repeatBox_->setObjectName(QStringLiteral("speCount"));
  repeatBox_->setToolTip(text("繰り返し回数を設定"));
  repeatBox_->setStatusTip(text("繰り返し処理時の回数を設定"));
  repeatBox_->setValidator(new DigitsAndDots(repeatBox_));
  repeatBox_->setFixedWidth(64);
  connect(repeatBox_, &QLineEdit::textEdited, this, &MainWindow::onRepeatCountEdited);
  tbRepeat_->addWidget(repeatBox_);

  tbMacro_ = makeBar("tbMacro", "ﾏｸﾛ");
  tbMacro_->addActions({action("btnRec"), action("btnStart"), action("btnStop"), action("btnPause"),
                        action("btnTest"), action("btnGyo"), action("btnTokusyu")});

  tbComment_ = makeBar("tbComment", "ｺﾒﾝﾄ");
  tbComment_->addWidget(new QLabel(text(" ｺﾒﾝﾄ "), tbComment_));
  commentBox_ = new QLineEdit(tbComment_);
  commentBox_->setObjectName(QStringLiteral("txtComment"));
  commentBox_->setToolTip(text("選択項目のｺﾒﾝﾄ"));
  commentBox_->setMinimumWidth(240);
  connect(commentBox_, &QLineEdit::returnPressed, this, [this] { applyComment(); });
  // At most 200 bytes of CP932.
  connect(commentBox_, &QLineEdit::textEdited, this, [this](const QString& value) {
    const std::string bytes = cp932::fromUtf8(value.toStdString());
    if (bytes.size() <= model::columns::kMaxTextBytes) return;
    const std::string_view kept =
        cp932::truncateAtCharBoundary(bytes, model::columns::kMaxTextBytes);
    commentBox_->setText(QString::fromStdString(cp932::toUtf8(kept)));
  });
  tbComment_->addWidget(commentBox_);

  addToolBar(Qt::TopToolBarArea, tbMain_);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, tbMacro_);
  addToolBar(Qt::TopToolBarArea, tbRepeat_);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, tbComment_);
  tbComment_->hide();

  auto* toolbars = menuBar()->findChild<QMenu*>(QStringLiteral("mnuToolbars"));
  for (QToolBar* bar : {tbMain_, tbMacro_, tbRepeat_, tbComment_}) {
    toolbars->addAction(bar->toggleViewAction());
  }
}

void MainWindow::popupFromMacroBar(QMenu* menu, QPoint docked, QPoint side, QPoint floating) {
  QPoint offset = docked;
  if (tbMacro_->isFloating()) {
    offset = floating;
  } else if (tbMacro_->orientation() == Qt::Vertical) {
    offset = side;
  }
  menu->popup(tbMacro_->mapToGlobal(offset));
}

void MainWindow::showContextMenu(StepListView* view, const QPoint& pos) {
  refreshCommands();
  QMenu menu(this);
  menu.addActions({action("btnUndo"), action("btnCut"), action("btnCopy"), action("btnPaste"),
                   action("btnEdit"), action("mnuDelete")});
  menu.addSeparator();
  menu.addAction(action("mnuSelectAll"));
  menu.addSeparator();
  QAction* comment = action("popComment");
  const std::vector<int> rows = view->selectedRows();
  comment->setChecked(!rows.empty() && isCommentedOut(document_.list(view->kind())[rows.front()]));
  menu.addActions({comment, action("popMoveMarker")});
  menu.addSeparator();
  menu.addActions({action("btnTest"), action("btnGyo")});
  menu.exec(view->viewport()->mapToGlobal(pos));
}

void MainWindow::rebuildRecentMenu() {
  for (QAction* a : recentActions_) delete a;
  recentActions_.clear();
  int number = 1;
  for (const std::string& path : recent_.first(recentShown_)) {
    auto* a = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(QString::fromStdString(path)),
                          fileMenu_);
    connect(a, &QAction::triggered, this, [this, path] {
      commands_->openRecent(path);
      rebuildRecentMenu();
    });
    fileMenu_->addAction(a);
    recentActions_.push_back(a);
  }
  recentSeparator_->setVisible(!recentActions_.empty());
}

}  // namespace quillon::ui
