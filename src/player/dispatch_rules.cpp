#include "player/dispatch_rules.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "model/kind_tags.h"
#include "platform/cp932.h"

namespace quillon::player {
namespace {

using R = DispatchRule;

const std::unordered_map<std::string, DispatchRule>& rules() {
  static const auto table = [] {
    static const std::pair<const char*, DispatchRule> kRows[] = {
        {"連携Ａ", R::Link},          {"連携Ｂ", R::Link},          {"連携Ｃ", R::Link},
        {"ｼﾞｬﾝﾌﾟ", R::Jump},          {"ﾗﾍﾞﾙ  ", R::Nothing},       {"ﾘﾓｰﾄ  ", R::Nothing},
        {"複合化", R::Nothing},       {"ｷｰOnly", R::KeyOnly},       {"MsgBox", R::MessageBox},
        {"ｱｸﾃｨﾌﾞ", R::WithParameter}, {"閉じる", R::WithParameter}, {"音　声", R::WithParameter},
        {"調　整", R::WithParameter}, {"ＵＲＬ", R::WithParameter}, {"Ｆｺﾋﾟｰ", R::WithParameter},
        {"Ｆ移動", R::WithParameter}, {"Ｆ削除", R::WithParameter}, {"Ｆ読込", R::WithParameter},
        {"Ｆﾘﾈｰﾑ", R::WithParameter}, {"Ｆ作成", R::WithParameter}, {"Ｆ新規", R::WithParameter},
        {"Ｆ書込", R::WithParameter}, {"Ｆ行数", R::WithParameter}, {"ﾌｧｲﾙ数", R::WithParameter},
        {"MWheel", R::WithParameter}, {"音　量", R::Volume},        {"ｶﾗｰｻｰﾁ", R::Recogniser},
        {"画認識", R::Recogniser},    {"CSV   ", R::DataColumn},    {"Column", R::DataColumn},
        {"連　番", R::PassValue},     {"変　数", R::PassValue},     {"再起動", R::Executor},
        {"ｸｲｯｸＲ", R::Executor},      {"終　了", R::Executor},      {"強　制", R::Executor},
        {"ｽﾀﾝﾊﾞｲ", R::Executor},      {"休　止", R::Executor},      {"解像度", R::Executor},
        {"ｽﾋﾟｰﾁ ", R::Executor},      {"壁　紙", R::Executor},      {"起　動", R::Executor},
        {"開　く", R::Executor},      {"Uninst", R::Executor},      {"ｷｬﾌﾟﾁｬ", R::Executor},
        {"色取得", R::Executor},      {"URL2  ", R::Executor},      {"FORM  ", R::Executor},
        {"Ｄ接続", R::Executor},      {"Ｄ切断", R::Executor},      {"Ｔ処理", R::Executor},
        {"Ｆ列挙", R::Executor},      {"関　数", R::Executor},      {"Excel ", R::Executor},
        {"Ini   ", R::Executor},      {"Reg   ", R::Executor},      {"読込み", R::Executor},
        {"文字列", R::Executor},      {"日　時", R::Executor},      {"入　力", R::Executor},
        {"乱　数", R::Executor},      {"定　義", R::Executor},      {"高　度", R::Executor},
        {"吸出し", R::Executor},
    };
    std::unordered_map<std::string, DispatchRule> map;
    for (const auto& [tag, rule] : kRows) map.emplace(cp932::sj(tag), rule);
    return map;
  }();
  return table;
}

}  // namespace

DispatchRule dispatchRuleOf(std::string_view kindTag) {
  const auto& table = rules();
  const auto it = table.find(std::string(kindTag));
  return it == table.end() ? DispatchRule::Mouse : it->second;
}

bool parameterIsKeyText(std::string_view kindTag) {
  static const std::string keyOnly = cp932::sj("ｷｰOnly");
  return kindTag == keyOnly || !model::isKnownToPlayer(kindTag);
}

bool isVolumeLevel(std::string_view parameter) {
  if (parameter.empty()) return false;
  int level = 0;
  for (char c : parameter) {
    if (c < '0' || c > '9') return false;
    level = level * 10 + (c - '0');
    if (level > 20) return false;
  }
  return true;
}

}  // namespace quillon::player
