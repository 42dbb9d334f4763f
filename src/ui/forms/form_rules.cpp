#include "ui/forms/form_rules.h"

#include <charconv>
#include <cstdio>

#include "model/field_splitter.h"
#include "model/operation_line.h"
#include "ops/text_cipher.h"
#include "platform/cp932.h"
#include "targeting/picker_texts.h"

namespace quillon::ui::forms {
namespace {

using cp932::sj;
using model::TDiv;
using D = model::ParameterDialog;
using Fields = std::vector<std::string>;
using targeting::commaRefusal;
using targeting::escapeCommas;
using targeting::normalisedDestination;
using targeting::unescapeCommas;

// ---- building the tables ----------------------------------------------

Field input(const char* name, FieldKind kind, const char* label) {
  Field f;
  f.name = name;
  f.kind = kind;
  f.label = label;
  return f;
}
Field text(const char* name, const char* label) { return input(name, FieldKind::Text, label); }
Field path(const char* name, const char* label, const char* filter) {
  Field f = input(name, FieldKind::Path, label);
  f.filter = filter;
  return f;
}
Field check(const char* name, const char* caption) {
  Field f = input(name, FieldKind::Bool, caption);
  f.initial = "0";
  return f;
}
Field choice(const char* name, FieldKind kind, const char* label,
             std::vector<std::string> choices) {
  Field f = input(name, kind, label);
  f.choices = std::move(choices);
  f.initial = "0";
  return f;
}
Field number(const char* name, const char* label, long long low, long long high,
             long long initial, const char* suffix = "") {
  Field f = input(name, FieldKind::Number, label);
  f.low = low;
  f.high = high;
  f.initial = std::to_string(initial);
  f.suffix = suffix;
  return f;
}
Field note(const char* name, const char* textUtf8) { return input(name, FieldKind::Note, textUtf8); }
Field required(Field f) {
  f.required = true;
  return f;
}
Field shownWhen(Field f, const char* field, std::vector<std::string> values) {
  f.shown = {field, std::move(values)};
  return f;
}
Field enabledWhen(Field f, const char* field, std::vector<std::string> values) {
  f.enabled = {field, std::move(values)};
  return f;
}
Field besides(Field f) {
  f.beside = true;
  return f;
}
Field initially(Field f, std::string cp932Value) {
  f.initial = std::move(cp932Value);
  return f;
}

Form made(const char* className, const char* caption, int width, bool condition = false) {
  Form form;
  form.className = className;
  form.caption = caption;
  form.width = width;
  form.condition = condition;
  return form;
}

const Field* find(const Form& form, std::string_view name) {
  for (const Field& f : form.fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// ---- reading and writing helpers ------------------------------------------

Fields splitRaw(std::string_view text, char separator) {
  return TDiv(text, separator, TDiv::kRaw).Fields();
}

std::string at(const Fields& fields, std::size_t i) { return i < fields.size() ? fields[i] : ""; }

std::optional<long long> integer(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

bool on(const Values& v, const char* name) {
  const auto it = v.find(name);
  return it != v.end() && it->second == "1";
}
const std::string& get(const Values& v, const char* name) {
  static const std::string none;
  const auto it = v.find(name);
  return it == v.end() ? none : it->second;
}
std::string boolText(bool value) { return value ? "True" : "False"; }
bool isTrue(std::string_view text) {
  if (text.size() != 4) return false;
  const std::string_view word = "true";
  for (std::size_t i = 0; i < 4; ++i) {
    if ((text[i] | 0x20) != word[i]) return false;
  }
  return true;
}
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x < 0x80 ? (x | 0x20) : x) != (y < 0x80 ? (y | 0x20) : y)) return false;
  }
  return true;
}
// The choice whose caption (UTF-8) the CP932 text is; nullopt otherwise.
std::optional<std::size_t> indexOf(const std::vector<std::string>& captions,
                                   std::string_view cp932Text) {
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (sj(captions[i]) == cp932Text) return i;
  }
  return std::nullopt;
}
std::string join(const Fields& fields, char separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += separator;
    out += fields[i];
  }
  return out;
}
Composed refuse(std::string message) { return {{}, std::move(message)}; }
Composed composed(std::string text) { return {std::move(text), {}}; }

// Run-as-another-user: ",user,encrypted password" when both are given.
std::optional<std::string> credentials(const Values& v, const std::string& key, std::string& error) {
  const std::string& user = get(v, "txtUser");
  const std::string& password = get(v, "txtPassword");
  if (!on(v, "chkUser") || user.empty() || password.empty()) return std::string();
  const ops::CipherResult sealed = ops::encryptText(password, key);
  if (!sealed.ok) {
    error = sealed.error;
    return std::nullopt;
  }
  return "," + escapeCommas(user) + "," + sealed.text;
}
void readCredentials(const Fields& f, std::size_t userAt, const std::string& key, Values& v,
                     std::vector<std::string>& messages) {
  v["chkUser"] = "1";
  v["txtUser"] = unescapeCommas(f[userAt]);
  const ops::CipherResult plain = ops::decryptText(f[userAt + 1], key);
  if (plain.ok) {
    v["txtPassword"] = plain.text;
  } else {
    v["txtPassword"].clear();
    messages.push_back(undecryptableMessage());
  }
}
std::vector<Field> credentialFields(bool hidden) {
  std::vector<Field> out = {
      check("chkUser", "別のﾕｰｻﾞｰとして実行"),
      enabledWhen(text("txtUser", "ﾕｰｻﾞｰ名："), "chkUser", {"1"}),
      enabledWhen(input("txtPassword", FieldKind::Password, "ﾊﾟｽﾜｰﾄﾞ："), "chkUser", {"1"}),
  };
  // Hidden inputs keep what was stored, so a hidden option loses nothing.
  if (hidden) {
    for (Field& f : out) f.shown = {"never", {}};
  }
  return out;
}

const std::vector<std::string> kStates = {"通常のｳｨﾝﾄﾞｳ", "最小化", "最大化"};
const char kProgramFilter[] = "実行ﾌｧｲﾙ (*.exe)|*.exe|すべてのﾌｧｲﾙ (*.*)|*.*";
const char kAllFiles[] = "すべてのﾌｧｲﾙ(*.*)|*.*";
const char kMacroFiles[] =
    "Quillon Tessaly設定ﾌｧｲﾙ(*.stv)|*.stv|Quillon Tessaly(UACﾓｰﾄﾞ)設定ﾌｧｲﾙ(*.stvu)|*.stvu";
const char kRemoteFilter[] = "Stavomatic 設定ファイル (*.stv)|*.stv";
const char kDefinitionFilter[] =
    "ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|csvﾌｧｲﾙ(*.csv)|*.csv|すべてのﾌｧｲﾙ(*.*)|*.*";
const char kWorkbookFilter[] = "Excel ﾌｧｲﾙ(*.xls;*.csv)|*.xls;*.csv|すべてのﾌｧｲﾙ(*.*)|*.*";
const char kIniFilter[] = "iniﾌｧｲﾙ (*.ini)|*.INI|すべてのﾌｧｲﾙ (*.*)|*.*";

// ---- the dialogs ---------------------------------------------------------

