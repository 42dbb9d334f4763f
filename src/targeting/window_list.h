#pragma once
// What the window list dialogs show and write, without widgets: `TfrmTitle`
// ("ｳｨﾝﾄﾞｳ一覧" of the close, activate, adjust and resolution steps and of
// the window conditions), `TfrmTitleImage` (the image dialogs' window
// picker) and the button list `TfrmSearchButton` ("ﾎﾞﾀﾝ一覧"). Texts are
// CP932.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/system_devices.h"
#include "platform/windows.h"

namespace quillon::targeting {

// Windows that keep the list waiting longer than this are left out.
inline constexpr int kListAnswerTimeoutMs = 1000;

struct WindowListRow {
  platform::WindowInfo window;
  std::string mark;      // "○" visible, "×" hidden
  std::string position;  // "left,top,width,height"; 0,0,9999,9999 maximised, 0,0,0,0 minimised
};

// The position/size text of a window as the adjust step takes it.
std::string positionText(const platform::WindowInfo& window);
// A resolution as the "解像度" step takes it: width x height x bits x hertz.
std::string displayModeText(const platform::DisplayMode& mode);

// Which step or condition the list writes for.
enum class WindowListUse { Target, Activate, Adjust, Resolution };

// How the window is named.
enum class WindowKey { Title, Class, TitleAndClass };

class WindowListModel {
 public:
  // `productName`: windows whose title holds it are left out of the adjust
  // list.
  WindowListModel(platform::Windows& windows, WindowListUse use, std::string productName = {});

  WindowListUse use() const { return use_; }

  void setVisibleOnly(bool on) { visibleOnly_ = on; }
  bool visibleOnly() const { return visibleOnly_; }
  void refresh();
  // For the resolution list: the screen's modes instead of windows.
  void refreshModes(platform::DisplayModes& modes);
  const std::vector<WindowListRow>& rows() const { return rows_; }
  const std::vector<std::string>& modes() const { return modes_; }

  void pick(int row) { picked_ = row; }
  int picked() const { return picked_; }

  WindowKey key = WindowKey::Title;
  bool exact = true;          // "絶対指定"; "あいまい指定" is not offered with both names
  bool withPosition = false;  // "位置・ｻｲｽﾞも指定(&S)" (activate)
  bool withTitle = false;     // "ﾀｲﾄﾙ名も指定(&T)" (adjust)

  // The parameter for the picked row; nullopt when none is picked.
  std::optional<std::string> compose() const;

 private:
  platform::Windows& windows_;
  WindowListUse use_;
  std::string productName_;
  bool visibleOnly_ = true;
  std::vector<WindowListRow> rows_;
  std::vector<std::string> modes_;
  int picked_ = -1;
};

// The image dialogs' picker: visible, answering windows with a title,
// without the program's own.
std::vector<platform::WindowInfo> imagePickerWindows(platform::Windows& windows);
// "T," title, "C," class or "TC," title ";" class; commas of the title
// written "!COMMA!".
std::string imagePickerTarget(const platform::WindowInfo& window, WindowKey key);

// The button list.
enum class ButtonParent { AllWindows, Title, Class, TitleAndClass };

struct ButtonRow {
  platform::ControlInfo control;
  std::string mark;  // "○" enabled, "×" disabled
};

class ButtonListModel {
 public:
  ButtonListModel(platform::Windows& windows, platform::Controls& controls);

  void refresh();
  const std::vector<platform::WindowInfo>& windows() const { return windows_; }
  void pickWindow(int row);
  int pickedWindow() const { return pickedWindow_; }
  const std::vector<ButtonRow>& buttons() const { return buttons_; }
  void pickButton(int row) { pickedButton_ = row; }
  int pickedButton() const { return pickedButton_; }

  ButtonParent parent = ButtonParent::AllWindows;

  // The condition's parameter; "ﾎﾞﾀﾝ名" stands for a button not picked.
  // nullopt while a way with a parent has no window picked.
  std::optional<std::string> compose() const;

 private:
  platform::Windows& windowsApi_;
  platform::Controls& controlsApi_;
  std::vector<platform::WindowInfo> windows_;
  std::vector<ButtonRow> buttons_;
  int pickedWindow_ = -1;
  int pickedButton_ = -1;
};

// The classes of the program's own windows the lists leave out.
bool isOwnListedClass(std::string_view className, bool imagePicker);

}  // namespace quillon::targeting
