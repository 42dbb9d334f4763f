#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "model/kind_table.h"
#include "player/player.h"
#include "ui/fonts.h"
#include "ui/qt_document_dialogs.h"
#include "ui/step_list_model.h"
#include "ui/step_list_view.h"
#include "ui/toolbar_icons.h"
#include "ui/window_class.h"

namespace quillon::ui {
namespace {

using model::ListKind;

constexpr std::array<ListKind, 3> kKinds = {ListKind::Begin, ListKind::Repeat, ListKind::End};

}  // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(services), recent_(services.recentFiles) {
  setObjectName(QStringLiteral("frmStav"));
  setFont(windowFont());
  setWindowIcon(applicationIcon(true));
  if (!services_.dialogs) {
    ownDialogs_ = std::make_unique<QtDocumentDialogs>(this);
    services_.dialogs = ownDialogs_.get();
  }
  DocumentCommandHooks hooks;
  hooks.replaced = [this] { onDocumentReplaced(); };
  hooks.titleChanged = [this] { showDocumentCaption(); };
  hooks.macroFolder = [this] { return macroFolder_; };
  hooks.hotKeysRenewed = [this] {
    if (hooks_.hotKeysChanged) {
      hooks_.hotKeysChanged(document_.settings.playStopHotKey, document_.settings.pauseHotKey);
    }
  };
  hooks.setPlayEnabled = [this](bool on) {
    if (QAction* start = action("btnStart")) {
      start->setEnabled(on && startEnabled_ && !optionsOpen_);
    }
  };
  commands_ = std::make_unique<DocumentCommands>(document_, services_.files, services_.system,
                                                 *services_.dialogs, recent_, std::move(hooks));

  createListPanel();
  createActions();
  createInsertMenu();
  createRecordMenu();
  createMenus();
  createToolbars();
  createStatusBar();

  clipboardWatch_ = new QTimer(this);
  clipboardWatch_->setInterval(1000);
  connect(clipboardWatch_, &QTimer::timeout, this, &MainWindow::onClipboardTick);
  clipboardWatch_->start();

  resize(560, 400);
  setWindowClass(this, kMainWindowClass);
  onDocumentReplaced();
  checkClipboard();
}

MainWindow::~MainWindow() = default;

void MainWindow::setPlayer(player::Player* player) {
  player_ = player;
  if (QAction* debug = action("mnuDebag")) {
    debug->setChecked(player_ && player_->options().debugMode);
  }
  refreshCommands();
}

void MainWindow::setHooks(MainWindowHooks hooks) {
  hooks_ = std::move(hooks);
  refreshCommands();
}

void MainWindow::setOptionsOpen(bool open) {
  optionsOpen_ = open;
  refreshCommands();
}

void MainWindow::setRecentFilesShown(int count) {
  recentShown_ = std::clamp(count, 0, 10);
  rebuildRecentMenu();
}

void MainWindow::createListPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlList"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(panel);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->tabBar()->setAcceptDrops(true);
  tabs_->tabBar()->installEventFilter(this);
  tabs_->tabBar()->setChangeCurrentOnDrag(true);
  const char* names[] = {"lstBegin", "lstRepeat", "lstEnd"};
  for (const ListKind kind : kKinds) {
    const auto i = static_cast<std::size_t>(kind);
    models_[i] = new StepListModel(document_, kind, this);
    auto* view = new StepListView(models_[i], tabs_);
    view->setObjectName(QString::fromLatin1(names[i]));
    view->setFont(listFont());
    views_[i] = view;
    tabs_->addTab(view, QString());
    connect(view, &StepListView::selectionChangedByUser, this, &MainWindow::onSelectionChanged);
    connect(
        view, &StepListView::stepDropped, this,
        [this, view](StepListView* source, int from, StepListView::DropTarget target, bool copy) {
          onStepDropped(view, source, from, target.row, target.below, copy);
        });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { showContextMenu(view, pos); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { editSelected(); });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      auto* enter = new QShortcut(QKeySequence(key), view);
      enter->setContext(Qt::WidgetShortcut);
      connect(enter, &QShortcut::activated, this, [this] { editSelected(); });
    }
  }
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { onTabChanged(); });
  layout->addWidget(tabs_);
  setCentralWidget(panel);
}

void MainWindow::createStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  progress_ = new QProgressBar(bar);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setFixedSize(100, 14);
  positionPanel_ = new QLabel(bar);
  positionPanel_->setAlignment(Qt::AlignCenter);
  positionPanel_->setFixedWidth(50);
  positionPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusPanel_ = new QLabel(bar);
  statusPanel_->setMinimumWidth(52);
  bar->addWidget(progress_);
  bar->addWidget(positionPanel_);
  bar->addWidget(statusPanel_, 1);
}

void MainWindow::hideInsertCommands(const std::function<bool(std::string_view caption)>& hidden) {
  for (const model::KindInfo& kind : model::insertableKinds()) {
    const auto it = insertActions_.find(kind.tag);
    if (it != insertActions_.end() && hidden(kind.caption)) it->second->setVisible(false);
  }
}

bool MainWindow::insertCommandVisible(std::string_view kindTag) const {
  const auto it = insertActions_.find(kindTag);
  return it == insertActions_.end() || it->second->isVisible();
}

bool MainWindow::loadAtStartup(const std::string& path) {
  return commands_->openPath(path);
}

StepListView* MainWindow::listView(ListKind kind) const {
  return views_[static_cast<std::size_t>(kind)];
}

QAction* MainWindow::action(const char* name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QString MainWindow::positionPanelText() const {
  return positionPanel_->text();
}

QString MainWindow::statusPanelText() const {
  return statusPanel_->text();
}

int MainWindow::progressPercent() const {
  return progress_->value();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (player_ && player_->playing()) player_->stop();
  if (!(closeQuery_ ? closeQuery_() : commands_->confirmDiscard())) {
    event->ignore();
    return;
  }
  event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A step dragged over a tab shows that tab's list, to be dropped there.
  if (watched == tabs_->tabBar() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (drag->mimeData()->hasFormat(StepListView::kMimeType)) {
      const int tab = tabs_->tabBar()->tabAt(drag->position().toPoint());
      if (tab >= 0) tabs_->setCurrentIndex(tab);
      drag->acceptProposedAction();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace quillon::ui