Form launch(const FormContext& c) {
  Form form = made("TfrmKidou", "起動の設定", 460);
  form.fields = {
      required(path("txtApp", "起動するｱﾌﾟﾘｹｰｼｮﾝ：", kProgramFilter)),
      choice("cmbState", FieldKind::Choice, "実行時の大きさ：", kStates),
      input("txtFolder", FieldKind::Folder, "作業ﾌｫﾙﾀﾞ(省略可)："),
  };
  for (Field& f : credentialFields(c.changeUserHidden)) form.fields.push_back(std::move(f));
  Field domain = enabledWhen(text("txtDomain", "ﾄﾞﾒｲﾝ名："), "chkUser", {"1"});
  domain.note = "※ﾄﾞﾒｲﾝ名は省略可";
  if (c.changeUserHidden) domain.shown = {"never", {}};
  form.fields.push_back(std::move(domain));
  const std::string key = c.cipherKey;
  form.read = [key](std::string_view s, Values& v, std::vector<std::string>& messages) {
    const Fields f = splitRaw(s, ',');
    v["txtApp"] = unescapeCommas(f[0]);
    if (f.size() > 1) v["cmbState"] = stateIndex(f[1]);
    if (f.size() > 2) v["txtFolder"] = unescapeCommas(f[2]);
    if (f.size() >= 5) readCredentials(f, 3, key, v, messages);
    if (f.size() >= 6) v["txtDomain"] = unescapeCommas(f[5]);
  };
  form.write = [key](const Values& v) {
    std::string out = escapeCommas(get(v, "txtApp")) + "," + stateLetter(get(v, "cmbState")) +
                      "," + escapeCommas(get(v, "txtFolder"));
    std::string error;
    const auto user = credentials(v, key, error);
    if (!user) return refuse(error);
    out += *user;
    if (!user->empty() && !get(v, "txtDomain").empty()) out += "," + escapeCommas(get(v, "txtDomain"));
    return composed(out);
  };
  return form;
}

// TfrmFileIO: one panel per kind.
enum class FileKind { Copy, Move, Delete, Rename, MakeFolder, NewFile, Read, Write, Count };

std::optional<FileKind> fileKindOf(std::string_view tag) {
  static const std::vector<std::pair<std::string, FileKind>> kinds = {
      {sj("Ｆｺﾋﾟｰ"), FileKind::Copy},   {sj("Ｆ移動"), FileKind::Move},
      {sj("Ｆ削除"), FileKind::Delete},  {sj("Ｆﾘﾈｰﾑ"), FileKind::Rename},
      {sj("Ｆ作成"), FileKind::MakeFolder}, {sj("Ｆ新規"), FileKind::NewFile},
      {sj("Ｆ読込"), FileKind::Read},    {sj("Ｆ書込"), FileKind::Write},
      {sj("Ｆ行数"), FileKind::Count}};
  for (const auto& [t, k] : kinds) {
    if (t == tag) return k;
  }
  return std::nullopt;
}

Form fileOperation(const FormContext& c) {
  Form form = made("TfrmFileIO", "ﾌｧｲﾙ・ﾌｫﾙﾀﾞの選択", 460);
  const FileKind kind = fileKindOf(c.kindTag).value_or(FileKind::Copy);
  auto folderLabel = [](Field f, const char* label) {
    f.altLabel = label;
    f.altLabelWhen = {"chkFolder", {"1"}};
    return f;
  };
  const Field folderMode = check("chkFolder", "ﾌｫﾙﾀﾞ内ﾌｧｲﾙ全てを対象にする(&D)");
  const Field ignoreSub =
      enabledWhen(check("chkIgnoreSub", "ｻﾌﾞﾌｫﾙﾀﾞは無視する(&F)"), "chkFolder", {"1"});
  switch (kind) {
    case FileKind::Copy:
    case FileKind::Move: {
      const bool copy = kind == FileKind::Copy;
      form.fields = {
          folderLabel(path("txtSource", copy ? "ｺﾋﾟｰ元ﾌｧｲﾙ名：" : "移動元ﾌｧｲﾙ名：", kAllFiles),
                      copy ? "ｺﾋﾟｰ元ﾌｫﾙﾀﾞ名：" : "移動元ﾌｫﾙﾀﾞ名："),
          folderLabel(path("txtTarget", copy ? "ｺﾋﾟｰ先ﾌｧｲﾙ名：" : "移動先ﾌｧｲﾙ名：", kAllFiles),
                      copy ? "ｺﾋﾟｰ先ﾌｫﾙﾀﾞ名：" : "移動先ﾌｫﾙﾀﾞ名："),
          folderMode, ignoreSub};
      form.write = [](const Values& v) {
        std::string out = escapeCommas(get(v, "txtSource")) + "," + escapeCommas(get(v, "txtTarget"));
        if (on(v, "chkFolder")) out += on(v, "chkIgnoreSub") ? ",f" : ",d";
        return composed(out);
      };
      form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
        const Fields f = splitRaw(s, ',');
        v["txtSource"] = unescapeCommas(f[0]);
        v["txtTarget"] = unescapeCommas(at(f, 1));
        if (at(f, 2) == "f" || at(f, 2) == "d") {
          v["chkFolder"] = "1";
          v["chkIgnoreSub"] = at(f, 2) == "f" ? "1" : "0";
        }
      };
      break;
    }
    case FileKind::Delete:
      form.fields = {
          folderLabel(path("txtSource", "削除ﾌｧｲﾙ名：", kAllFiles), "削除ﾌｫﾙﾀﾞ名："), folderMode,
          enabledWhen(check("chkSelf", "ﾌｫﾙﾀﾞ自身も削除する(&A)"), "chkFolder", {"1"}),
          ignoreSub};
      form.write = [](const Values& v) {
        std::string out = escapeCommas(get(v, "txtSource"));
        if (on(v, "chkFolder")) {
          out += on(v, "chkSelf") ? ",a" : on(v, "chkIgnoreSub") ? ",f" : ",d";
        }
        return composed(out);
      };
      form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
        const Fields f = splitRaw(s, ',');
        v["txtSource"] = unescapeCommas(f[0]);
        const std::string flag = at(f, 1);
        if (flag == "a" || flag == "f" || flag == "d") {
          v["chkFolder"] = "1";
          v["chkSelf"] = flag == "a" ? "1" : "0";
          v["chkIgnoreSub"] = flag == "f" ? "1" : "0";
        }
      };
      break;
    case FileKind::Rename:
      form.fields = {path("txtSource", "変更前のﾌｧｲﾙ名：", kAllFiles),
                     text("txtTarget", "変更後のﾌｧｲﾙ名：")};
      form.write = [](const Values& v) {
        return composed(escapeCommas(get(v, "txtSource")) + "," + escapeCommas(get(v, "txtTarget")));
      };
      form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
        const Fields f = splitRaw(s, ',');
        v["txtSource"] = unescapeCommas(f[0]);
        v["txtTarget"] = unescapeCommas(at(f, 1));
      };
      break;
    case FileKind::MakeFolder:
    case FileKind::NewFile:
      form.fields = {kind == FileKind::MakeFolder
                         ? input("txtSource", FieldKind::Folder, "作成ﾌｫﾙﾀﾞ名：")
                         : path("txtSource", "作成ﾌｧｲﾙ名：", kAllFiles)};
      form.write = [](const Values& v) { return composed(escapeCommas(get(v, "txtSource"))); };
      form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
        v["txtSource"] = unescapeCommas(s);
      };
      break;
    case FileKind::Read:
    case FileKind::Count:
    case FileKind::Write: {
      const bool write = kind == FileKind::Write;
      form.fields = {path("txtSource",
                          kind == FileKind::Read    ? "読込ﾌｧｲﾙ名："
                          : kind == FileKind::Write ? "書込ﾌｧｲﾙ名："
                                                    : "行数を数えるﾌｧｲﾙ名：",
                          kAllFiles)};
      if (write) {
        form.fields.push_back(input("txtContent", FieldKind::Memo, "書込む内容："));
        form.fields.push_back(check("chkFlag", "ﾌｧｲﾙが存在する場合は追記する(&A)"));
      } else {
        form.fields.push_back(text("txtTarget", "格納先："));
        if (kind == FileKind::Read) {
          form.fields.push_back(check("chkFlag", "末尾の改行コードを除去する(&D)"));
        }
      }
      const std::string second = write ? "txtContent" : "txtTarget";
      form.read = [kind, second](std::string_view s, Values& v, std::vector<std::string>&) {
        const Fields f = splitRaw(s, ',');
        v["txtSource"] = unescapeCommas(f[0]);
        if (f.size() > 1) v[second] = unescapeCommas(f[1]);
        // The line-count panel has no flag box.
        if (f.size() > 2 && kind != FileKind::Count) {
          v["chkFlag"] = f[2] == sj("改行除去") || sameIgnoringCase(f[2], "add") ? "1" : "0";
        }
      };
      form.write = [kind, second](const Values& v) {
        const std::string& target = get(v, second.c_str());
        if (kind != FileKind::Write) {
          if (auto refused = commaRefusal(target, sj("格納先"))) return refuse(*refused);
        }
        std::string out = escapeCommas(get(v, "txtSource")) + "," +
                          (kind == FileKind::Write ? escapeCommas(target) : target);
        if (on(v, "chkFlag")) out += kind == FileKind::Write ? ",add" : "," + sj("改行除去");
        return composed(out);
      };
      break;
    }
  }
  return form;
}

