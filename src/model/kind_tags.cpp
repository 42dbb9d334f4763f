#include "model/kind_tags.h"

#include <algorithm>
#include <unordered_map>

#include "platform/cp932.h"

namespace quillon::model {
namespace {

using F = ExecutorFamily;
constexpr bool kEditor = true;
constexpr bool kAsIs = false;  // inserted as it is, without opening the editor

struct Row {
  const char* tag;
  const char* caption;
  F family;
  bool opensEditor;
};

std::vector<KindInfo> buildInsertableKinds() {
  static const Row kRows[] = {
      {"相　対", "相対座標でﾏｳｽ操作...", F::Mouse, kEditor},
      {"文字列", "文字列の貼り付け...", F::KeyString, kEditor},
      {"起　動", "ｱﾌﾟﾘｹｰｼｮﾝの起動...", F::WindowSystem, kEditor},
      {"開　く", "ﾌｧｲﾙ/ﾌｫﾙﾀﾞを開く...", F::WindowSystem, kEditor},
      {"閉じる", "ｱﾌﾟﾘｹｰｼｮﾝを閉じる...", F::WindowSystem, kEditor},
      {"ｱｸﾃｨﾌﾞ", "ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳの切り替え...", F::WindowSystem, kEditor},
      {"調　整", "ｳｨﾝﾄﾞｳの位置・ｻｲｽﾞ調整...", F::WindowSystem, kEditor},
      {"MsgBox", "ﾒｯｾｰｼﾞﾎﾞｯｸｽの表示...", F::WindowSystem, kEditor},
      {"入　力", "入力ﾎﾞｯｸｽの表示...", F::Value, kEditor},
      {"MWheel", "ﾏｳｽﾎｲｰﾙの操作...", F::Mouse, kEditor},
      {"日　時", "現在日時の貼り付け...", F::Value, kEditor},
      {"音　声", "音声ﾌｧｲﾙの再生...", F::WindowSystem, kEditor},
      {"音　量", "音量の調整...", F::WindowSystem, kEditor},
      {"解像度", "解像度の変更...", F::WindowSystem, kEditor},
      {"吸出し", "ｶｰｿﾙ直下の文字を吸出す", F::WindowSystem, kAsIs},
      {"ｷｬﾌﾟﾁｬ", "ｽｸﾘｰﾝｷｬﾌﾟﾁｬ...", F::Capture, kEditor},
      {"画認識", "画像認識...", F::Recognition, kEditor},
      {"ｶﾗｰｻｰﾁ", "ｶﾗｰｻｰﾁ...", F::Colour, kEditor},
      {"色取得", "指定座標のRGB値を取得...", F::Colour, kEditor},
      {"Ｔ処理", "ﾃｷｽﾄ処理...", F::FileText, kEditor},
      {"ｽﾋﾟｰﾁ ", "ｽﾋﾟｰﾁ...", F::WindowSystem, kEditor},
      {"壁　紙", "壁紙の変更...", F::WindowSystem, kEditor},
      {"ｼﾞｬﾝﾌﾟ", "指定行へｼﾞｬﾝﾌﾟ...", F::Flow, kEditor},
      {"ﾗﾍﾞﾙ  ", "ﾗﾍﾞﾙを指定...", F::Flow, kEditor},
      {"ﾘﾓｰﾄ  ", "ﾘﾓｰﾄ接続...", F::WindowSystem, kEditor},
      {"Uninst", "ﾌﾟﾛｸﾞﾗﾑの追加と削除...", F::WindowSystem, kEditor},
      {"定　義", "ﾕｰｻﾞｰ変数の定義...", F::Value, kEditor},
      {"高　度", "高度な指定...", F::Controls, kEditor},
      {"関　数", "関数の使用...", F::IniRegistryExcelExpression, kEditor},
      {"Ini   ", "Iniﾌｧｲﾙの操作...", F::IniRegistryExcelExpression, kEditor},
      {"Reg   ", "ﾚｼﾞｽﾄﾘの操作...", F::IniRegistryExcelExpression, kEditor},
      {"Ｆ新規", "ﾌｧｲﾙの新規作成...", F::FileText, kEditor},
      {"Ｆ読込", "ﾌｧｲﾙの読み込み...", F::FileText, kEditor},
      {"Ｆ書込", "ﾌｧｲﾙの書き込み...", F::FileText, kEditor},
      {"Ｆ行数", "ﾌｧｲﾙの行数を取得...", F::FileText, kEditor},
      {"Ｆｺﾋﾟｰ", "ﾌｧｲﾙのｺﾋﾟｰ...", F::FileText, kEditor},
      {"Ｆ移動", "ﾌｧｲﾙの移動...", F::FileText, kEditor},
      {"Ｆ削除", "ﾌｧｲﾙの削除...", F::FileText, kEditor},
      {"Ｆﾘﾈｰﾑ", "ﾌｧｲﾙのﾘﾈｰﾑ...", F::FileText, kEditor},
      {"Ｆ作成", "ﾌｫﾙﾀﾞの新規作成...", F::FileText, kEditor},
      {"Ｆ列挙", "ﾌｧｲﾙ名の列挙...", F::FileText, kEditor},
      {"ﾌｧｲﾙ数", "ﾌｧｲﾙ数の取得...", F::FileText, kEditor},
      {"ＵＲＬ", "URLを開く(条件判断用)...", F::Web, kEditor},
      {"URL2  ", "URLを開く(Form操作用)...", F::Web, kEditor},
      {"FORM  ", "Webﾌｫｰﾑ操作...", F::Web, kEditor},
      {"Ｄ接続", "ﾀﾞｲﾔﾙｱｯﾌﾟ接続...", F::Web, kEditor},
      {"Ｄ切断", "ﾀﾞｲﾔﾙｱｯﾌﾟ切断...", F::Web, kAsIs},
      {"連携Ａ", "連携のみ...", F::Flow, kEditor},
      {"連携Ｂ", "連携＆ｽﾀｰﾄ...", F::Flow, kEditor},
      {"連携Ｃ", "連携＆ｽﾀｰﾄ＆ﾘﾀｰﾝ...", F::Flow, kEditor},
      {"ｸｲｯｸＲ", "ｸｲｯｸﾘﾌﾞｰﾄ", F::WindowSystem, kAsIs},
      {"ｽﾀﾝﾊﾞｲ", "ｽﾀﾝﾊﾞｲ...", F::WindowSystem, kEditor},
      {"休　止", "休止状態...", F::WindowSystem, kEditor},
      {"再起動", "Windowsの再起動", F::WindowSystem, kAsIs},
      {"終　了", "Windowsの終了", F::WindowSystem, kAsIs},
      {"強　制", "Windowsの強制終了", F::WindowSystem, kAsIs},
      {"読込み", "ﾃﾞｰﾀの読込み＆ﾍﾟｰｽﾄ...", F::FileText, kEditor},
      {"Excel ", "Excelの操作", F::IniRegistryExcelExpression, kEditor},
      {"乱　数", "乱数の発生...", F::Value, kEditor},
      {"連　番", "連番の挿入...", F::Value, kEditor},
      {"CSV   ", "CSVﾌｧｲﾙの読込み...", F::FileText, kEditor},
      {"Column", "Columnﾃﾞｰﾀのﾍﾟｰｽﾄ...", F::FileText, kEditor},
      {"ｷｰOnly", "手動/ｷｰﾎﾞｰﾄﾞ...", F::KeyString, kEditor},
  };
  std::vector<KindInfo> kinds;
  kinds.reserve(std::size(kRows));
  for (const Row& row : kRows) {
    kinds.push_back({cp932::sj(row.tag), cp932::sj(row.caption), row.family, row.opensEditor});
  }
  return kinds;
}

std::vector<std::string> toCp932(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* text : utf8) out.push_back(cp932::sj(text));
  return out;
}

bool contains(const std::vector<std::string>& tags, std::string_view tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const std::unordered_map<std::string_view, const KindInfo*>& insertableByTag() {
  static const auto byTag = [] {
    std::unordered_map<std::string_view, const KindInfo*> map;
    for (const KindInfo& kind : insertableKinds()) map.emplace(kind.tag, &kind);
    return map;
  }();
  return byTag;
}

}  // namespace

const std::vector<KindInfo>& insertableKinds() {
  static const std::vector<KindInfo> kinds = buildInsertableKinds();
  return kinds;
}

const KindInfo* findInsertableKind(std::string_view tag) {
  const auto& byTag = insertableByTag();
  auto it = byTag.find(tag);
  return it == byTag.end() ? nullptr : it->second;
}

const std::vector<std::string>& mouseActionTags() {
  static const std::vector<std::string> tags =
      toCp932({"左ｸﾘｯｸ", "右ｸﾘｯｸ", "Ｗｸﾘｯｸ", "RWｸﾘｯｸ", "ﾄﾞﾗｯｸﾞ", "ﾄﾞﾛｯﾌﾟ", "右Drag", "右Drop",
               "ﾉﾝｸﾘｯｸ", "S+ｸﾘｯｸ", "S+Drag", "S+Drop", "S+ﾉﾝｸﾘ", "C+ｸﾘｯｸ", "C+Drag", "C+Drop",
               "C+ﾉﾝｸﾘ", "中ｸﾘｯｸ", "MWｸﾘｯｸ", "中Drag", "中Drop", "戻ｸﾘｯｸ", "進ｸﾘｯｸ"});
  return tags;
}

bool isMouseActionTag(std::string_view tag) {
  return contains(mouseActionTags(), tag);
}

bool isKnownToPlayer(std::string_view tag) {
  // Played without an insert command: "変　数" like "連　番", "複合化" as nothing.
  static const std::vector<std::string> further = toCp932({"変　数", "複合化"});
  return findInsertableKind(tag) != nullptr || contains(further, tag);
}

bool isPassDependentKind(std::string_view tag) {
  static const std::vector<std::string> tags = toCp932({"連　番", "CSV   ", "Column", "変　数"});
  return contains(tags, tag);
}

}  // namespace quillon::model
