#include "targeting/control_step_notation.h"

#include <array>
#include <vector>

#include "platform/cp932.h"

namespace quillon::targeting {
namespace {

struct WayRow {
  const char* digit;  // nullptr: written only as the phrase
  const char* phrase;
  TargetWay way;
};

// clang-format off
constexpr WayRow kWays[] = {
  {"0", "ﾀｲﾄﾙ名でｵﾌﾞｼﾞｪｸﾄ操作",                 {ParentBy::Title, false, false}},
  {"1", "ﾀｲﾄﾙ名でﾒﾆｭｰ操作",                     {ParentBy::Title, true, false}},
  {"2", "ﾀｲﾄﾙ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作",     {ParentBy::Title, false, true}},
  {"3", "ﾀｲﾄﾙ名(不可視含む)でﾒﾆｭｰ操作",         {ParentBy::Title, true, true}},
  {"4", "ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作",                 {ParentBy::Class, false, false}},
  {"5", "ｸﾗｽ名でﾒﾆｭｰ操作",                     {ParentBy::Class, true, false}},
  {"6", "ｸﾗｽ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作",     {ParentBy::Class, false, true}},
  {"7", "ｸﾗｽ名(不可視含む)でﾒﾆｭｰ操作",         {ParentBy::Class, true, true}},
  {nullptr, "ﾀｲﾄﾙ名&ｸﾗｽ名でｵﾌﾞｼﾞｪｸﾄ操作",             {ParentBy::TitleAndClass, false, false}},
  {nullptr, "ﾀｲﾄﾙ名&ｸﾗｽ名(不可視含む)でｵﾌﾞｼﾞｪｸﾄ操作", {ParentBy::TitleAndClass, false, true}},
  {nullptr, "ﾀｲﾄﾙ名&ｸﾗｽ名でﾒﾆｭｰ操作",                 {ParentBy::TitleAndClass, true, false}},
  {nullptr, "ﾀｲﾄﾙ名&ｸﾗｽ名(不可視含む)でﾒﾆｭｰ操作",     {ParentBy::TitleAndClass, true, true}},
};

using Op = ControlOperation;

struct OperationRow {
  const char* number;  // nullptr: written only as the phrase
  const char* phrase;
  Op operation;
};

constexpr OperationRow kOperations[] = {
  {"0",  "ﾏｳｽｸﾘｯｸ",            Op::Click},
  {"1",  "文字列の取得",         Op::GetText},
  {"2",  "文字列を送る(置換)",   Op::SetText},
  {"3",  "ﾁｪｯｸｵﾝ",             Op::CheckOn},
  {"4",  "ﾁｪｯｸｵﾌ",             Op::CheckOff},
  {"5",  "ComboBox項目選択",     Op::ComboSelectStart},
  {"6",  "ﾁｪｯｸ状態取得",         Op::GetCheck},
  {"7",  "縦ｽｸﾛｰﾙ",             Op::ScrollVertical},
  {"8",  "横ｽｸﾛｰﾙ",             Op::ScrollHorizontal},
  {"9",  "IMEｵﾌ",               Op::ImeOff},
  {"10", "IMEｵﾝ",               Op::ImeOn},
  {"11", "暗号化文字列を送る",   Op::SendEncrypted},
  {"12", "文字列を送る(追加)",   Op::AppendText},
  {"13", "ﾎｲｰﾙ回転",            Op::Wheel},
  {nullptr, "ﾀﾌﾞ選択",          Op::SelectTab},
  {nullptr, "ComboBox選択",     Op::ComboSelectExact},
  {nullptr, "DateTimePicker入力", Op::DateTime},
  {nullptr, "ﾁｪｯｸｵﾝ2",          Op::CheckOnByClick},
  {nullptr, "ﾁｪｯｸｵﾌ2",          Op::CheckOffByClick},
  {nullptr, "ｵﾌﾞｼﾞｪｸﾄ有効化",    Op::Enable},
  {nullptr, "ｵﾌﾞｼﾞｪｸﾄ無効化",    Op::Disable},
  {nullptr, "ｵﾌﾞｼﾞｪｸﾄ状態取得",  Op::GetEnabled},
  {nullptr, "ﾌｫｰｶｽ",            Op::Focus},
};
// clang-format on

// The phrases in CP932, converted once.
template <typename Row, std::size_t N>
const std::vector<std::string>& phrasesOf(const Row (&rows)[N]) {
  static const std::vector<std::string> phrases = [&rows] {
    std::vector<std::string> converted;
    for (const Row& row : rows) converted.push_back(cp932::sj(row.phrase));
    return converted;
  }();
  return phrases;
}

}  // namespace

std::optional<TargetWay> parseTargetWay(std::string_view text) {
  const auto& phrases = phrasesOf(kWays);
  for (std::size_t i = 0; i < std::size(kWays); ++i) {
    if ((kWays[i].digit && text == kWays[i].digit) || text == phrases[i]) return kWays[i].way;
  }
  return std::nullopt;
}

std::string targetWayPhrase(const TargetWay& way) {
  const auto& phrases = phrasesOf(kWays);
  for (std::size_t i = 0; i < std::size(kWays); ++i) {
    if (kWays[i].way == way) return phrases[i];
  }
  return {};
}

std::optional<ControlOperation> parseControlOperation(std::string_view text) {
  const auto& phrases = phrasesOf(kOperations);
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    const OperationRow& row = kOperations[i];
    if ((row.number && text == row.number) || text == phrases[i]) return row.operation;
  }
  return std::nullopt;
}

std::string controlOperationPhrase(ControlOperation operation) {
  const auto& phrases = phrasesOf(kOperations);
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    if (kOperations[i].operation == operation) return phrases[i];
  }
  return {};
}

bool takesValue(ControlOperation operation) {
  switch (operation) {
    case Op::GetText:
    case Op::SetText:
    case Op::ComboSelectStart:
    case Op::GetCheck:
    case Op::ScrollVertical:
    case Op::ScrollHorizontal:
    case Op::SendEncrypted:
    case Op::AppendText:
    case Op::Wheel:
    case Op::SelectTab:
    case Op::ComboSelectExact:
    case Op::DateTime:
    case Op::GetEnabled:
      return true;
    default:
      return false;
  }
}

bool deliversResult(ControlOperation operation) {
  return operation == Op::GetText || operation == Op::GetCheck || operation == Op::GetEnabled;
}

}  // namespace quillon::targeting