// TfrmFilesCount and TfrmFRekkyo: folder, sub-folders, destination.
Form folderSearch(const char* className, const char* caption, const char* subCaption,
                  const char* destinationLabel, std::size_t minimumFields) {
  Form form = made(className, caption, 440);
  form.fields = {required(input("txtFolder", FieldKind::Folder,
                                minimumFields ? "ﾌｫﾙﾀﾞ名：" : "検索するﾌｫﾙﾀﾞ：")),
                 check("chkSub", subCaption), required(text("txtTarget", destinationLabel))};
  form.read = [minimumFields](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() < minimumFields) return;
    v["txtFolder"] = unescapeCommas(f[0]);
    if (f.size() > 1) v["chkSub"] = isTrue(f[1]) ? "1" : "0";
    if (f.size() > 2) v["txtTarget"] = f[2];
  };
  form.write = [](const Values& v) {
    if (auto refused = commaRefusal(get(v, "txtTarget"), sj("格納先"))) return refuse(*refused);
    return composed(escapeCommas(get(v, "txtFolder")) + "," + boolText(on(v, "chkSub")) + "," +
                    normalisedDestination(get(v, "txtTarget")));
  };
  return form;
}

Form speech(const FormContext& c) {
  Form form = made("TfrmSpeech", "ｽﾋﾟｰﾁの設定", 440);
  Field engine = required(input("lstEngine", FieldKind::List, "ｽﾋﾟｰﾁ ｴﾝｼﾞﾝ"));
  for (const std::string& voice : c.voices) engine.choices.push_back(cp932::toUtf8(voice));
  form.fields = {
      choice("optSource", FieldKind::Radio, "", {"直接指定(&D)", "ファイルから(&F)"}),
      enabledWhen(input("txtText", FieldKind::Memo, ""), "optSource", {"0"}),
      enabledWhen(path("txtFile", "", kAllFiles), "optSource", {"1"}),
      engine,
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const std::size_t semicolon = s.rfind(';');
    std::string_view said = s.substr(0, semicolon);
    if (semicolon != std::string_view::npos) v["lstEngine"] = std::string(s.substr(semicolon + 1));
    if (said.substr(0, 5) == "file:") {
      v["optSource"] = "1";
      v["txtFile"] = std::string(said.substr(5));
    } else {
      v["txtText"] = std::string(said);
    }
  };
  form.write = [](const Values& v) {
    const std::string said =
        get(v, "optSource") == "1" ? "file:" + get(v, "txtFile") : get(v, "txtText");
    return composed(said + ";" + get(v, "lstEngine"));
  };
  return form;
}

Form wallpaper() {
  Form form = made("TfrmWallPaper", "壁紙の指定", 440);
  static const std::vector<std::string> positions = {"中央に表示", "並べて表示", "拡大して表示"};
  Field file = required(path("txtFile", "壁紙ファイル名：",
                             "画像ﾌｧｲﾙ(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png|すべてのﾌｧｲﾙ(*.*)|*.*"));
  file.mustExist = true;
  form.fields = {file, choice("cmbPosition", FieldKind::Choice, "画像の位置：", positions)};
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() != 2) return;
    v["txtFile"] = unescapeCommas(f[0]);
    if (const auto i = indexOf(positions, f[1])) v["cmbPosition"] = std::to_string(*i);
  };
  form.write = [](const Values& v) {
    const auto i = integer(get(v, "cmbPosition")).value_or(0);
    return composed(escapeCommas(get(v, "txtFile")) + "," +
                    sj(positions[static_cast<std::size_t>(i) % 3]));
  };
  return form;
}

Form webForm() {
  Form form = made("TfrmForm", "Webﾌｫｰﾑ操作のｵﾌﾟｼｮﾝ", 400);
  static const std::vector<std::string> types = {"文字入力", "ｻﾌﾞﾐｯﾄ"};
  form.fields = {text("txtForm", "ﾌｫｰﾑ名："), choice("cmbType", FieldKind::Choice, "種類：", types),
                 text("txtItem", "項目名："), shownWhen(text("txtValue", "値："), "cmbType", {"0"})};
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() != 4) return;
    v["txtForm"] = unescapeCommas(f[0]);
    v["cmbType"] = f[1] == sj("ｻﾌﾞﾐｯﾄ") ? "1" : "0";
    v["txtItem"] = unescapeCommas(f[2]);
    v["txtValue"] = unescapeCommas(f[3]);
  };
  form.write = [](const Values& v) {
    const bool submit = get(v, "cmbType") == "1";
    if (get(v, "txtForm").empty() ||
        (!submit && (get(v, "txtItem").empty() || get(v, "txtValue").empty()))) {
      return refuse(sj("すべての項目を入力する必要があります。"));
    }
    // Read back with the full expansion, which turns the commas back.
    const std::string name = escapeCommas(get(v, "txtForm"));
    if (submit) return composed(name + "," + sj("ｻﾌﾞﾐｯﾄ") + ",,");
    return composed(name + "," + sj("文字入力") + "," + escapeCommas(get(v, "txtItem")) + "," +
                    escapeCommas(get(v, "txtValue")));
  };
  return form;
}

