#pragma once
// The main window `MainWindow`: the three step lists on their tabs, the
// toolbars and menus, the status bar, the list editing commands and the
// document commands. The player drives it through PlayerView and reaches the
// document through DocumentHost.
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macro_document.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/system.h"
#include "player/document_host.h"
#include "player/player_view.h"
#include "ui/document_commands.h"
#include "ui/list_editing.h"
#include "ui/recent_files.h"
#include "ui/step_edit.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolBar;

namespace quillon::player {
class Player;
}

namespace quillon::ui {

class StepListModel;
class StepListView;

struct MainWindowServices {
  platform::Files& files;
  platform::System& system;
  platform::Clipboard& clipboard;
  // The document commands' dialogs; none: Qt dialogs.
  DocumentDialogs* dialogs = nullptr;
  // Where the recent-files list is kept; none: for this run only.
  RecentFilesStore* recentFiles = nullptr;
};

// Commands the window offers but other parts of the program carry out (the
// item editor, the recorders, ...). A command whose hook is missing stays
// disabled.
struct MainWindowHooks {
  // The item editor on a copy of the active list: the list to write back on
  // OK, nullopt on Cancel.
  std::function<std::optional<StepEditResult>(const StepEditRequest& request)> editStep;
  std::function<void()> options;
  std::function<void()> cpuMonitor;
  std::function<void()> createShortcut;
  std::function<void()> shortcutKeys;
  std::function<void()> toTray;
  std::function<void()> autoRecorder;
  std::function<void()> manualMouseRecorder;
  // Move the manual recorder's marker to (x, y).
  std::function<void(int x, int y)> moveMarker;
  std::function<void()> hideManualRecorder;
  // A new line went in through the line builder (the manual recorder's auto
  // interval starts counting again).
  std::function<void()> stepLineAdded;
  // The application title and tray icon and tip, for the notification area.
  std::function<void(const std::string& title)> applicationTitleChanged;
  std::function<void(const std::string& tip)> trayTipChanged;
  std::function<void(player::TrayIcon icon)> trayIconChanged;
  // The start/stop hot key is off while a dialog of the player is open.
  std::function<void(bool enabled)> startStopHotKeyEnabled;
  // New and the template creation: register the system-wide play/stop and
  // pause keys anew.
  std::function<void(const model::Shortcut& playStop, const model::Shortcut& pause)> hotKeysChanged;
};

// The class part of the main window's WM_CLASS: steps and a second instance
// find the running program's window by it.
inline constexpr char kMainWindowClass[] = "TfrmStav";

// The main window: the three step lists, the document they form, and the
// player's view.
class MainWindow : public QMainWindow, public player::PlayerView, public player::DocumentHost {
  Q_OBJECT

 public:
  explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  void setPlayer(player::Player* player);
  void setHooks(MainWindowHooks hooks);
  // "項目追加時に音を鳴らす".
  void setBeepOnInsert(bool on) { beepOnInsert_ = on; }
  // How many recent files each menu shows (1-10).
  void setRecentFilesShown(int count);

  // While the CPU monitor is shown, its command is off.
  void setCpuMonitorShown(bool shown) {
    cpuMonitorShown_ = shown;
    refreshCommands();
  }

  // While an options dialog is open, Play stays disabled.
  void setOptionsOpen(bool open);

  // The initial folder of the open and save dialogs ("DirStv").
  void setMacroFolder(std::string folder) { macroFolder_ = std::move(folder); }
  // Hides the insert commands whose caption (CP932) the predicate names.
  void hideInsertCommands(const std::function<bool(std::string_view caption)>& hidden);
  // Whether the insert command of a kind is shown (true for kinds without one).
  bool insertCommandVisible(std::string_view kindTag) const;
  // Decides whether the window may close; none: the save question alone.
  void setCloseQuery(std::function<bool()> query) { closeQuery_ = std::move(query); }
  // Shows the document afresh after it was changed from outside the window.
  void showDocument() { onDocumentReplaced(); }

  DocumentCommands& documentCommands() { return *commands_; }
  RecentFiles& recentFiles() { return recent_; }
  // Loads a file as the command line and start-up do: no question; on
  // failure the warning of the open dialog and a new document.
  bool loadAtStartup(const std::string& path);

  // The one builder of new lines, for the insert commands and the manual
  // recorders: a blank line of the kind with the delay and point given
  // (mouse kinds) or zeros, placed by the placement rule, with the item
  // editor opened on it for the kinds that take parameters.
  struct NewLineOptions {
    int delay = 0, x = 0, y = 0;
    // The manual recorder's double click: undoable and never edited.
    bool undoable = false;
    bool neverEdit = false;
  };
  bool addStepLine(std::string_view kindTag, const NewLineOptions& options);
  bool addStepLine(std::string_view kindTag) { return addStepLine(kindTag, NewLineOptions{}); }

  // The auto recorder's end: its lines go after the last selected line of
  // the active list (at its top with none selected), with no undo copy; the
  // document is then modified.
  void insertRecordedLines(const std::vector<std::string>& lines);
  // While recording, Play stays off.
  void setRecording(bool on);
  // The X and Y of every selected line of the active list become (x, y).
  void setSelectedPoints(int x, int y);

