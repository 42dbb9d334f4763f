#pragma once
// What the object browser `TfrmMenuID` shows and writes, without widgets:
// the top-level windows, the picked window's controls and menu bar, the
// chosen target way and operation, and the "高　度" parameter composed from
// them. Texts are CP932.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ops/substitution.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "targeting/control_step_notation.h"

namespace quillon::targeting {

// Windows that keep the owner waiting longer than this are left out.
inline constexpr int kBrowserAnswerTimeoutMs = 1000;
// The menu bar is shown this many levels deep.
inline constexpr int kBrowserMenuLevels = 3;

struct BrowserWindowRow {
  platform::WindowInfo window;
  std::string mark;  // "○" shown, "×" hidden
  std::string handle;
};

struct BrowserControlRow {
  platform::ControlInfo control;
  std::string name;  // the control name steps use, "Edit(2)"
  std::string text;  // on one line
  std::string handle;
};

// A submenu (commandId -1) with its entries, or a command "caption --> id".
struct BrowserMenuNode {
  std::string text;
  int commandId = -1;
  std::vector<BrowserMenuNode> children;
};

// The label of the value field and whether the operation takes a value.
struct BrowserValueField {
  std::string label;
  bool used = false;
};

// The question the browser asks before an operation that takes a number.
struct BrowserQuestion {
  std::string caption;
  std::string prompt;
};

// The parameter as it stands: `text` is set once window, control and
// operation (or menu command) are all known; `error` says why a text could
// not be written (the key of encrypted texts).
struct BrowserParameter {
  std::optional<std::string> text;
  std::string error;
};

class ObjectBrowserModel {
 public:
  // `cipherKey`: the key text of encrypted texts, read at every use; none:
  // the default key.
  ObjectBrowserModel(platform::Windows& windows, platform::Controls& controls,
                     std::function<std::string()> cipherKey = {});

  // Takes the fields of an existing parameter and picks its window, control
  // or menu command where the desktop still has them. An empty or unknown
  // parameter leaves the defaults (object operation by title).
  void load(std::string_view parameter);

  // The window list: visible windows only, or all of them.
  void setVisibleOnly(bool on);
  bool visibleOnly() const { return visibleOnly_; }
  void refreshWindows();
  const std::vector<BrowserWindowRow>& windows() const { return windowRows_; }

  // Picks a row of the window list (-1: none) and reads its controls and menu.
  void pickWindow(int row);
  int pickedWindow() const { return pickedWindow_; }
  const std::vector<BrowserControlRow>& controls() const { return controlRows_; }
  const std::vector<BrowserMenuNode>& menu() const { return menu_; }

  // Object operation or menu command.
  void setMenuMode(bool menu);
  bool menuMode() const { return way_.menu; }
  // How the parent window is named, and whether a hidden parent is accepted.
  void setParentBy(ParentBy by);
  void setIncludeHidden(bool on);
  const TargetWay& way() const { return way_; }
  const std::string& parentPattern() const { return pattern_; }

  void pickControl(int row);
  int pickedControl() const { return pickedControl_; }
  const std::string& controlName() const { return controlName_; }

  // The operation as the user chose it; a text sent to a combo box becomes
  // the selection of its entry.
  void pickOperation(ControlOperation operation);
  std::optional<ControlOperation> operation() const { return operation_; }
  BrowserValueField valueField() const;
  // The value as the user sees it: commas as typed, an encrypted text plain.
  void setValue(std::string value);
  const std::string& value() const { return value_; }

  void pickMenuCommand(int commandId);
  int menuCommand() const { return commandId_; }

  BrowserParameter parameter() const;

  // The two exports, one row per line (CR LF), fields joined by commas.
  std::string windowListText() const;
  std::string controlListText() const;

 private:
  void pickLoadedWindow();
  void pickLoadedControl();
  void reapplyParent();
  void readContents(platform::WindowId window);
  std::string valueField4(std::string& error) const;

  platform::Windows& windowsApi_;
  platform::Controls& controlsApi_;
  std::function<std::string()> cipherKey_;
  bool visibleOnly_ = true;
  std::vector<BrowserWindowRow> windowRows_;
  int pickedWindow_ = -1;
  std::vector<BrowserControlRow> controlRows_;
  std::vector<BrowserMenuNode> menu_;
  int pickedControl_ = -1;

  TargetWay way_;
  std::string pattern_;
  std::string controlName_;
  std::optional<ControlOperation> chosen_;     // as clicked
  std::optional<ControlOperation> operation_;  // as written
  std::string value_;
  // A loaded encrypted text: written back unchanged until the user types
  // another text.
  std::optional<std::string> keptCipherText_;
  int commandId_ = 0;
};

// The value label for an operation ("送る文字列", "結果の格納先", ...).
BrowserValueField valueFieldFor(ControlOperation operation);
// The question asked before the scroll and wheel operations.
std::optional<BrowserQuestion> questionFor(ControlOperation operation);
// The value preset when a reading operation is chosen.
inline constexpr std::string_view kClipboardDestination = "!CLIP!";

// The parent pattern a way writes for a window: title, class or
// "title;class".
std::string parentPatternOf(const platform::WindowInfo& window, ParentBy by);

// A three-level tree of a menu bar given depth first: submenus become
// branches, command items with a caption become leaves "caption --> id";
// separators and deeper levels are left out.
std::vector<BrowserMenuNode> menuTree(const std::vector<platform::MenuEntry>& entries);

// The proposed names of the exports (CP932).
std::string windowListFileName();
std::string targetListFileName();

// The parameter as the test button runs it: every field with its variables
// and placeholders expanded (as a forced player's pass does), except a
// destination, which stays the name it is; field boundaries kept.
std::string parameterForTest(std::string_view parameter, ops::Substituter& substituter);

}  // namespace quillon::targeting