Form textOperation() {
  Form form = made("TfrmTextOp", "ﾃｷｽﾄ処理ｵﾌﾟｼｮﾝ", 480);
  auto inWrap = [](Field f) { return enabledWhen(std::move(f), "optMode", {"2"}); };
  form.fields = {
      choice("optMode", FieldKind::Radio, "", {"引用符(&Q)", "挟む(&I)", "整形(&S)"}),
      initially(enabledWhen(text("txtQuote", "引用符："), "optMode", {"0"}), "> "),
      initially(enabledWhen(text("txtLeft", "左："), "optMode", {"1"}), sj("「")),
      initially(enabledWhen(text("txtRight", "右："), "optMode", {"1"}), sj("」")),
      inWrap(number("spnWidth", "折り返す文字数", 1, 999, 68)),
      inWrap(check("chkJoin", "改行ｺｰﾄﾞを連結(&E)")),
      enabledWhen(check("chkBlank", "空白行による改行は連結しない(&F)"), "chkJoin", {"1"}),
      enabledWhen(check("chkHead", "行頭が次の文字であれば連結しない(&H)"), "chkJoin", {"1"}),
      initially(enabledWhen(text("txtHead", ""), "chkHead", {"1"}), sj("([{｢・（〔［｛〈《「『【")),
      enabledWhen(check("chkTail", "行末が次の文字であれば連結しない(&T)"), "chkJoin", {"1"}),
      initially(enabledWhen(text("txtTail", ""), "chkTail", {"1"}), sj(".。．")),
      inWrap(check("chkQuote2", "引用符を付ける(&Y)")),
      initially(enabledWhen(text("txtQuote2", ""), "chkQuote2", {"1"}), "> "),
      choice("optMethod", FieldKind::Radio, "ｺﾋﾟｰ・ﾍﾟｰｽﾄの方法",
             {"&API(推奨)", "Send&Key(APIでうまく動作しない場合に使用)"}),
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    const std::string mode = f[0];
    if (mode == sj("引用")) {
      v["optMode"] = "0";
      v["txtQuote"] = unescapeCommas(at(f, 1));
    } else if (mode == sj("挟む")) {
      v["optMode"] = "1";
      v["txtLeft"] = unescapeCommas(at(f, 1));
      v["txtRight"] = unescapeCommas(at(f, 2));
    } else if (mode == sj("整形")) {
      v["optMode"] = "2";
      if (const auto width = integer(at(f, 1))) v["spnWidth"] = std::to_string(*width);
      v["chkJoin"] = isTrue(at(f, 2)) ? "1" : "0";
      v["chkBlank"] = isTrue(at(f, 3)) ? "1" : "0";
      auto ticked = [&](std::size_t i, const char* box, const char* field) {
        if (at(f, i).empty()) {
          v[box] = "0";
        } else {
          v[box] = "1";
          v[field] = unescapeCommas(f[i]);
        }
      };
      ticked(4, "chkHead", "txtHead");
      ticked(5, "chkTail", "txtTail");
      ticked(6, "chkQuote2", "txtQuote2");
    } else {
      return;
    }
    v["optMethod"] = at(f, 7) == "KEY" ? "1" : "0";
  };
  form.write = [](const Values& v) {
    Fields f(9);
    const std::string mode = get(v, "optMode");
    if (mode == "1") {
      f[0] = sj("挟む");
      f[1] = escapeCommas(get(v, "txtLeft"));
      f[2] = escapeCommas(get(v, "txtRight"));
    } else if (mode == "2") {
      f[0] = sj("整形");
      f[1] = get(v, "spnWidth");
      if (on(v, "chkJoin")) {
        f[2] = "True";
        f[3] = boolText(on(v, "chkBlank"));
        if (on(v, "chkHead")) f[4] = escapeCommas(get(v, "txtHead"));
        if (on(v, "chkTail")) f[5] = escapeCommas(get(v, "txtTail"));
      }
      if (on(v, "chkQuote2")) f[6] = escapeCommas(get(v, "txtQuote2"));
    } else {
      f[0] = sj("引用");
      f[1] = escapeCommas(get(v, "txtQuote"));
    }
    f[7] = get(v, "optMethod") == "1" ? "KEY" : "API";
    return composed(join(f, ','));
  };
  return form;
}

std::string twoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

Form standby(const FormContext& c) {
  Form form = made("TfrmStandby", "復帰ｵﾌﾟｼｮﾝの指定", 340);
  form.fields = {
      choice("optWhen", FieldKind::Radio, "", {"一回のみ", "毎日"}),
      initially(enabledWhen(input("dtDate", FieldKind::Date, "日付："), "optWhen", {"0"}),
                std::to_string(c.now.year) + "/" + twoDigits(c.now.month) + "/" +
                    twoDigits(c.now.day)),
      initially(input("dtTime", FieldKind::Time, "時刻："),
                twoDigits(c.now.hour) + ":" + twoDigits(c.now.minute) + ":" +
                    twoDigits(c.now.second)),
  };
  // Opens with now, whatever was stored.
  form.read = [](std::string_view, Values&, std::vector<std::string>&) {};
  form.write = [](const Values& v) {
    const std::string day = get(v, "optWhen") == "1" ? sj("毎日") : get(v, "dtDate");
    return composed(day + "," + get(v, "dtTime"));
  };
  return form;
}

Form randomNumber() {
  Form form = made("TfrmRansu", "乱数ｵﾌﾟｼｮﾝ", 400);
  static const std::vector<std::string> uses = {"ｸﾘｯﾌﾟﾎﾞｰﾄﾞ", "ﾍﾟｰｽﾄ", "ｾﾝﾄﾞｷｰ"};
  form.fields = {
      number("spnLow", "乱数の範囲：", -999999999, 999999999, 1),
      besides(number("spnHigh", "～", -999999999, 999999999, 100)),
      choice("optUse", FieldKind::Radio, "",
             {"ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ送る(&B)", "ｶｰｿﾙ位置へﾍﾟｰｽﾄする(&P)", "ｶｰｿﾙ位置へｾﾝﾄﾞｷｰする(&S)"}),
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() != 3) return;
    if (const auto low = integer(f[0])) v["spnLow"] = std::to_string(*low);
    if (const auto high = integer(f[1])) v["spnHigh"] = std::to_string(*high);
    if (const auto i = indexOf(uses, f[2])) v["optUse"] = std::to_string(*i);
  };
  form.write = [](const Values& v) {
    const long long low = integer(get(v, "spnLow")).value_or(0);
    const long long high = integer(get(v, "spnHigh")).value_or(0);
    if (low >= high) {
      return refuse(sj("数値の指定が間違っています。左の数値のほうが\r\n小さくなければなりません\r\n"));
    }
    const auto use = static_cast<std::size_t>(integer(get(v, "optUse")).value_or(0)) % 3;
    return composed(std::to_string(low) + "," + std::to_string(high) + "," + sj(uses[use]));
  };
  return form;
}

Form remote() {
  Form form = made("TfrmRemote", "ﾘﾓｰﾄｵﾌﾟｼｮﾝ", 480);
  Field linked = input("lstLinked", FieldKind::FileList, "");
  linked.note = "「連携」機能を使用している場合は、連携先ﾌｧｲﾙを追加してください";
  linked.filter = kMacroFiles;
  form.fields = {
      required(path("txtFile", "Stavomatic設定ファイル(*.stv)：", kRemoteFilter)),
      linked,
      required(text("txtHost", "接続先IPｱﾄﾞﾚｽ(またはｺﾝﾋﾟｭｰﾀ名)：")),
      number("spnPort", "ﾎﾟｰﾄ番号：", 1, 65535, 8090),
      number("spnInterval", "送信ｲﾝﾀｰﾊﾞﾙ：", 1, 9999, 10, "(1/10 秒)"),
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields groups = splitRaw(s, ';');
    if (groups.size() != 4) return;
    Fields files = splitRaw(groups[0], ',');
    for (std::string& file : files) file = unescapeCommas(file);
    v["txtFile"] = files[0];
    files.erase(files.begin());
    v["lstLinked"] = join(files, '\n');
    v["txtHost"] = unescapeCommas(groups[1]);
    if (const auto port = integer(groups[2])) v["spnPort"] = std::to_string(*port);
    if (const auto interval = integer(groups[3])) v["spnInterval"] = std::to_string(*interval);
  };
  form.write = [](const Values& v) {
    std::string out = escapeCommas(get(v, "txtFile"));
    if (!get(v, "lstLinked").empty()) {
      for (const std::string& file : splitRaw(get(v, "lstLinked"), '\n')) {
        if (!file.empty()) out += "," + escapeCommas(file);
      }
    }
    return composed(out + ";" + escapeCommas(get(v, "txtHost")) + ";" + get(v, "spnPort") + ";" +
                    get(v, "spnInterval"));
  };
  return form;
}

