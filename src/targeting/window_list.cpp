#include "targeting/window_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "platform/cp932.h"
#include "targeting/picker_texts.h"

namespace quillon::targeting {
namespace {

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool contains(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

// The list, the picker and the button list all leave out hung windows,
// untitled ones and the program's own.
std::vector<platform::WindowInfo> listedWindows(platform::Windows& windows, bool visibleOnly,
                                                bool imagePicker) {
  std::vector<platform::WindowInfo> out;
  for (const platform::WindowInfo& w : windows.topLevelWindows()) {
    if (visibleOnly && !w.visible) continue;
    if (isBlank(w.title) || isOwnListedClass(w.className, imagePicker)) continue;
    if (!windows.answers(w.id, kListAnswerTimeoutMs)) continue;
    out.push_back(w);
  }
  return out;
}

}  // namespace

bool isOwnListedClass(std::string_view className, bool imagePicker) {
  static constexpr std::array<std::string_view, 4> common = {"TfrmStav", "TfrmKoki", "TfrmEdit",
                                                             "TfrmCPU"};
  static constexpr std::array<std::string_view, 3> picker = {"TfrmTitleImage", "TfrmImageSearch",
                                                             "TfrmImageSearchMini"};
  if (std::find(common.begin(), common.end(), className) != common.end()) return true;
  if (!imagePicker) return className == "TfrmTitle";
  return std::find(picker.begin(), picker.end(), className) != picker.end();
}

std::string positionText(const platform::WindowInfo& w) {
  if (w.minimized) return "0,0,0,0";
  if (w.maximized) return "0,0,9999,9999";
  return std::to_string(w.left) + "," + std::to_string(w.top) + "," + std::to_string(w.width) +
         "," + std::to_string(w.height);
}

std::string displayModeText(const platform::DisplayMode& mode) {
  char text[64];
  std::snprintf(text, sizeof text, "%dx%dx%dx%d", mode.width, mode.height, mode.bitsPerPixel,
                mode.frequency);
  return text;
}

WindowListModel::WindowListModel(platform::Windows& windows, WindowListUse use,
                                 std::string productName)
    : windows_(windows), use_(use), productName_(std::move(productName)) {}

void WindowListModel::refresh() {
  rows_.clear();
  picked_ = -1;
  const bool adjust = use_ == WindowListUse::Adjust;
  static const std::string editorCaption = cp932::sj("項目の編集");
  static const std::string listCaption = cp932::sj("ｳｨﾝﾄﾞｳ一覧");
  static const std::string shown = cp932::sj("○");
  static const std::string hidden = cp932::sj("×");
  for (const platform::WindowInfo& w : listedWindows(windows_, visibleOnly_ || adjust, false)) {
    if (adjust && (contains(w.title, productName_) || contains(w.title, editorCaption) ||
                   contains(w.title, listCaption))) {
      continue;
    }
    rows_.push_back({w, w.visible ? shown : hidden, positionText(w)});
  }
}

void WindowListModel::refreshModes(platform::DisplayModes& modes) {
  modes_.clear();
  picked_ = -1;
  for (const platform::DisplayMode& mode : modes.modes()) modes_.push_back(displayModeText(mode));
}

std::optional<std::string> WindowListModel::compose() const {
  if (use_ == WindowListUse::Resolution) {
    if (picked_ < 0 || picked_ >= static_cast<int>(modes_.size())) return std::nullopt;
    return modes_[static_cast<std::size_t>(picked_)];
  }
  if (picked_ < 0 || picked_ >= static_cast<int>(rows_.size())) return std::nullopt;
  const WindowListRow& row = rows_[static_cast<std::size_t>(picked_)];
  const std::string title = escapeCommas(row.window.title);
  if (use_ == WindowListUse::Adjust) {
    return withTitle ? row.position + "," + title : row.position;
  }
  std::string text;
  switch (key) {
    case WindowKey::Title:
      text = std::string(visibleOnly_ ? "" : "1,") + (exact ? quoted(title) : title);
      break;
    case WindowKey::Class: {
      const std::string cls = escapeCommas(row.window.className);
      text = std::string(visibleOnly_ ? "2," : "3,") + (exact ? quoted(cls) : cls);
      break;
    }
    case WindowKey::TitleAndClass:
      text = std::string(visibleOnly_ ? "4," : "5,") + quoted(title) + ";" +
             quoted(escapeCommas(row.window.className));
      break;
  }
  if (use_ == WindowListUse::Activate && withPosition) text += "," + row.position;
  return text;
}

std::vector<platform::WindowInfo> imagePickerWindows(platform::Windows& windows) {
  return listedWindows(windows, true, true);
}

std::string imagePickerTarget(const platform::WindowInfo& window, WindowKey key) {
  const std::string title = escapeCommas(window.title);
  switch (key) {
    case WindowKey::Title:
      return "T," + title;
    case WindowKey::Class:
      return "C," + window.className;
    case WindowKey::TitleAndClass:
      break;
  }
  return "TC," + title + ";" + window.className;
}

ButtonListModel::ButtonListModel(platform::Windows& windows, platform::Controls& controls)
    : windowsApi_(windows), controlsApi_(controls) {}

void ButtonListModel::refresh() {
  windows_ = listedWindows(windowsApi_, true, false);
  pickWindow(-1);
}

void ButtonListModel::pickWindow(int row) {
  pickedWindow_ = row;
  buttons_.clear();
  pickedButton_ = -1;
  if (row < 0 || row >= static_cast<int>(windows_.size())) return;
  static const std::string enabled = cp932::sj("○");
  static const std::string disabled = cp932::sj("×");
  for (const platform::ControlInfo& c :
       controlsApi_.controlsOf(windows_[static_cast<std::size_t>(row)].id)) {
    std::string cls = c.className;
    std::transform(cls.begin(), cls.end(), cls.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (cls.find("button") == std::string::npos || isBlank(c.text) || !c.visible) continue;
    buttons_.push_back({c, c.enabled ? enabled : disabled});
  }
}

std::optional<std::string> ButtonListModel::compose() const {
  static const std::string placeholder = cp932::sj("ﾎﾞﾀﾝ名");
  const std::string caption =
      pickedButton_ >= 0 && pickedButton_ < static_cast<int>(buttons_.size())
          ? buttons_[static_cast<std::size_t>(pickedButton_)].control.text
          : placeholder;
  if (parent == ButtonParent::AllWindows) return quoted(caption);
  if (pickedWindow_ < 0 || pickedWindow_ >= static_cast<int>(windows_.size())) return std::nullopt;
  const platform::WindowInfo& w = windows_[static_cast<std::size_t>(pickedWindow_)];
  switch (parent) {
    case ButtonParent::Title:
      return cp932::sj("ﾀｲﾄﾙ,") + quoted(w.title) + "," + quoted(caption);
    case ButtonParent::Class:
      return cp932::sj("ｸﾗｽ,") + quoted(w.className) + "," + quoted(caption);
    default:
      return cp932::sj("ﾀｲﾄﾙ&ｸﾗｽ,") + quoted(w.title) + ";" + quoted(w.className) + "," +
             quoted(caption);
  }
}

}  // namespace quillon::targeting
