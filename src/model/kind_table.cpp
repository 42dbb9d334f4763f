#include "model/kind_table.h"

#include <algorithm>
#include <unordered_map>

#include "platform/cp932.h"

namespace quillon::model {
namespace {

using F = ExecutorFamily;
using D = ParameterDialog;
using R = DispatchRule;
using X = Executor;
constexpr bool kEditor = true;
constexpr bool kAsIs = false;  // inserted as it is, without opening the editor
constexpr Expansion kWhole = Expansion::Whole;
constexpr Expansion kFields = Expansion::PerField;

struct Row {
  const char* tag;
  const char* caption;  // nullptr: known to the player, offered by no insert command
  F family;
  bool opensEditor;
  D dialog;
  R dispatch;
  Expansion expansion;
  X executor;
};

// Insertable kinds in menu order, then the two the player knows without one.
// clang-format off
constexpr Row kRows[] = {
  // tag        insert command caption            family          insert   dialog            dispatch           expansion executor
  {"相　対", "相対座標でﾏｳｽ操作...",          F::Mouse,        kEditor, D::RelativeMenu,  R::Mouse,          kWhole,  X::Mouse},
  {"文字列", "文字列の貼り付け...",            F::KeyString,    kEditor, D::None,          R::Executor,       kWhole,  X::TextPaste},
  {"起　動", "ｱﾌﾟﾘｹｰｼｮﾝの起動...",           F::WindowSystem, kEditor, D::Launch,        R::Executor,       kFields, X::Programs},
  {"開　く", "ﾌｧｲﾙ/ﾌｫﾙﾀﾞを開く...",          F::WindowSystem, kEditor, D::Open,          R::Executor,       kFields, X::Programs},
  {"閉じる", "ｱﾌﾟﾘｹｰｼｮﾝを閉じる...",         F::WindowSystem, kEditor, D::WindowList,    R::WithParameter,  kFields, X::WindowFinder},
  {"ｱｸﾃｨﾌﾞ", "ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳの切り替え...",   F::WindowSystem, kEditor, D::WindowList,    R::WithParameter,  kWhole,  X::WindowFinder},
  {"調　整", "ｳｨﾝﾄﾞｳの位置・ｻｲｽﾞ調整...",     F::WindowSystem, kEditor, D::WindowList,    R::WithParameter,  kFields, X::WindowAdjust},
  {"MsgBox", "ﾒｯｾｰｼﾞﾎﾞｯｸｽの表示...",         F::WindowSystem, kEditor, D::MessageBox,    R::MessageBox,     kFields, X::Player},
  {"入　力", "入力ﾎﾞｯｸｽの表示...",            F::Value,        kEditor, D::None,          R::Executor,       kWhole,  X::ValueSteps},
  {"MWheel", "ﾏｳｽﾎｲｰﾙの操作...",             F::Mouse,        kEditor, D::None,          R::WithParameter,  kWhole,  X::Mouse},
  {"日　時", "現在日時の貼り付け...",          F::Value,        kEditor, D::DateTime,      R::Executor,       kFields, X::ValueSteps},
  {"音　声", "音声ﾌｧｲﾙの再生...",             F::WindowSystem, kEditor, D::SoundFile,     R::WithParameter,  kWhole,  X::SystemSteps},
  {"音　量", "音量の調整...",                  F::WindowSystem, kEditor, D::None,          R::Volume,         kWhole,  X::SystemSteps},
  {"解像度", "解像度の変更...",                F::WindowSystem, kEditor, D::WindowList,    R::Executor,       kWhole,  X::SystemSteps},
  {"吸出し", "ｶｰｿﾙ直下の文字を吸出す",        F::WindowSystem, kAsIs,   D::None,          R::Executor,       kWhole,  X::WindowAdjust},
  {"ｷｬﾌﾟﾁｬ", "ｽｸﾘｰﾝｷｬﾌﾟﾁｬ...",              F::Capture,      kEditor, D::ScreenCapture, R::Executor,       kFields, X::Capture},
  {"画認識", "画像認識...",                    F::Recognition,  kEditor, D::ImageSearch,   R::Recogniser,     kFields, X::ImageRecognition},
  {"ｶﾗｰｻｰﾁ", "ｶﾗｰｻｰﾁ...",                    F::Colour,       kEditor, D::ColourSearch,  R::Recogniser,     kFields, X::ColourSteps},
  {"色取得", "指定座標のRGB値を取得...",       F::Colour,       kEditor, D::ColourGet,     R::Executor,       kFields, X::ColourSteps},
  {"Ｔ処理", "ﾃｷｽﾄ処理...",                   F::FileText,     kEditor, D::TextOperation, R::Executor,       kFields, X::TextProcessing},
  {"ｽﾋﾟｰﾁ ", "ｽﾋﾟｰﾁ...",                     F::WindowSystem, kEditor, D::Speech,        R::Executor,       kFields, X::SystemSteps},
  {"壁　紙", "壁紙の変更...",                  F::WindowSystem, kEditor, D::Wallpaper,     R::Executor,       kFields, X::SystemSteps},
  {"ｼﾞｬﾝﾌﾟ", "指定行へｼﾞｬﾝﾌﾟ...",             F::Flow,         kEditor, D::Jump,          R::Jump,           kFields, X::Player},
  {"ﾗﾍﾞﾙ  ", "ﾗﾍﾞﾙを指定...",                 F::Flow,         kEditor, D::None,          R::Nothing,        kWhole,  X::None},
  {"ﾘﾓｰﾄ  ", "ﾘﾓｰﾄ接続...",                   F::WindowSystem, kEditor, D::Remote,        R::Nothing,        kWhole,  X::None},
  {"Uninst", "ﾌﾟﾛｸﾞﾗﾑの追加と削除...",       F::WindowSystem, kEditor, D::Uninstall,     R::Executor,       kFields, X::SystemSteps},
  {"定　義", "ﾕｰｻﾞｰ変数の定義...",            F::Value,        kEditor, D::Definition,    R::Executor,       kFields, X::ValueSteps},
  {"高　度", "高度な指定...",                  F::Controls,     kEditor, D::Controls,      R::Executor,       kFields, X::AdvancedStep},
  {"関　数", "関数の使用...",                  F::IniRegistryExcelExpression, kEditor, D::Function, R::Executor, kFields, X::Expression},
  {"Ini   ", "Iniﾌｧｲﾙの操作...",              F::IniRegistryExcelExpression, kEditor, D::Ini,      R::Executor, kFields, X::IniRegistry},
  {"Reg   ", "ﾚｼﾞｽﾄﾘの操作...",               F::IniRegistryExcelExpression, kEditor, D::Registry, R::Executor, kFields, X::IniRegistry},
  {"Ｆ新規", "ﾌｧｲﾙの新規作成...",             F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆ読込", "ﾌｧｲﾙの読み込み...",             F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆ書込", "ﾌｧｲﾙの書き込み...",             F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆ行数", "ﾌｧｲﾙの行数を取得...",           F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆｺﾋﾟｰ", "ﾌｧｲﾙのｺﾋﾟｰ...",                F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆ移動", "ﾌｧｲﾙの移動...",                 F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆ削除", "ﾌｧｲﾙの削除...",                 F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆﾘﾈｰﾑ", "ﾌｧｲﾙのﾘﾈｰﾑ...",                F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆ作成", "ﾌｫﾙﾀﾞの新規作成...",            F::FileText,     kEditor, D::FileOperation, R::WithParameter,  kFields, X::FileSteps},
  {"Ｆ列挙", "ﾌｧｲﾙ名の列挙...",               F::FileText,     kEditor, D::FileList,      R::Executor,       kFields, X::FileSteps},
  {"ﾌｧｲﾙ数", "ﾌｧｲﾙ数の取得...",              F::FileText,     kEditor, D::FileCount,     R::WithParameter,  kFields, X::FileSteps},
  {"ＵＲＬ", "URLを開く(条件判断用)...",       F::Web,          kEditor, D::None,          R::WithParameter,  kFields, X::WebSteps},
  {"URL2  ", "URLを開く(Form操作用)...",       F::Web,          kEditor, D::None,          R::Executor,       kWhole,  X::WebSteps},
  {"FORM  ", "Webﾌｫｰﾑ操作...",                F::Web,          kEditor, D::Form,          R::Executor,       kFields, X::WebSteps},
  {"Ｄ接続", "ﾀﾞｲﾔﾙｱｯﾌﾟ接続...",              F::Web,          kEditor, D::None,          R::Executor,       kWhole,  X::DialUpSteps},
  {"Ｄ切断", "ﾀﾞｲﾔﾙｱｯﾌﾟ切断...",              F::Web,          kAsIs,   D::None,          R::Executor,       kWhole,  X::DialUpSteps},
  {"連携Ａ", "連携のみ...",                    F::Flow,         kEditor, D::MacroFile,     R::Link,           kFields, X::Player},
  {"連携Ｂ", "連携＆ｽﾀｰﾄ...",                 F::Flow,         kEditor, D::MacroFile,     R::Link,           kFields, X::Player},
  {"連携Ｃ", "連携＆ｽﾀｰﾄ＆ﾘﾀｰﾝ...",           F::Flow,         kEditor, D::MacroFile,     R::Link,           kFields, X::Player},
  {"ｸｲｯｸＲ", "ｸｲｯｸﾘﾌﾞｰﾄ",                   F::WindowSystem, kAsIs,   D::None,          R::Executor,       kWhole,  X::SystemSteps},
  {"ｽﾀﾝﾊﾞｲ", "ｽﾀﾝﾊﾞｲ...",                    F::WindowSystem, kEditor, D::Standby,       R::Executor,       kFields, X::SystemSteps},
  {"休　止", "休止状態...",                    F::WindowSystem, kEditor, D::Standby,       R::Executor,       kFields, X::SystemSteps},
  {"再起動", "Windowsの再起動",                F::WindowSystem, kAsIs,   D::None,          R::Executor,       kWhole,  X::SystemSteps},
  {"終　了", "Windowsの終了",                  F::WindowSystem, kAsIs,   D::None,          R::Executor,       kWhole,  X::SystemSteps},
  {"強　制", "Windowsの強制終了",              F::WindowSystem, kAsIs,   D::None,          R::Executor,       kWhole,  X::SystemSteps},
  {"読込み", "ﾃﾞｰﾀの読込み＆ﾍﾟｰｽﾄ...",        F::FileText,     kEditor, D::TextFile,      R::Executor,       kFields, X::DataFiles},
  {"Excel ", "Excelの操作",                    F::IniRegistryExcelExpression, kEditor, D::Excel, R::Executor,  kFields, X::Excel},
  {"乱　数", "乱数の発生...",                  F::Value,        kEditor, D::RandomNumber,  R::Executor,       kFields, X::ValueSteps},
  {"連　番", "連番の挿入...",                  F::Value,        kEditor, D::SerialNumber,  R::PassValue,      kFields, X::ValueSteps},
  {"CSV   ", "CSVﾌｧｲﾙの読込み...",            F::FileText,     kEditor, D::TextFile,      R::DataColumn,     kFields, X::DataFiles},
  {"Column", "Columnﾃﾞｰﾀのﾍﾟｰｽﾄ...",          F::FileText,     kEditor, D::None,          R::DataColumn,     kFields, X::DataFiles},
  {"ｷｰOnly", "手動/ｷｰﾎﾞｰﾄﾞ...",              F::KeyString,    kEditor, D::None,          R::KeyOnly,        kWhole,  X::None},
  // Played as "連　番" is, wherever that is played.
  {"変　数", nullptr,                          F::Value,        kEditor, D::None,          R::PassValue,      kFields, X::ValueSteps},
  // Known, with no action.
  {"複合化", nullptr,                          F::Controls,     kEditor, D::None,          R::Nothing,        kWhole,  X::None},
};
// clang-format on

std::vector<KindInfo> buildKinds(bool insertableOnly) {
  std::vector<KindInfo> kinds;
  for (const Row& row : kRows) {
    if (insertableOnly && !row.caption) continue;
    kinds.push_back({cp932::sj(row.tag), row.caption ? cp932::sj(row.caption) : std::string(),
                     row.family, row.opensEditor, row.dialog, row.dispatch, row.expansion,
                     row.executor});
  }
  return kinds;
}

using TagIndex = std::unordered_map<std::string_view, const KindInfo*>;

TagIndex indexByTag(const std::vector<KindInfo>& kinds) {
  TagIndex index;
  for (const KindInfo& kind : kinds) index.emplace(kind.tag, &kind);
  return index;
}

const KindInfo* lookUp(const TagIndex& index, std::string_view tag) {
  const auto it = index.find(tag);
  return it == index.end() ? nullptr : it->second;
}

std::vector<std::string> toCp932(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* text : utf8) out.push_back(cp932::sj(text));
  return out;
}

}  // namespace