Form definition() {
  Form form = made("TfrmTeigi", "定義ｵﾌﾟｼｮﾝ", 420);
  Field file = shownWhen(path("txtFile", "ﾌｧｲﾙ：", kDefinitionFilter), "tabMode", {"1"});
  file.chooserTitle = "ﾕｰｻﾞｰ変数の一括定義ﾌｧｲﾙを指定";
  form.fields = {choice("tabMode", FieldKind::Tabs, "", {"個別定義", "一括定義"}),
                 shownWhen(text("txtName", "変数名："), "tabMode", {"0"}),
                 shownWhen(text("txtValue", "値："), "tabMode", {"0"}), file};
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() != 2) return;
    if (f[0] == "f") {
      v["tabMode"] = "1";
      v["txtFile"] = unescapeCommas(f[1]);
    } else {
      v["txtName"] = f[0];
      v["txtValue"] = unescapeCommas(f[1]);
    }
  };
  form.write = [](const Values& v) {
    if (get(v, "tabMode") == "1") {
      if (get(v, "txtFile").empty()) return refuse(sj("ﾌｧｲﾙを指定してください"));
      return composed("f," + escapeCommas(get(v, "txtFile")));
    }
    const std::string& name = get(v, "txtName");
    if (name.empty()) return refuse(sj("変数名を指定してください"));
    if (auto refused = commaRefusal(name, sj("変数名"))) return refuse(*refused);
    return composed(normalisedDestination(name) + "," + escapeCommas(get(v, "txtValue")));
  };
  return form;
}

Form messageBox() {
  Form form = made("TfrmMsgBox", "MsgBoxｵﾌﾟｼｮﾝ", 480);
  const std::string none = sj("指定なし");
  form.fields = {
      input("txtMessage", FieldKind::Memo, "表示ﾒｯｾｰｼﾞ："),
      choice("optAbort", FieldKind::Radio, "[中止]ﾎﾞﾀﾝを押した時の動作：",
             {"その場で処理を中止(&S)", "最後の処理に移る(&L)", "Stavomaticを終了(&T)"}),
      check("chkClose", "指定時間後に自動的に表示を消す(&H)"),
      besides(enabledWhen(number("spnSeconds", "", 3, 9999, 3, "秒後 (3秒以上)"), "chkClose", {"1"})),
      check("chkPlace", "表示位置を指定する(&P)"),
      besides(enabledWhen(number("spnX", "X：", -9999, 9999, 0), "chkPlace", {"1"})),
      besides(enabledWhen(number("spnY", "Y：", -9999, 9999, 0), "chkPlace", {"1"})),
      choice("optButtons", FieldKind::Radio, "ボタンの種類：",
             {"[OK]&&[中止](&W)", "[OK]のみ(&K)", "[中止]のみ(&A)"}),
      text("txtTitle", "ﾀｲﾄﾙ文字："),
      input("txtBoxColour", FieldKind::Colour, "ｳｨﾝﾄﾞｳの色："),
      input("txtTextColour", FieldKind::Colour, "文字の色："),
  };
  form.read = [none](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    auto given = [&](std::size_t i) { return i < f.size() && !f[i].empty() && f[i] != none; };
    v["txtMessage"] = unescapeCommas(f[0]);
    if (given(1) && (f[1] == "1" || f[1] == "2")) v["optAbort"] = f[1];
    if (given(2)) {
      // As the step takes it: 1 or 2 seconds never close the box.
      const auto seconds = integer(f[2]);
      if (seconds && *seconds > 2) {
        v["chkClose"] = "1";
        v["spnSeconds"] = std::to_string(*seconds);
      }
    }
    if (given(3) && given(4) && integer(f[3]) && integer(f[4])) {
      v["chkPlace"] = "1";
      v["spnX"] = std::to_string(*integer(f[3]));
      v["spnY"] = std::to_string(*integer(f[4]));
    }
    if (given(5) && (f[5] == "1" || f[5] == "2")) v["optButtons"] = f[5];
    if (given(6)) v["txtTitle"] = unescapeCommas(f[6]);
    if (given(7)) v["txtBoxColour"] = f[7];
    if (given(8)) v["txtTextColour"] = f[8];
  };
  form.write = [none](const Values& v) {
    const bool longMessage = get(v, "txtMessage").size() > 100;
    const bool longTitle = get(v, "txtTitle").size() > 40;
    if (longMessage || longTitle) {
      std::string message = sj("文字数が制限をオーバーしています。\r\n\r\n");
      if (longMessage) message += sj("[表示メッセージ]は全角50文字以内で指定してください。\r\n");
      if (longTitle) message += sj("[タイトル文字]は全角20文字以内で指定してください。");
      return refuse(message + "\r\n");
    }
    auto orNone = [&](const std::string& value) { return value.empty() ? none : value; };
    Fields f = {escapeCommas(get(v, "txtMessage")), get(v, "optAbort"),
                on(v, "chkClose") ? get(v, "spnSeconds") : "0",
                on(v, "chkPlace") ? get(v, "spnX") : none,
                on(v, "chkPlace") ? get(v, "spnY") : none,
                get(v, "optButtons"),
                orNone(escapeCommas(get(v, "txtTitle"))),
                orNone(get(v, "txtBoxColour")),
                orNone(get(v, "txtTextColour"))};
    return composed(join(f, ','));
  };
  return form;
}

Form serialNumber() {
  Form form = made("TfrmRenban", "連番の設定", 400);
  Field step = number("spnStep", "ステップ数：", 1, 9999999, 1);
  step.note = "(16を指定した場合は16進数で増減)";
  form.fields = {number("spnStart", "開始番号：", -999999999, 999999999, 1),
                 number("spnDigits", "桁数：", 1, 20, 1), step,
                 choice("optDirection", FieldKind::Radio, "増減：", {"増加する(&U)", "減少する(&D)"}),
                 text("txtTarget", "保存先を指定：")};
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    const char* numbers[] = {"spnStart", "spnDigits", "spnStep"};
    for (std::size_t i = 0; i < 3; ++i) {
      v[numbers[i]] = std::to_string(integer(at(f, i)).value_or(1));
    }
    v["optDirection"] = sameIgnoringCase(at(f, 3), "d") ? "1" : "0";
    v["txtTarget"] = at(f, 4);
  };
  form.write = [](const Values& v) {
    return composed(get(v, "spnStart") + "," + get(v, "spnDigits") + "," + get(v, "spnStep") +
                    "," + (get(v, "optDirection") == "1" ? "d" : "u") + "," + get(v, "txtTarget"));
  };
  return form;
}

