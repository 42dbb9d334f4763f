#pragma once
#include <string>

#include "model/operation_line.h"

namespace quillon::player {

enum class TrayIcon { Idle, Low, Middle, High };

// What the player shows. The main window implements it; tests record it.
// Texts are CP932.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  virtual void setApplicationTitle(const std::string& title) = 0;
  virtual void setTrayTip(const std::string& tip) = 0;
  virtual void setTrayIcon(TrayIcon icon) = 0;
  // The application icon: on while playing, off while held by a pause.
  virtual void setApplicationIconOn(bool on) = 0;
  virtual void setCaption(const std::string& caption) = 0;  // the main window's caption
  virtual std::string caption() const = 0;
  virtual void setStatusPanel(int index, const std::string& text) = 0;  // 0-based panel
  virtual void setProgress(int position, int maximum) = 0;
  // Clears the selections of all lists, shows the list's tab and selects the
  // 0-based line, scrolling it into view.
  virtual void selectLine(model::ListKind list, int index) = 0;
  // The 0-based selected lines of the active tab's list.
  virtual model::ListKind activeList() const = 0;
  virtual int singleSelectedLine() const = 0;  // -1 unless exactly one line is selected
  // Playing: lists, file and editing commands, options disabled. Idle: enabled again.
  virtual void enterPlayingState() = 0;
  virtual void enterIdleState() = 0;
  // Start (and the debug menu) versus Stop and Pause.
  virtual void setPlayControls(bool startEnabled, bool stopEnabled, bool pauseEnabled) = 0;
  // The pause button shows "resume" while a list is held by the user.
  virtual void setPauseShowsResume(bool resume) = 0;
  virtual void minimiseMainWindow() = 0;
  virtual void restoreMainWindow() = 0;
  virtual void bringMainWindowToFront() = 0;
  // Closes the main window through the ordinary close path (ends the program).
  virtual void closeMainWindow() = 0;
  virtual void hideManualRecorder() = 0;
  // The start/stop hot key is off while a dialog of the player is open.
  virtual void setStartStopHotKeyEnabled(bool enabled) = 0;
};

}  // namespace quillon::player
