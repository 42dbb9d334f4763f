// What the main window shows: command states, captions, the status bar, and
// the player's and the document commands' view of the window.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "model/kind_table.h"
#include "model/step_clipboard.h"
#include "platform/cp932.h"
#include "player/player.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/step_list_model.h"
#include "ui/step_list_view.h"
#include "ui/toolbar_icons.h"

namespace quillon::ui {
namespace {

using model::ListKind;

const char* const kTabCaptions[] = {"1.最初の処理", "2.繰り返し処理", "3.最後の処理"};

bool repeatTabOnly(std::string_view tag) {
  static const std::string serial = cp932::sj("連　番");
  return tag == serial || tag == "CSV   " || tag == "Column";
}

// The quick reboot belongs to a system family that is not this one.
bool neverOffered(std::string_view tag) {
  static const std::string quickReboot = cp932::sj("ｸｲｯｸＲ");
  return tag == quickReboot;
}

}  // namespace

void MainWindow::refreshCommands() {
  if (!tabs_ || actions_.empty()) return;
  const bool idle = !playing_;
  const std::vector<int> rows = activeView()->selectedRows();
  const bool any = !rows.empty();
  const bool one = rows.size() == 1;
  const bool repeatTab = activeList() == ListKind::Repeat;
  auto set = [this](const char* name, bool on) {
    if (QAction* a = action(name)) a->setEnabled(on);
  };

  const bool commentFocused = QApplication::focusWidget() == commentBox_;
  const bool boxSelection = commentFocused && commentBox_->hasSelectedText();
  set("btnCut", idle && (commentFocused ? boxSelection : any));
  set("btnCopy", idle && (commentFocused ? boxSelection : any));
  set("btnPaste", idle && (commentFocused ? clipboardHasText_ : pasteAvailable_));
  set("mnuDelete", idle && any);
  set("btnEdit", idle && one && static_cast<bool>(hooks_.editStep));
  set("btnUndo", idle && undo_.has_value());
  set("mnuSelectAll", idle && activeModel()->rowCount() > 0);
  set("popComment", idle && any);
  set("popMoveMarker", idle && static_cast<bool>(hooks_.moveMarker));

  for (const char* name : {"btnNew", "btnOpen", "btnSave", "mnuSaveAs", "mnuTemplate"}) {
    set(name, idle);
  }
  set("btnOption", idle && static_cast<bool>(hooks_.options));
  set("mnuShortcutKeys", idle && static_cast<bool>(hooks_.shortcutKeys));
  set("btnSCut", idle && static_cast<bool>(hooks_.createShortcut));
  set("btnCPU", idle && !cpuMonitorShown_ && static_cast<bool>(hooks_.cpuMonitor));
  set("btnTray", static_cast<bool>(hooks_.toTray));
  set("btnRec", idle);
  set("popAuto", idle && static_cast<bool>(hooks_.autoRecorder));
  set("popKoki", idle && static_cast<bool>(hooks_.manualMouseRecorder));
  set("popManuKey", idle);
  set("btnTokusyu", idle);
  for (const auto& [tag, a] : insertActions_) {
    a->setEnabled(idle && !neverOffered(tag) && (repeatTab || !repeatTabOnly(tag)));
  }

  const bool canStart = startEnabled_ && player_ != nullptr && !optionsOpen_ && !recording_;
  set("btnStart", canStart);
  set("mnuDebag", startEnabled_);
  set("btnStop", stopEnabled_);
  set("btnPause", pauseEnabled_);
  set("btnTest", canStart && idle && one);
  set("btnGyo", canStart && idle && one);

  for (StepListView* view : views_) view->setEnabled(idle);
  commentBox_->setEnabled(idle);
  repeatBox_->setEnabled(idle && repeatTab);
}

void MainWindow::refreshTabCaptions() {
  for (int i = 0; i < 3; ++i) {
    QString caption = QString::fromUtf8(kTabCaptions[i]);
    if (models_[static_cast<std::size_t>(i)]->rowCount() > 0) caption += QStringLiteral(" *");
    tabs_->setTabText(i, caption);
  }
}

void MainWindow::onSelectionChanged() {
  refreshCommands();
  const std::vector<int> rows = activeView()->selectedRows();
  const int tab = tabs_->currentIndex();
  if (rows.size() == 1) {
    const QString comment = fromCp932(commentOf(document_.list(activeList())[rows.front()]));
    commentBox_->setText(comment);
    tabs_->setTabToolTip(tab, comment);
    positionPanel_->setText(QStringLiteral("%1,%2").arg(tab + 1).arg(rows.front() + 1));
  } else {
    tabs_->setTabToolTip(tab, QString());
    positionPanel_->clear();
  }
}

void MainWindow::onTabChanged() {
  onSelectionChanged();
}

void MainWindow::onDocumentReplaced() {
  // The undo copy belongs to the lists it was taken from, not to this document.
  undo_.reset();
  for (std::size_t i = 0; i < models_.size(); ++i) {
    models_[i]->reset();
    views_[i]->clearSelection();
  }
  repeatBox_->setText(QString::fromStdString(document_.repeatCount));
  commentBox_->clear();
  positionPanel_->clear();
  showDocumentCaption();
  refreshTabCaptions();
  refreshCommands();
}

void MainWindow::showDocumentCaption() {
  static const std::string untitled = cp932::sj("無題");
  static const std::string suffix = " - Quillon Tessaly";
  const std::string name =
      document_.untitled()
          ? untitled
          : cp932::fromUtf8(
                QFileInfo(QString::fromStdString(document_.path)).fileName().toStdString());
  const std::string caption = name + suffix;
  setCaption(caption);
  setApplicationTitle(caption);
  setTrayTip(caption);
  rebuildRecentMenu();
  emit documentPathChanged();
}

void MainWindow::checkClipboard() {
  const std::optional<std::string> text = services_.clipboard.text();
  clipboardHasText_ = text && !text->empty();
  pasteAvailable_ = text && model::isStepClipboardText(*text);
  refreshCommands();
}

void MainWindow::onClipboardTick() {
  if (!isVisible() || playing_) return;
  checkClipboard();
  refreshTabCaptions();
}

// ---- DocumentHost ----

bool MainWindow::save() {
  return commands_->save();
}

bool MainWindow::openByPath(const std::string& path) {
  return commands_->openByPath(path);
}

void MainWindow::newDocument() {
  commands_->newDocument();
}

// ---- PlayerView ----

void MainWindow::setApplicationTitle(const std::string& title) {
  applicationTitle_ = title;
  setWindowIconText(fromCp932(title));
  if (hooks_.applicationTitleChanged) hooks_.applicationTitleChanged(title);
}

void MainWindow::setTrayTip(const std::string& tip) {
  if (hooks_.trayTipChanged) hooks_.trayTipChanged(tip);
}

void MainWindow::setTrayIcon(player::TrayIcon icon) {
  if (hooks_.trayIconChanged) hooks_.trayIconChanged(icon);
}

void MainWindow::setApplicationIconOn(bool on) {
  setWindowIcon(applicationIcon(on));
}

void MainWindow::setCaption(const std::string& caption) {
  caption_ = caption;
  setWindowTitle(fromCp932(caption));
}

void MainWindow::setStatusPanel(int index, const std::string& text) {
  if (index == 1) positionPanel_->setText(fromCp932(text));
  if (index == 2) statusPanel_->setText(fromCp932(text));
}

void MainWindow::setProgress(int position, int maximum) {
  const long long percent = maximum > 0 ? static_cast<long long>(position) * 100 / maximum : 0;
  progress_->setValue(static_cast<int>(std::clamp<long long>(percent, 0, 100)));
}

void MainWindow::selectLine(ListKind list, int index) {
  for (StepListView* view : views_) view->clearSelection();
  tabs_->setCurrentIndex(static_cast<int>(list));
  StepListView* view = listView(list);
  view->selectRows({index}, index);
  view->scrollTo(view->model()->index(index, 0));
}

ListKind MainWindow::activeList() const {
  return static_cast<ListKind>(tabs_->currentIndex());
}

int MainWindow::singleSelectedLine() const {
  const std::vector<int> rows = activeView()->selectedRows();
  return rows.size() == 1 ? rows.front() : -1;
}

void MainWindow::enterPlayingState() {
  playing_ = true;
  // Start may have changed the count (a count of 0, the count prompt).
  repeatBox_->setText(QString::fromStdString(document_.repeatCount));
  refreshCommands();
}

void MainWindow::enterIdleState() {
  playing_ = false;
  checkClipboard();
  onSelectionChanged();
}

void MainWindow::setPlayControls(bool startEnabled, bool stopEnabled, bool pauseEnabled) {
  startEnabled_ = startEnabled;
  stopEnabled_ = stopEnabled;
  pauseEnabled_ = pauseEnabled;
  refreshCommands();
}

void MainWindow::setPauseShowsResume(bool resume) {
  QAction* pause = action("btnPause");
  pause->setText(QString::fromUtf8(resume ? "再開(&P)" : "ﾎﾟｰｽﾞ(&P)"));
  pause->setToolTip(QString::fromUtf8(resume ? "再開" : "ﾎﾟｰｽﾞ"));
  pause->setStatusTip(QString::fromUtf8(resume ? "実行を再開" : "実行を一時停止"));
  pause->setIcon(toolbarIcon(resume ? "btnResume" : "btnPause"));
}

void MainWindow::minimiseMainWindow() {
  showMinimized();
}

void MainWindow::restoreMainWindow() {
  if (isMinimized()) showNormal();
}

void MainWindow::bringMainWindowToFront() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void MainWindow::closeMainWindow() {
  close();
}

void MainWindow::hideManualRecorder() {
  if (hooks_.hideManualRecorder) hooks_.hideManualRecorder();
}

void MainWindow::setStartStopHotKeyEnabled(bool enabled) {
  if (hooks_.startStopHotKeyEnabled) hooks_.startStopHotKeyEnabled(enabled);
}

}  // namespace quillon::ui
