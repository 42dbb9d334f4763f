#pragma once
// How a "高　度" step names its target and what it does: the target way (how
// the parent window is found, object or menu operation, hidden parents or
// not) and the operation, each written as a digit (older steps) or a phrase.
#include <optional>
#include <string>
#include <string_view>

namespace quillon::targeting {

enum class ParentBy {
  Title,          // the window whose title equals the pattern
  Class,          // the window whose class name equals the pattern
  TitleAndClass,  // "title;class"
};

struct TargetWay {
  ParentBy by = ParentBy::Title;
  bool menu = false;           // a menu command of the window, not one of its controls
  bool includeHidden = false;  // a hidden parent is accepted
  friend bool operator==(const TargetWay&, const TargetWay&) = default;
};

// The digit "0"-"7" or one of the twelve phrases (CP932); nullopt for
// anything else.
std::optional<TargetWay> parseTargetWay(std::string_view text);
// The phrase the browser writes for a way (CP932).
std::string targetWayPhrase(const TargetWay& way);

enum class ControlOperation {
  Click,             // 0 "ﾏｳｽｸﾘｯｸ"
  GetText,           // 1 "文字列の取得"
  SetText,           // 2 "文字列を送る(置換)"
  CheckOn,           // 3 "ﾁｪｯｸｵﾝ"
  CheckOff,          // 4 "ﾁｪｯｸｵﾌ"
  ComboSelectStart,  // 5 "ComboBox項目選択": the first entry that begins with the text
  GetCheck,          // 6 "ﾁｪｯｸ状態取得"
  ScrollVertical,    // 7 "縦ｽｸﾛｰﾙ"
  ScrollHorizontal,  // 8 "横ｽｸﾛｰﾙ"
  ImeOff,            // 9 "IMEｵﾌ"
  ImeOn,             // 10 "IMEｵﾝ"
  SendEncrypted,     // 11 "暗号化文字列を送る"
  AppendText,        // 12 "文字列を送る(追加)"
  Wheel,             // 13 "ﾎｲｰﾙ回転"
  SelectTab,         // "ﾀﾌﾞ選択"
  ComboSelectExact,  // "ComboBox選択"
  DateTime,          // "DateTimePicker入力"
  CheckOnByClick,    // "ﾁｪｯｸｵﾝ2": a click, only when not ticked
  CheckOffByClick,   // "ﾁｪｯｸｵﾌ2": a click, only when ticked
  Enable,            // "ｵﾌﾞｼﾞｪｸﾄ有効化"
  Disable,           // "ｵﾌﾞｼﾞｪｸﾄ無効化"
  GetEnabled,        // "ｵﾌﾞｼﾞｪｸﾄ状態取得"
  Focus,             // "ﾌｫｰｶｽ"
};

// The number "0"-"13" of the older steps or the phrase (CP932); nullopt for
// anything else.
std::optional<ControlOperation> parseControlOperation(std::string_view text);
std::string controlOperationPhrase(ControlOperation operation);

// Whether the operation reads its value from field 4.
bool takesValue(ControlOperation operation);
// Whether that value names where a result goes.
bool deliversResult(ControlOperation operation);

}  // namespace quillon::targeting
