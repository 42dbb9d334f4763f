#include "ui/item_editor_kinds.h"

#include <algorithm>
#include <unordered_map>

#include "platform/cp932.h"

namespace quillon::ui {
namespace {

using cp932::sj;

// The insert kinds in the kind box's order, which is not the menu's.
constexpr const char* kInsertKindOrder[] = {
    "相　対", "文字列", "起　動", "開　く", "閉じる", "ｱｸﾃｨﾌﾞ", "調　整", "MsgBox", "入　力",
    "MWheel", "日　時", "音　声", "音　量", "解像度", "吸出し", "ｷｬﾌﾟﾁｬ", "画認識", "ｶﾗｰｻｰﾁ",
    "色取得", "Ｔ処理", "ｽﾋﾟｰﾁ ", "壁　紙", "Uninst", "定　義", "高　度", "関　数", "Ini   ",
    "Reg   ", "Ｆ新規", "Ｆ読込", "Ｆ書込", "Ｆ行数", "Ｆｺﾋﾟｰ", "Ｆ移動", "Ｆ削除", "Ｆﾘﾈｰﾑ",
    "Ｆ作成", "Ｆ列挙", "ﾌｧｲﾙ数", "ＵＲＬ", "URL2  ", "FORM  ", "Ｄ接続", "Ｄ切断", "ｼﾞｬﾝﾌﾟ",
    "ﾗﾍﾞﾙ  ", "連携Ａ", "連携Ｂ", "連携Ｃ", "ｸｲｯｸＲ", "ｽﾀﾝﾊﾞｲ", "休　止", "再起動", "終　了",
    "強　制", "読込み", "Excel ", "乱　数"};
constexpr const char* kRepeatOnlyKinds[] = {"連　番", "CSV   ", "Column"};

// "ｷｰOnly" sits among the mouse names, after "ﾉﾝｸﾘｯｸ".
constexpr std::size_t kKeyOnlyPosition = 9;

struct Row {
  std::vector<const char*> tags;
  const char* instruction;
  const char* optionTip;  // nullptr: none
  bool optionEnabled;
};

constexpr const char* kFileNameHelp =
    "右のﾎﾞﾀﾝを使うと、ﾀﾞｲﾔﾛｸﾞﾎﾞｯｸｽを使って簡単にﾌｧｲﾙ名を指定することができます。";
constexpr const char* kFileOperationHelp = "右のﾎﾞﾀﾝを使ってﾌｧｲﾙやﾌｫﾙﾀﾞを指定して下さい。";
constexpr const char* kUnused = "この欄は使用しません。";

// Rows whose texts are built from an option name.
struct NamedOption {
  const char* tag;
  const char* name;
};

const std::vector<Row>& plainRows() {
  static const std::vector<Row> rows = {
      {{"相　対"}, "右のﾎﾞﾀﾝでｸﾘｯｸ方法を選択してください。", "ｸﾘｯｸ方法を表示", true},
      {{"調　整"},
       "右のﾎﾞﾀﾝを押すと、現在起動しているｳｨﾝﾄﾞｳの位置・ｻｲｽﾞ一覧を表示します。",
       "位置・ｻｲｽﾞ一覧を表示",
       true},
      {{"閉じる"},
       "閉じるｱﾌﾟﾘｹｰｼｮﾝのﾀｲﾄﾙ名を指定します。右のﾎﾞﾀﾝを使うと簡単にﾀｲﾄﾙ名が指定できます。",
       "ﾀｲﾄﾙ一覧を表示",
       true},
      {{"ｱｸﾃｨﾌﾞ"},
       "ｱｸﾃｨﾌﾞにしたいｳｨﾝﾄﾞｳのﾀｲﾄﾙ名を指定します。右のﾎﾞﾀﾝを使うと簡単にﾀｲﾄﾙ名を指定できます。",
       "ﾀｲﾄﾙ一覧を表示",
       true},
      {{"解像度"},
       "右のﾎﾞﾀﾝを使うと現在の環境で設定できる解像度の一覧が表示され簡単に指定できます。",
       "解像度一覧",
       true},
      {{"高　度"},
       "右のﾎﾞﾀﾝを使うとｵﾌﾞｼﾞｪｸﾄﾌﾞﾗｳｻﾞを表示し、高度な指定を簡単に設定することができます。",
       "ｵﾌﾞｼﾞｪｸﾄﾌﾞﾗｳｻﾞを表示",
       true},
      {{"起　動"}, "右のﾎﾞﾀﾝを使って起動ｵﾌﾟｼｮﾝを設定してください。", "起動ｵﾌﾟｼｮﾝ", true},
      {{"連携Ａ", "連携Ｂ", "連携Ｃ", "音　声", "読込み", "CSV   "},
       kFileNameHelp,
       "ﾌﾟﾛｸﾞﾗﾑ・ﾌｧｲﾙを選択",
       true},
      {{"Ｆｺﾋﾟｰ", "Ｆ移動", "Ｆ削除", "Ｆﾘﾈｰﾑ", "Ｆ作成", "Ｆ新規", "Ｆ書込", "Ｆ読込", "Ｆ行数",
        "ﾌｧｲﾙ数", "Ｆ列挙"},
       kFileOperationHelp,
       "ﾌｧｲﾙ・ﾌｫﾙﾀﾞの選択",
       true},
      {{"壁　紙"}, "右のﾎﾞﾀﾝを使って壁紙機能のｵﾌﾟｼｮﾝを設定をしてください。", "壁紙ｵﾌﾟｼｮﾝ", true},
      {{"日　時"},
       "日時の書式を設定します。詳細なｵﾌﾟｼｮﾝは右のﾎﾞﾀﾝを使って指定してください。",
       "日時ｵﾌﾟｼｮﾝ指定画面を表示",
       true},
      {{"ｽﾀﾝﾊﾞｲ", "休　止"},
       "指定日時に復帰させたい場合は、右のﾎﾞﾀﾝを使って日時を指定してください。",
       "復帰ｵﾌﾟｼｮﾝ指定画面を表示",
       true},
      {{"乱　数"},
       "右のﾎﾞﾀﾝを使って数値の範囲や用途を指定してください。",
       "乱数ｵﾌﾟｼｮﾝ指定画面を表示",
       true},
      {{"連　番", "変　数"},
       "連番の開始番号を指定して下さい。詳細なｵﾌﾟｼｮﾝは右のﾎﾞﾀﾝを使って指定してください。",
       nullptr,
       true},
      {{"Uninst"},
       "右のﾎﾞﾀﾝを使ってﾌﾟﾛｸﾞﾗﾑの追加と削除ｵﾌﾟｼｮﾝを指定してください。",
       "ﾌﾟﾛｸﾞﾗﾑの追加と削除ｵﾌﾟｼｮﾝを表示",
       true},
      {{"色取得"}, "右のﾎﾞﾀﾝを使って色取得ｵﾌﾟｼｮﾝを指定してください。", "色取得ｵﾌﾟｼｮﾝを表示", true},
      {{"Ini   ", "Reg   "},
       "右のﾎﾞﾀﾝを使って詳細ｵﾌﾟｼｮﾝを設定してください。",
       "ｵﾌﾟｼｮﾝを表示",
       true},
      {{"復号化"}, "右のﾎﾞﾀﾝを使って復号化の対象を指定してください。", "復号化ｵﾌﾟｼｮﾝ", true},
      {{"入　力"}, "ﾎﾞｯｸｽに表示したい文字列をそのままこの欄に指定します。", nullptr, false},
      {{"文字列"}, "貼り付けたい文字列をそのままこの欄に指定します。", nullptr, false},
      {{"ＵＲＬ"},
       "開きたいURLを下記に記入して下さい。新しいｳｨﾝﾄﾞｳで開く場合はURLの後にｶﾝﾏで区切ってnewを指定"
       "します。",
       nullptr,
       false},
      {{"URL2  "},
       "URLを下記に記入して下さい。IEが起動していない場合は新しいｳｨﾝﾄﾞｳで開きます。",
       nullptr,
       false},
      {{"Column"}, "ﾍﾟｰｽﾄしたいColumn番号を下記に記入してください。", nullptr, false},
      {{"Ｄ接続"}, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続先名称を下記に記入してください。", nullptr, false},
      {{"音　量"},
       "設定したい音量を\"0(MIN)～20(MAX)\"の間でこの欄に指定してください。",
       nullptr,
       false},
      {{"MWheel"},
       "上ｽｸﾛｰﾙは正の数(例：120)、下ｽｸﾛｰﾙは負の数(-120)でｽｸﾛｰﾙする量を指定してください。",
       nullptr,
       false},
      {{"ﾗﾍﾞﾙ  "}, "ﾗﾍﾞﾙをこの欄に指定してください。", nullptr, false},
  };
  return rows;
}

// "右のﾎﾞﾀﾝを使って" + name + "を設定してください。", tooltip the name.
constexpr NamedOption kSetOptions[] = {
    {"ｷｬﾌﾟﾁｬ", "ｷｬﾌﾟﾁｬｵﾌﾟｼｮﾝ"},   {"ｽﾋﾟｰﾁ ", "ｽﾋﾟｰﾁｵﾌﾟｼｮﾝ"},   {"ｶﾗｰｻｰﾁ", "ｶﾗｰｻｰﾁｵﾌﾟｼｮﾝ"},
    {"画認識", "画像認識ｵﾌﾟｼｮﾝ"}, {"FORM  ", "Webﾌｫｰﾑｵﾌﾟｼｮﾝ"}, {"Ｔ処理", "ﾃｷｽﾄ処理ｵﾌﾟｼｮﾝ"},
};
// "右のﾎﾞﾀﾝを使って" + name + "を指定してください。", tooltip name + "指定画面を表示".
constexpr NamedOption kChooseOptions[] = {
    {"ﾘﾓｰﾄ  ", "ﾘﾓｰﾄｵﾌﾟｼｮﾝ"},   {"定　義", "定義ｵﾌﾟｼｮﾝ"}, {"MsgBox", "MsgBoxｵﾌﾟｼｮﾝ"},
    {"ｼﾞｬﾝﾌﾟ", "ｼﾞｬﾝﾌﾟｵﾌﾟｼｮﾝ"}, {"開　く", "開くｵﾌﾟｼｮﾝ"}, {"関　数", "関数ｵﾌﾟｼｮﾝ"},
    {"Excel ", "Excelｵﾌﾟｼｮﾝ"},
};
constexpr const char* kNoParameterKinds[] = {"再起動", "終　了", "強　制",
                                             "ｸｲｯｸＲ", "Ｄ切断", "吸出し"};

using Table = std::unordered_map<std::string, KindPresentation>;

Table buildTable() {
  Table table;
  for (const Row& row : plainRows()) {
    for (const char* tag : row.tags) {
      KindPresentation& p = table[sj(tag)];
      p.instruction = sj(row.instruction);
      if (row.optionTip) p.optionTip = sj(row.optionTip);
      p.optionEnabled = row.optionEnabled;
    }
  }
  for (const NamedOption& o : kSetOptions) {
    KindPresentation& p = table[sj(o.tag)];
    p.instruction = sj(std::string("右のﾎﾞﾀﾝを使って") + o.name + "を設定してください。");
    p.optionTip = sj(o.name);
    p.optionEnabled = true;
  }
  for (const NamedOption& o : kChooseOptions) {
    KindPresentation& p = table[sj(o.tag)];
    p.instruction = sj(std::string("右のﾎﾞﾀﾝを使って") + o.name + "を指定してください。");
    p.optionTip = sj(std::string(o.name) + "指定画面を表示");
    p.optionEnabled = true;
  }
  for (const char* tag : kNoParameterKinds) {
    KindPresentation& p = table[sj(tag)];
    p.instruction = sj(kUnused);
    p.takesParameter = false;
  }
  for (const char* tag : {"相　対", "MWheel"}) table[sj(tag)].position = true;
  for (auto& [tag, p] : table) {
    if (const model::KindInfo* kind = model::findKind(tag)) p.dialog = kind->dialog;
  }
  return table;
}

KindPresentation keyKind(bool mouse) {
  KindPresentation p;
  p.instruction = sj("ｷｰﾎﾞｰﾄﾞ操作を設定します。ﾎﾞﾀﾝのない文字ｷｰはそのまま記入して下さい。");
  p.position = mouse;
  p.keyButtons = true;
  p.repeatKey = true;
  p.perPassSteps = mouse;
  return p;
}

}  // namespace

KindPresentation presentationOf(std::string_view tag) {
  if (model::isMouseActionTag(tag)) return keyKind(true);
  static const std::string keyOnly = sj("ｷｰOnly");
  if (tag == keyOnly) return keyKind(false);
  static const Table table = buildTable();
  const auto it = table.find(std::string(tag));
  return it == table.end() ? KindPresentation{} : it->second;
}

std::vector<std::string> editorKinds(model::ListKind list, const KindOffered& offered) {
  std::vector<std::string> kinds = model::mouseActionTags();
  kinds.insert(kinds.begin() + kKeyOnlyPosition, sj("ｷｰOnly"));
  auto add = [&](const char* utf8) {
    std::string tag = sj(utf8);
    if (!offered || offered(tag)) kinds.push_back(std::move(tag));
  };
  for (const char* tag : kInsertKindOrder) add(tag);
  if (list == model::ListKind::Repeat) {
    for (const char* tag : kRepeatOnlyKinds) add(tag);
  }
  return kinds;
}

}  // namespace quillon::ui
