#include "model/condition_texts.h"

#include <array>

#include "model/condition_code.h"
#include "platform/cp932.h"

namespace quillon::model {
namespace {

using C = ConditionCode;

struct Row {
  C code;
  const char* description;
  const char* label;
};

// clang-format off
constexpr Row kRows[] = {
  {C::WaitWindowShown,         "次のｳｨﾝﾄﾞｳが表示されるまで待機",            "ﾀｲﾄﾙ名："},
  {C::WaitWindowClosed,        "次のｳｨﾝﾄﾞｳが終了されるまで待機",            "ﾀｲﾄﾙ名："},
  {C::SkipIfWindowShown,       "次のｳｨﾝﾄﾞｳが表示されていればｽｷｯﾌﾟ",        "ﾀｲﾄﾙ名："},
  {C::SkipIfWindowClosed,      "次のｳｨﾝﾄﾞｳが終了されていればｽｷｯﾌﾟ",        "ﾀｲﾄﾙ名："},
  {C::WaitCpuLoadBelow,        "次のCPU負荷率を下回るまで待機",              "負荷率："},
  {C::RunIfClipboardContains,  "次の文字列がｸﾘｯﾌﾟﾎﾞｰﾄﾞにあれば実行",        "文字列："},
  {C::RunIfClipboardLacks,     "次の文字列がｸﾘｯﾌﾟﾎﾞｰﾄﾞになければ実行",      "文字列："},
  {C::RunIfFileExists,         "次の指定ﾌｧｲﾙが存在していれば実行",           "ﾌｧｲﾙ名："},
  {C::RunIfFileMissing,        "次の指定ﾌｧｲﾙが存在していなければ実行",       "ﾌｧｲﾙ名："},
  {C::WaitFileCreated,         "次の指定ﾌｧｲﾙが生成されるまで待機",           "ﾌｧｲﾙ名："},
  {C::RunOnPasses,             "繰り返し数が次の回目であれば実行",           "回目："},
  {C::WaitUntilDate,           "次の日時になるまで待機",                     "日時："},
  {C::RunOnDate,               "次の日時であれば実行",                       "日時："},
  {C::RunIfUserName,           "次のﾛｸﾞｲﾝ名であれば実行",                   "ﾛｸﾞｲﾝ名："},
  {C::RunIfColourSame,         "次の色が指定座標の色と同じなら実行",         "指定色："},
  {C::RunIfColourDiffers,      "次の色が指定座標の色と違えば実行",           "指定色："},
  {C::WaitColourSame,          "次の色が指定座標の色と一致するまで待機",     "指定色："},
  {C::WaitColourChanged,       "次の色が指定座標の色でなくなるまで待機",     "指定色："},
  {C::WaitDialUpConnected,     "ﾀﾞｲﾔﾙｱｯﾌﾟ接続まで待機",                    ""},
  {C::RunIfDialUpConnected,    "ﾀﾞｲﾔﾙｱｯﾌﾟ接続中なら実行",                  ""},
  {C::RunIfDialUpDisconnected, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続中でなければ実行",            ""},
  {C::WaitFileUpdated,         "次の指定ﾌｧｲﾙが更新されるまで待機",           "ﾌｧｲﾙ名："},
  {C::RunIfFileLarger,         "次のﾌｧｲﾙが指定サイズより大きければ実行",     "名/ｻｲｽﾞ："},
  {C::RunIfFileSmaller,        "次のﾌｧｲﾙが指定サイズより小さければ実行",     "名/ｻｲｽﾞ："},
  {C::RunIfClipboardEquals,    "次の文字列がｸﾘｯﾌﾟﾎﾞｰﾄﾞと一致すれば実行",    "文字列："},
  {C::RunIfClipboardDiffers,   "次の文字列がｸﾘｯﾌﾟﾎﾞｰﾄﾞと一致しなければ実行", "文字列："},
  {C::RunIfTextsEqual,         "次の2つの文字列が一致したら実行",            "文字1,文字2："},
  {C::RunIfTextsDiffer,        "次の2つの文字列が一致しなかったら実行",      "文字1,文字2："},
  {C::WaitUrlShown,            "次のURLが表示されるまで待機",                "URL："},
  {C::RunIfUrlShown,           "次のURLが表示されていれば実行",              "URL："},
  {C::RunIfUrlNotShown,        "次のURLが表示されていなければ実行",          "URL："},
  {C::WaitClipboardContains,   "次の文字列をｸﾘｯﾌﾟﾎﾞｰﾄﾞに取得するまで待機",  "文字列："},
  {C::RunIfVariableDefined,    "次の変数が定義してあれば実行",               "$変数名$："},
  {C::RunIfVariableUndefined,  "次の変数が定義してなければ実行",             "$変数名$："},
  {C::WaitButtonShown,         "任意のﾎﾞﾀﾝ名が表示されるまで待機",          "ﾎﾞﾀﾝ名："},
  {C::RunWhileButtonMissing,   "任意のﾎﾞﾀﾝ名が表示されていなければ実行",    "ﾎﾞﾀﾝ名："},
  {C::WaitImageRecognised,     "次の画像が認識されるまで待機",               "ｵﾌﾟｼｮﾝ："},
  {C::WaitImageGone,           "次の画像が認識されなくなるまで待機",         "ｵﾌﾟｼｮﾝ："},
};
// clang-format on

struct Texts {
  std::array<std::string, 256> description, label;
  std::vector<char> codes;
};

const Texts& texts() {
  static const Texts t = [] {
    Texts built;
    for (const Row& row : kRows) {
      const auto i = static_cast<unsigned char>(row.code);
      built.description[i] = cp932::sj(row.description);
      built.label[i] = cp932::sj(row.label);
      built.codes.push_back(static_cast<char>(row.code));
    }
    return built;
  }();
  return t;
}

}  // namespace

const std::string& conditionDescription(char code) {
  return texts().description[static_cast<unsigned char>(code)];
}

const std::string& conditionLabel(char code) {
  return texts().label[static_cast<unsigned char>(code)];
}

char conditionCodeOf(const std::string& description) {
  if (description.empty()) return '\0';
  for (const char code : texts().codes) {
    if (conditionDescription(code) == description) return code;
  }
  return '\0';
}

const std::vector<char>& allConditionCodes() {
  return texts().codes;
}

}  // namespace quillon::model