Form dateTime() {
  Form form = made("TfrmNitiji", "日時ｵﾌﾟｼｮﾝの指定", 420);
  Field format = initially(input("cmbFormat", FieldKind::List, "書式："), "yy/mm/dd");
  format.editable = true;
  format.choices = {"yy/mm/dd",  "yyyy/mm/dd",          "yyyy/m/d",
                    "yyyy/m/d(aaa)", "yyyy/mm/dd hh:nn:ss", "AM/PMh:nn",
                    "yyyy\"年\"mm\"月\"dd\"日\""};
  form.fields = {format, number("spnMinutes", "時間を進める：", -99999999, 99999999, 0, "分"),
                 text("txtTarget", "保存先を指定："), text("txtBase", "基準日時：")};
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (!f[0].empty()) v["cmbFormat"] = unescapeCommas(f[0]);
    if (const auto minutes = integer(at(f, 1))) v["spnMinutes"] = std::to_string(*minutes);
    v["txtTarget"] = at(f, 2);
    v["txtBase"] = at(f, 3);
  };
  form.write = [](const Values& v) {
    if (auto refused = commaRefusal(get(v, "txtTarget"), sj("変数名"))) return refuse(*refused);
    if (auto refused = commaRefusal(get(v, "txtBase"), sj("基準日時"))) return refuse(*refused);
    std::string out = escapeCommas(get(v, "cmbFormat")) + "," + get(v, "spnMinutes") + "," +
                      get(v, "txtTarget");
    if (!get(v, "txtBase").empty()) out += "," + get(v, "txtBase");
    return composed(out);
  };
  return form;
}

Form jump() {
  Form form = made("TfrmJump", "ｼﾞｬﾝﾌﾟｵﾌﾟｼｮﾝの指定", 440);
  static const std::vector<std::string> targets = {"最初の処理", "繰り返し処理", "最後の処理",
                                                   "ﾗﾍﾞﾙ指定",   "ﾌｧｲﾙ終了",     "停止"};
  Field line = enabledWhen(number("spnLine", "の", 1, 9999, 1, "行目にｼﾞｬﾝﾌﾟ"), "optTarget",
                           {"0", "1", "2"});
  form.fields = {
      choice("optTarget", FieldKind::Radio, "", targets),
      line,
      enabledWhen(choice("optPass", FieldKind::Radio, "繰り返し処理の何回目へｼﾞｬﾝﾌﾟしますか？",
                         {"回目を直接指定", "相対数(現在の回目±X回目)で指定"}),
                  "optTarget", {"1"}),
      enabledWhen(number("spnPass", "回目：", 1, 9999999, 1), "optPass", {"0"}),
      besides(enabledWhen(number("spnRelative", "±X：", -9999999, 9999999, 1), "optPass", {"1"})),
      enabledWhen(text("txtLabel", "ﾗﾍﾞﾙ名："), "optTarget", {"3"}),
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f[0] == "1" || f[0] == "2" || f[0] == "3") {
      v["optTarget"] = std::to_string(f[0][0] - '1');
      if (const auto n = integer(at(f, 1))) v["spnLine"] = std::to_string(*n);
      const std::string pass = at(f, 2);
      if (f[0] == "2" && !pass.empty()) {
        const bool relative = pass[0] == '+' || pass[0] == '-';
        if (const auto n = integer(pass[0] == '+' ? pass.substr(1) : pass)) {
          v["optPass"] = relative ? "1" : "0";
          v[relative ? "spnRelative" : "spnPass"] = std::to_string(*n);
        }
      }
    } else if (f[0] == sj("ﾗﾍﾞﾙ指定")) {
      v["optTarget"] = "3";
      v["txtLabel"] = unescapeCommas(at(f, 1));
    } else if (f[0] == sj("ﾌｧｲﾙ終了")) {
      v["optTarget"] = "4";
    } else if (f[0] == sj("停止")) {
      v["optTarget"] = "5";
    }
  };
  form.write = [](const Values& v) {
    const long long target = integer(get(v, "optTarget")).value_or(0);
    if (target <= 2) {
      std::string out = std::to_string(target + 1) + "," + get(v, "spnLine");
      if (target == 1) {
        if (get(v, "optPass") == "1") {
          const long long n = integer(get(v, "spnRelative")).value_or(0);
          out += "," + std::string(n >= 0 ? "+" : "") + std::to_string(n);
        } else {
          out += "," + get(v, "spnPass");
        }
      }
      return composed(out);
    }
    if (target == 3) return composed(sj("ﾗﾍﾞﾙ指定") + "," + escapeCommas(get(v, "txtLabel")));
    return composed(sj(target == 4 ? "ﾌｧｲﾙ終了" : "停止"));
  };
  return form;
}

Form open() {
  Form form = made("TfrmHiraku", "開くｵﾌﾟｼｮﾝ", 440);
  Field target = required(input("txtPath", FieldKind::FileOrFolder, "ﾌｧｲﾙ/ﾌｫﾙﾀﾞ："));
  target.filter = kAllFiles;
  form.fields = {target, text("txtParameters", "ﾊﾟﾗﾒｰﾀ(任意)："),
                 choice("cmbState", FieldKind::Choice, "実行時の大きさ：", kStates)};
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    v["txtPath"] = unescapeCommas(f[0]);
    v["txtParameters"] = unescapeCommas(at(f, 1));
    if (f.size() > 2) v["cmbState"] = stateIndex(f[2]);
  };
  form.write = [](const Values& v) {
    return composed(escapeCommas(get(v, "txtPath")) + "," + escapeCommas(get(v, "txtParameters")) +
                    "," + stateLetter(get(v, "cmbState")));
  };
  return form;
}

Form function() {
  Form form = made("TfrmKansu", "関数ｵﾌﾟｼｮﾝの指定", 500);
  Field expression = required(text("txtExpression", "式："));
  expression.menus = {
      {"数値関数(&I)",
       {"Abs(数値)", "Int(数値)", "Frac(数値)", "Round(数値)", "Sqrt(数値)", "Sqr(数値)",
        "Exp(数値)", "Ln(数値)", "Log(数値)", "Sin(数値)", "Cos(数値)", "Tan(数値)",
        "StrToInt(文字列)", "StrToFloat(文字列)", "Iff(条件,真の値,偽の値)"}},
      {"文字列関数(&S)",
       {"IntToStr(数値)", "FloatToStr(数値)", "Length(文字列)", "Pos(検索文字列,文字列)",
        "Copy(文字列,開始位置,文字数)", "Trim(文字列)", "UpperCase(文字列)",
        "LowerCase(文字列)", "IsNumeric(文字列)", "CompareStr(文字列1,文字列2)"}},
      {"日時関数(&D)",
       {"Now", "Date", "Time", "DayOfWeek(日付)", "FormatDateTime(書式,日時)",
        "DateToStr(日付)", "TimeToStr(時刻)", "DateTimeToStr(日時)", "EncodeDate(年,月,日)",
        "EncodeTime(時,分,秒,ﾐﾘ秒)", "IncMonth(日付,月数)", "IsLeapYear(年)"}},
  };
  form.fields = {expression, required(text("txtTarget", "式の戻り値の格納先を指定："))};
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ';');
    if (f.size() != 2) return;
    v["txtExpression"] = f[0];
    v["txtTarget"] = f[1];
  };
  form.write = [](const Values& v) {
    return composed(get(v, "txtExpression") + ";" + normalisedDestination(get(v, "txtTarget")));
  };
  return form;
}