  // The list commands, as the menus run them.
  void insertStep(std::string_view kindTag) { addStepLine(kindTag); }
  void cut();
  void copy();
  void paste();
  void deleteSelected();
  void selectAll();
  void undo();
  void editSelected();
  void toggleCommentOut();
  void applyComment();

  // For the tests and the shell.
  StepListView* listView(model::ListKind kind) const;
  QTabWidget* tabs() const { return tabs_; }
  QAction* action(const char* name) const;
  QLineEdit* commentBox() const { return commentBox_; }
  QLineEdit* repeatCountBox() const { return repeatBox_; }
  QString positionPanelText() const;
  QString statusPanelText() const;
  int progressPercent() const;
  bool undoAvailable() const { return undo_.has_value(); }
  // Runs the clipboard watch now rather than at its next tick.
  void checkClipboard();
  const std::string& applicationTitle() const { return applicationTitle_; }

  // DocumentHost.
  model::MacroDocument& document() override { return document_; }
  bool save() override;
  bool openByPath(const std::string& path) override;
  void newDocument() override;

  // PlayerView.
  void setApplicationTitle(const std::string& title) override;
  void setTrayTip(const std::string& tip) override;
  void setTrayIcon(player::TrayIcon icon) override;
  void setApplicationIconOn(bool on) override;
  void setCaption(const std::string& caption) override;
  std::string caption() const override { return caption_; }
  void setStatusPanel(int index, const std::string& text) override;
  void setProgress(int position, int maximum) override;
  void selectLine(model::ListKind list, int index) override;
  model::ListKind activeList() const override;
  int singleSelectedLine() const override;
  void enterPlayingState() override;
  void enterIdleState() override;
  void setPlayControls(bool startEnabled, bool stopEnabled, bool pauseEnabled) override;
  void setPauseShowsResume(bool resume) override;
  void minimiseMainWindow() override;
  void restoreMainWindow() override;
  void bringMainWindowToFront() override;
  void closeMainWindow() override;
  void hideManualRecorder() override;
  void setStartStopHotKeyEnabled(bool enabled) override;

 signals:
  // The document's path may have changed (load, new, save under a name).
  void documentPathChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building (main_window_actions.cpp).
  QAction* makeAction(const char* name, const char* caption, const char* toolTip = nullptr,
                      const char* statusTip = nullptr);
  void createActions();
  void createMenus();
  void createToolbars();
  void createInsertMenu();
  void createRecordMenu();
  void createListPanel();
  void createStatusBar();
  void popupFromMacroBar(QMenu* menu, QPoint docked, QPoint side, QPoint floating);
  void showContextMenu(StepListView* view, const QPoint& pos);
  void rebuildRecentMenu();

  // Editing (main_window_editing.cpp).
  StepListView* activeView() const;
  StepListModel* activeModel() const;
  void takeSnapshot();
  // Shows the list afresh and selects `rows` (current: the last of them).
  void refreshList(model::ListKind kind, const std::vector<int>& rows);
  void changed();
  void onStepDropped(StepListView* target, StepListView* source, int from, int targetRow,
                     bool below, bool copy);
  void onSelectionChanged();
  void onTabChanged();
  void onRepeatCountEdited(const QString& text);
  void editStepAt(model::ListKind kind, int index);

  // State (main_window_view.cpp).
  void refreshCommands();
  void refreshTabCaptions();
  void onDocumentReplaced();
  void showDocumentCaption();
  void onClipboardTick();

  MainWindowServices services_;
  MainWindowHooks hooks_;
  player::Player* player_ = nullptr;
  model::MacroDocument document_;
  std::unique_ptr<DocumentDialogs> ownDialogs_;
  RecentFiles recent_;
  std::unique_ptr<DocumentCommands> commands_;
  std::optional<UndoSnapshot> undo_;

  std::array<StepListModel*, 3> models_{};
  std::array<StepListView*, 3> views_{};
  QTabWidget* tabs_ = nullptr;
  QLineEdit* commentBox_ = nullptr;
  QLineEdit* repeatBox_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* positionPanel_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  QToolBar* tbMain_ = nullptr;
  QToolBar* tbRepeat_ = nullptr;
  QToolBar* tbMacro_ = nullptr;
  QToolBar* tbComment_ = nullptr;
  QMenu* insertMenu_ = nullptr;
  QMenu* recordMenu_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QAction* recentSeparator_ = nullptr;
  std::vector<QAction*> recentActions_;
  std::map<std::string, QAction*, std::less<>> insertActions_;
  std::map<std::string, QAction*, std::less<>> actions_;
  QTimer* clipboardWatch_ = nullptr;

  std::string caption_;
  std::string macroFolder_;
  std::function<bool()> closeQuery_;
  std::string applicationTitle_;
  bool playing_ = false;
  bool startEnabled_ = true;
  bool stopEnabled_ = false;
  bool pauseEnabled_ = false;
  bool pasteAvailable_ = false;
  bool clipboardHasText_ = false;
  bool beepOnInsert_ = false;
  bool optionsOpen_ = false;
  bool recording_ = false;
  bool cpuMonitorShown_ = false;
  int recentShown_ = 3;
};

}  // namespace quillon::ui