const std::vector<KindInfo>& allKinds() {
  static const std::vector<KindInfo> kinds = buildKinds(false);
  return kinds;
}

const KindInfo* findKind(std::string_view tag) {
  static const TagIndex index = indexByTag(allKinds());
  return lookUp(index, tag);
}

const std::vector<KindInfo>& insertableKinds() {
  static const std::vector<KindInfo> kinds = buildKinds(true);
  return kinds;
}

const KindInfo* findInsertableKind(std::string_view tag) {
  static const TagIndex index = indexByTag(insertableKinds());
  return lookUp(index, tag);
}

const std::vector<std::string>& mouseActionTags() {
  static const std::vector<std::string> tags =
      toCp932({"左ｸﾘｯｸ", "右ｸﾘｯｸ", "Ｗｸﾘｯｸ", "RWｸﾘｯｸ", "ﾄﾞﾗｯｸﾞ", "ﾄﾞﾛｯﾌﾟ", "右Drag", "右Drop",
               "ﾉﾝｸﾘｯｸ", "S+ｸﾘｯｸ", "S+Drag", "S+Drop", "S+ﾉﾝｸﾘ", "C+ｸﾘｯｸ", "C+Drag", "C+Drop",
               "C+ﾉﾝｸﾘ", "中ｸﾘｯｸ", "MWｸﾘｯｸ", "中Drag", "中Drop", "戻ｸﾘｯｸ", "進ｸﾘｯｸ"});
  return tags;
}

bool isMouseActionTag(std::string_view tag) {
  const auto& tags = mouseActionTags();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool isKnownToPlayer(std::string_view tag) {
  return findKind(tag) != nullptr;
}

DispatchRule dispatchRuleOf(std::string_view tag) {
  const KindInfo* kind = findKind(tag);
  return kind ? kind->dispatch : DispatchRule::Mouse;
}

bool parameterIsKeyText(std::string_view tag) {
  const KindInfo* kind = findKind(tag);
  return !kind || kind->dispatch == DispatchRule::KeyOnly;
}

bool isPassDependentKind(std::string_view tag) {
  const DispatchRule rule = dispatchRuleOf(tag);
  return rule == DispatchRule::DataColumn || rule == DispatchRule::PassValue;
}

bool expandsPerField(std::string_view tag) {
  const KindInfo* kind = findKind(tag);
  return kind && kind->expansion == Expansion::PerField;
}

}  // namespace quillon::model