Form excel() {
  Form form = made("TfrmExcel", "Excelｵﾌﾟｼｮﾝ", 440);
  static const std::vector<std::string> words = {"read", "write", "rows_count", "cols_count",
                                                 "release"};
  Field sheet = shownWhen(text("txtSheet", "ｼｰﾄ名："), "optOperation", {"0", "1", "2", "3"});
  sheet.note = "※省略の場合は先頭ｼｰﾄが対象";
  form.fields = {
      choice("optOperation", FieldKind::Radio, "",
             {"ｾﾙの読み取り", "ｾﾙの書き込み", "行数の取得", "列数の取得", "Excelの解放"}),
      shownWhen(path("txtBook", "ﾌﾞｯｸ名：", kWorkbookFilter), "optOperation",
                {"0", "1", "2", "3"}),
      sheet,
      shownWhen(text("txtRow", "ｾﾙ行："), "optOperation", {"0", "1"}),
      shownWhen(text("txtColumn", "ｾﾙ列："), "optOperation", {"0", "1"}),
      shownWhen(text("txtValue", "値："), "optOperation", {"1"}),
      shownWhen(text("txtTarget", "格納先："), "optOperation", {"0", "2", "3"}),
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    std::size_t op = 0;
    while (op < words.size() && words[op] != f[0]) ++op;
    if (op == words.size()) return;
    v["optOperation"] = std::to_string(op);
    v["txtBook"] = unescapeCommas(at(f, 1));
    v["txtSheet"] = unescapeCommas(at(f, 2));
    v["txtRow"] = at(f, 3);
    v["txtColumn"] = at(f, 4);
    if (op == 1) {
      v["txtValue"] = unescapeCommas(at(f, 5));
    } else {
      v["txtTarget"] = at(f, 5);
    }
  };
  form.write = [](const Values& v) {
    const auto op = static_cast<std::size_t>(integer(get(v, "optOperation")).value_or(0)) % 5;
    if (op == 4) return composed("release");
    const bool cell = op <= 1;
    return composed(
        words[op] + "," + escapeCommas(get(v, "txtBook")) + "," + escapeCommas(get(v, "txtSheet")) +
        "," + (cell ? get(v, "txtRow") : "") + "," + (cell ? get(v, "txtColumn") : "") + "," +
        (op == 1 ? escapeCommas(get(v, "txtValue")) : normalisedDestination(get(v, "txtTarget"))));
  };
  return form;
}

Form uninstall(const FormContext& c) {
  Form form = made("TfrmUninstall", "ﾌﾟﾛｸﾞﾗﾑの追加と削除の設定", 460);
  static const std::vector<std::string> actions = {"削除", "変更", "変更と削除"};
  Field programs = required(input("lstPrograms", FieldKind::List, "ﾌﾟﾛｸﾞﾗﾑ："));
  for (const std::string& p : c.programs) programs.choices.push_back(cp932::toUtf8(p));
  programs.note =
      "このｼｽﾃﾑにはｲﾝｽﾄｰﾙ済みﾌﾟﾛｸﾞﾗﾑの一覧がありません。再生時、この処理は実行されません。";
  form.fields = {programs, choice("optAction", FieldKind::Radio, "", actions)};
  for (Field& f : credentialFields(c.changeUserHidden)) form.fields.push_back(std::move(f));
  const std::string key = c.cipherKey;
  form.read = [key](std::string_view s, Values& v, std::vector<std::string>& messages) {
    const Fields f = splitRaw(s, ',');
    v["lstPrograms"] = unescapeCommas(f[0]);
    if (const auto i = indexOf(actions, at(f, 1))) v["optAction"] = std::to_string(*i);
    if (f.size() >= 4) readCredentials(f, 2, key, v, messages);
  };
  form.write = [key](const Values& v) {
    const auto i = static_cast<std::size_t>(integer(get(v, "optAction")).value_or(0)) % 3;
    std::string error;
    const auto user = credentials(v, key, error);
    if (!user) return refuse(error);
    return composed(escapeCommas(get(v, "lstPrograms")) + "," + sj(actions[i]) + *user);
  };
  return form;
}

Form ini() {
  Form form = made("TfrmIni", "iniﾌｧｲﾙ操作の設定", 440);
  Field file = required(path("txtFile", "iniﾌｧｲﾙ名：", kIniFilter));
  file.chooserTitle = "読み込むiniﾌｧｲﾙを指定してください";
  Field value = required(text("txtDefault", "ﾃﾞﾌｫﾙﾄ値："));
  value.altLabel = "値：";
  value.altLabelWhen = {"optMode", {"1"}};
  form.fields = {
      choice("optMode", FieldKind::Radio, "",
             {"iniﾌｧｲﾙからﾃﾞｰﾀを読み込む(&R)", "iniﾌｧｲﾙにﾃﾞｰﾀを書き込む(&W)"}),
      file,
      required(text("txtSection", "ｾｸｼｮﾝ：")),
      required(text("txtKey", "ｷｰ：")),
      value,
      required(shownWhen(text("txtTarget", "格納先："), "optMode", {"0"})),
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() < 5) return;
    v["optMode"] = f[0] == "write" ? "1" : "0";
    v["txtFile"] = unescapeCommas(f[1]);
    v["txtSection"] = unescapeCommas(f[2]);
    v["txtKey"] = unescapeCommas(f[3]);
    v["txtDefault"] = unescapeCommas(f[4]);
    v["txtTarget"] = at(f, 5);
  };
  form.write = [](const Values& v) {
    const bool write = get(v, "optMode") == "1";
    if (!write) {
      if (auto refused = commaRefusal(get(v, "txtTarget"), sj("格納先"))) return refuse(*refused);
    }
    std::string out = std::string(write ? "write" : "read") + "," + escapeCommas(get(v, "txtFile")) +
                      "," + escapeCommas(get(v, "txtSection")) + "," +
                      escapeCommas(get(v, "txtKey")) + "," + escapeCommas(get(v, "txtDefault"));
    if (!write) out += "," + normalisedDestination(get(v, "txtTarget"));
    return composed(out);
  };
  return form;
}

Form registry() {
  Form form = made("TfrmRegistry", "ﾚｼﾞｽﾄﾘ操作の設定", 460);
  static const std::vector<std::string> roots = {
      "HKEY_CLASSES_ROOT(&R)", "HKEY_CURRENT_USER(&U)", "HKEY_LOCAL_MACHINE(&M)",
      "HKEY_USERS(&S)", "HKEY_CURRENT_CONFIG(&F)"};
  auto rootName = [](std::size_t i) { return roots[i].substr(0, roots[i].find('(')); };
  form.fields = {note("lblRead", "ﾚｼﾞｽﾄﾘからﾃﾞｰﾀを読み込みます"),
                 choice("optRoot", FieldKind::Radio, "ﾙｰﾄ：", roots),
                 required(text("txtKey", "ﾚｼﾞｽﾄﾘｷｰ：")), text("txtValueName", "値の名前："),
                 text("txtDefault", "ﾃﾞﾌｫﾙﾄ値："), required(text("txtTarget", "格納先："))};
  form.read = [rootName](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() < 5) return;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (f[0] == rootName(i)) v["optRoot"] = std::to_string(i);
    }
    v["txtKey"] = unescapeCommas(f[1]);
    v["txtValueName"] = unescapeCommas(f[2]);
    v["txtDefault"] = unescapeCommas(f[3]);
    v["txtTarget"] = f[4];
  };
  form.write = [rootName](const Values& v) {
    if (auto refused = commaRefusal(get(v, "txtTarget"), sj("格納先"))) return refuse(*refused);
    const auto root = static_cast<std::size_t>(integer(get(v, "optRoot")).value_or(0)) % 5;
    return composed(rootName(root) + "," + escapeCommas(get(v, "txtKey")) + "," +
                    escapeCommas(get(v, "txtValueName")) + "," +
                    escapeCommas(get(v, "txtDefault")) + "," +
                    normalisedDestination(get(v, "txtTarget")));
  };
  return form;
}

Form fileSize() {
  Form form = made("TfrmFileSize", "ﾌｧｲﾙｻｲｽﾞによる条件判断", 440, true);
  form.fields = {required(path("txtFile", "次のﾌｧｲﾙのｻｲｽﾞで条件判断：", kAllFiles)),
                 number("spnSize", "ｻｲｽﾞの指定：", 0, 2147483647, 0, "ﾊﾞｲﾄ")};
  form.chosen = [](const std::string& field, Values& v, const FormContext& c) {
    if (field != "txtFile" || !c.fileSize) return;
    if (const auto size = c.fileSize(v["txtFile"]); size && *size <= 2147483647) {
      v["spnSize"] = std::to_string(*size);
    }
  };
  form.read = [](std::string_view s, Values& v, std::vector<std::string>&) {
    const Fields f = splitRaw(s, ',');
    if (f.size() != 2) return;
    v["txtFile"] = unescapeCommas(f[0]);
    if (const auto size = integer(f[1]); size && *size >= 0) v["spnSize"] = std::to_string(*size);
  };
  form.write = [](const Values& v) {
    return composed(escapeCommas(get(v, "txtFile")) + "," + get(v, "spnSize"));
  };
  return form;
}

Form time(const FormContext& c) {
  Form form = made("TfrmTime", "日時の指定", 360, true);
  struct Part {
    const char* box;
    const char* caption;
    const char* value;
    long long low, high, now;
  };
  const Part parts[] = {{"chkYear", "年を指定(&Y)", "spnYear", 1900, 9999, c.now.year},
                        {"chkMonth", "月を指定(&M)", "spnMonth", 0, 12, c.now.month},
                        {"chkDay", "日を指定(&D)", "spnDay", 0, 31, c.now.day},
                        {"chkWeek", "曜日を指定(&W)", "tglWeek", 0, 0, 0},
                        {"chkHour", "時間を指定(&H)", "spnHour", 0, 23, c.now.hour},
                        {"chkMinute", "分を指定(&N)", "spnMinute", 0, 59, c.now.minute}};
  for (const Part& p : parts) {
    form.fields.push_back(check(p.box, p.caption));
    Field value = std::string_view(p.value) == "tglWeek"
                      ? input(p.value, FieldKind::Weekdays, "")
                      : number(p.value, "", p.low, p.high, p.now);
    form.fields.push_back(besides(enabledWhen(value, p.box, {"1"})));
  }
  // Opens with now, whatever was stored.
  form.read = [](std::string_view, Values&, std::vector<std::string>&) {};
  form.write = [](const Values& v) {
    auto item = [&](const char* box, const char* value) {
      return on(v, box) && !get(v, value).empty() ? get(v, value) : "n";
    };
    return composed(item("chkYear", "spnYear") + "," + item("chkMonth", "spnMonth") + "," +
                    item("chkDay", "spnDay") + "," + item("chkWeek", "tglWeek") + "," +
                    item("chkHour", "spnHour") + "," + item("chkMinute", "spnMinute"));
  };
  return form;
}

}  // namespace

std::string stateIndex(std::string_view letter) {
  if (letter == "n") return "1";
  if (letter == "x") return "2";
  return "0";
}

std::string stateLetter(std::string_view index) {
  if (index == "1") return "n";
  if (index == "2") return "x";
  return "r";
}

const std::string& undecryptableMessage() {
  static const std::string message =
      sj("保存されているﾊﾟｽﾜｰﾄﾞを復号できませんでした。\r\nﾊﾟｽﾜｰﾄﾞを入力し直してください。");
  return message;
}

const std::string& tooLongMessage() {
  static const std::string message =
      sj("設定内容が長すぎます。\r\n200ﾊﾞｲﾄ(全角100文字)以内になるよう短くしてください。");
  return message;
}

bool hasParameterForm(model::ParameterDialog dialog) {
  switch (dialog) {
    case D::Launch:
    case D::FileOperation:
    case D::FileCount:
    case D::Speech:
    case D::Wallpaper:
    case D::Form:
    case D::TextOperation:
    case D::Standby:
    case D::RandomNumber:
    case D::Remote:
    case D::Definition:
    case D::MessageBox:
    case D::SerialNumber:
    case D::DateTime:
    case D::Jump:
    case D::Open:
    case D::Function:
    case D::Excel:
    case D::Uninstall:
    case D::FileList:
    case D::Ini:
    case D::Registry:
      return true;
    default:
      return false;
  }
}

std::optional<Form> parameterForm(model::ParameterDialog dialog, const FormContext& c) {
  switch (dialog) {
    case D::Launch: return launch(c);
    case D::FileOperation: return fileOperation(c);
    case D::FileCount:
      return folderSearch("TfrmFilesCount", "ﾌｧｲﾙ数ｵﾌﾟｼｮﾝ", "ｻﾌﾞﾌｫﾙﾀﾞも検索する(&S)",
                          "検索結果の格納先：", 0);
    case D::Speech: return speech(c);
    case D::Wallpaper: return wallpaper();
    case D::Form: return webForm();
    case D::TextOperation: return textOperation();
    case D::Standby: return standby(c);
    case D::RandomNumber: return randomNumber();
    case D::Remote: return remote();
    case D::Definition: return definition();
    case D::MessageBox: return messageBox();
    case D::SerialNumber: return serialNumber();
    case D::DateTime: return dateTime();
    case D::Jump: return jump();
    case D::Open: return open();
    case D::Function: return function();
    case D::Excel: return excel();
    case D::Uninstall: return uninstall(c);
    case D::FileList:
      return folderSearch("TfrmFRekkyo", "ﾌｧｲﾙ名の列挙オプション",
                          "ｻﾌﾞﾌｫﾙﾀﾞも検索対象にする(&S)", "列挙結果の格納先：", 3);
    case D::Ini: return ini();
    case D::Registry: return registry();
    default: return std::nullopt;
  }
}

Form conditionForm(ConditionForm which, const FormContext& context) {
  return which == ConditionForm::FileSize ? fileSize() : time(context);
}

Values readForm(const Form& form, std::string_view stored, std::vector<std::string>* messages) {
  Values values;
  for (const Field& f : form.fields) values[f.name] = f.initial;
  std::vector<std::string> told;
  if (!stored.empty() && form.read) form.read(stored, values, told);
  if (messages) *messages = std::move(told);
  return values;
}

bool holds(const When& when, const Values& values) {
  if (when.always()) return true;
  const auto it = values.find(when.field);
  if (it == values.end()) return false;
  for (const std::string& v : when.values) {
    if (v == it->second) return true;
  }
  return false;
}

bool isShown(const Form& form, const Field& field, const Values& values) {
  if (!holds(field.shown, values)) return false;
  // An input inside a hidden one's condition is hidden too.
  if (const Field* owner = find(form, field.shown.field)) return isShown(form, *owner, values);
  return true;
}

bool isEnabled(const Form& form, const Field& field, const Values& values) {
  if (!isShown(form, field, values) || !holds(field.enabled, values)) return false;
  if (const Field* owner = find(form, field.enabled.field)) return isEnabled(form, *owner, values);
  return true;
}

bool okAllowed(const Form& form, const Values& values, const FormContext& context) {
  for (const Field& f : form.fields) {
    if (!f.required || !isEnabled(form, f, values)) continue;
    const auto it = values.find(f.name);
    if (it == values.end() || it->second.empty()) return false;
    if (f.mustExist && !(context.fileExists && context.fileExists(it->second))) return false;
  }
  return true;
}

Composed writeForm(const Form& form, const Values& values, const FormContext& context) {
  if (!okAllowed(form, values, context) || !form.write) return {};
  Composed out = form.write(values);
  // A longer text would be cut where the line is written, splitting a
  // field or an escape in two.
  if (out.refusal.empty() && out.text.size() > model::columns::kMaxTextBytes) {
    return refuse(tooLongMessage());
  }
  return out;
}

}  // namespace quillon::ui::forms
