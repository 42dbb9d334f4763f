// The parameter and condition dialogs' rules, without widgets: what each
// reads from a stored parameter and writes back.
#include "ui/forms/form_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "model/kind_table.h"
#include "ops/text_cipher.h"
#include "platform/cp932.h"
#include "support/stored_parameters.h"
#include "targeting/picker_texts.h"

namespace quillon::ui::forms {
namespace {

using cp932::sj;
using D = model::ParameterDialog;

FormContext context(std::string kindTag = {}) {
  FormContext c;
  c.kindTag = sj(kindTag);
  c.cipherKey = std::string(ops::kDefaultCipherKey);
  c.voices = {"ja", "en"};
  c.now = {2026, 12, 18, 9, 5, 7};
  c.fileExists = [](const std::string& path) { return path.rfind("/missing", 0) != 0; };
  c.fileSize = [](const std::string&) { return std::optional<std::int64_t>(4096); };
  return c;
}

Form formOf(D dialog, const FormContext& c) {
  const auto form = parameterForm(dialog, c);
  EXPECT_TRUE(form.has_value());
  return form.value_or(Form{});
}

// Reads `stored` into the dialog, changes `edits` (UTF-8 values) and writes.
Composed reopen(const Form& form, const FormContext& c, const std::string& stored,
                const std::vector<std::pair<std::string, std::string>>& edits = {},
                std::vector<std::string>* messages = nullptr) {
  Values values = readForm(form, stored, messages);
  for (const auto& [name, value] : edits) values[name] = sj(value);
  return writeForm(form, values, c);
}

// Every stored text of tests/data/dialogs/stored_parameters.txt that a form
// dialog opens reads into its inputs and comes back as the same bytes (or
// in the dialog's own form, where the file gives that).
TEST(FormRules, StoredTextsReadAndWrittenBackAreTheSameBytes) {
  std::set<D> covered;
  int count = 0;
  for (const test_support::StoredParameter& p : test_support::storedParameters()) {
    const FormContext ctx = context(cp932::toUtf8(p.kind));
    std::optional<Form> form;
    if (p.kind == sj("条件M") || p.kind == sj("条件N")) {
      form = conditionForm(ConditionForm::FileSize, ctx);
    } else if (const model::KindInfo* kind = model::findKind(p.kind)) {
      form = parameterForm(kind->dialog, ctx);
      if (form) covered.insert(kind->dialog);
    }
    if (!form) continue;  // the image, colour and capture dialogs (recognition)
    ++count;
    const Composed out = reopen(*form, ctx, p.stored);
    EXPECT_EQ(out.refusal, "") << form->className << " " << cp932::toUtf8(p.stored);
    EXPECT_EQ(cp932::toUtf8(out.text), cp932::toUtf8(p.written))
        << form->className << " " << cp932::toUtf8(p.kind);
  }
  EXPECT_GE(count, 70);
  // Every form dialog but the standby one, which opens with the time of now.
  for (int d = 0; d <= static_cast<int>(D::Registry); ++d) {
    const auto dialog = static_cast<D>(d);
    if (hasParameterForm(dialog) && dialog != D::Standby) {
      EXPECT_TRUE(covered.contains(dialog)) << d;
    }
  }
}

// Inputs land in their field with commas escaped and destinations normalised.
TEST(FormRules, ChangedInputsLandInTheirFieldEscapedAndNormalised) {
  struct Edit {
    D dialog;
    const char* kind;
    std::vector<std::pair<std::string, std::string>> edits;
    const char* written;
  };
  const Edit cases[] = {
      {D::FileOperation,
       "Ｆｺﾋﾟｰ",
       {{"txtSource", "/tmp/a,b.txt"}, {"txtTarget", "/tmp/c"}},
       "/tmp/a!COMMA!b.txt,/tmp/c"},
      {D::FileOperation, "Ｆ削除", {{"txtSource", "/tmp/d"}, {"chkFolder", "1"}}, "/tmp/d,d"},
      {D::FileOperation,
       "Ｆ読込",
       {{"txtSource", "/f"}, {"txtTarget", "x"}, {"chkFlag", "1"}},
       "/f,x,改行除去"},
      {D::FileCount, "", {{"txtFolder", "/d"}, {"txtTarget", "total"}}, "/d,False,$total$"},
      {D::FileCount, "", {{"txtFolder", "/d"}, {"txtTarget", "!CLIP!"}}, "/d,False,!CLIP!"},
      {D::FileList, "", {{"txtFolder", "/d"}, {"chkSub", "1"}, {"txtTarget", "$a"}}, "/d,True,$a$"},
      {D::Definition, "", {{"txtName", "n"}, {"txtValue", "1,2"}}, "$n$,1!COMMA!2"},
      {D::Function, "", {{"txtExpression", "1+2"}, {"txtTarget", "r$"}}, "1+2;$r$"},
      {D::Registry,
       "",
       {{"txtKey", "A,B"}, {"txtTarget", "v"}, {"optRoot", "2"}},
       "HKEY_LOCAL_MACHINE,A!COMMA!B,,,$v$"},
      {D::Excel,
       "",
       {{"optOperation", "1"}, {"txtTarget", "dest"}, {"txtValue", "v"}},
       "write,,,,,v"},
      {D::Excel,
       "",
       {{"optOperation", "2"}, {"txtRow", "9"}, {"txtTarget", "n"}},
       "rows_count,,,,,$n$"},
      {D::Ini,
       "",
       {{"optMode", "1"},
        {"txtFile", "/a.ini"},
        {"txtSection", "S"},
        {"txtKey", "K"},
        {"txtDefault", "a,b"},
        {"txtTarget", "ignored"}},
       "write,/a.ini,S,K,a!COMMA!b"},
      {D::Form,
       "",
       {{"txtForm", "f"}, {"txtItem", "i"}, {"txtValue", "a,b"}},
       "f,文字入力,i,a!COMMA!b"},
      {D::Form, "", {{"txtForm", "f"}, {"cmbType", "1"}, {"txtItem", "i"}}, "f,ｻﾌﾞﾐｯﾄ,,"},
      {D::TextOperation,
       "",
       {{"optMode", "2"},
        {"chkJoin", "1"},
        {"chkHead", "1"},
        {"chkQuote2", "1"},
        {"optMethod", "1"}},
       "整形,68,True,False,([{｢・（〔［｛〈《「『【,,> ,KEY,"},
      {D::TextOperation,
       "",
       {{"optMode", "2"}, {"chkHead", "1"}, {"chkBlank", "1"}},
       "整形,68,,,,,,API,"},
      {D::TextOperation, "", {{"txtQuote", ">,"}}, "引用,>!COMMA!,,,,,,API,"},
      {D::MessageBox,
       "",
       {{"txtMessage", "m"}, {"chkClose", "1"}, {"spnSeconds", "9"}},
       "m,0,9,指定なし,指定なし,0,指定なし,指定なし,指定なし"},
      {D::Jump, "", {{"optTarget", "1"}, {"optPass", "1"}, {"spnRelative", "0"}}, "2,1,+0"},
      {D::Open, "", {{"txtPath", "/p"}, {"cmbState", "1"}}, "/p,,n"},
      {D::Remote,
       "",
       {{"txtFile", "/a.stv"}, {"lstLinked", "/b.stv\n/c.stv"}, {"txtHost", "h"}},
       "/a.stv,/b.stv,/c.stv;h;8090;10"},
      {D::Speech, "", {{"txtText", "hi"}, {"lstEngine", "ja"}}, "hi;ja"},
      {D::Uninstall, "", {{"lstPrograms", "A,B"}}, "A!COMMA!B,削除"},
      {D::Wallpaper, "", {{"txtFile", "/tmp/a,b.bmp"}}, "/tmp/a!COMMA!b.bmp,中央に表示"},
      {D::Definition, "", {{"tabMode", "1"}, {"txtFile", "/a,b.txt"}}, "f,/a!COMMA!b.txt"},
      {D::Excel, "", {{"txtBook", "/a,b.xls"}, {"txtTarget", "v"}}, "read,/a!COMMA!b.xls,,,,$v$"},
      // "$" and "!" in free texts are the player's to expand; a typed
      // "!COMMA!" has no escape of its own and is written as it is.
      {D::MessageBox,
       "",
       {{"txtMessage", "cost $5, ok!"}, {"txtTitle", "!注意!"}},
       "cost $5!COMMA! ok!,0,0,指定なし,指定なし,0,!注意!,指定なし,指定なし"},
      {D::FileOperation,
       "Ｆ書込",
       {{"txtSource", "/f!"}, {"txtContent", "$v$!CLIP!,!COMMA!"}},
       "/f!,$v$!CLIP!!COMMA!!COMMA!"},
      {D::Jump, "", {{"optTarget", "3"}, {"txtLabel", "a!COMMA!b"}}, "ﾗﾍﾞﾙ指定,a!COMMA!b"},
      {D::Definition, "", {{"txtName", "n"}, {"txtValue", "$x$!"}}, "$n$,$x$!"},
      {D::Remote, "", {{"txtFile", "/a.stv"}, {"txtHost", "h,1"}}, "/a.stv;h!COMMA!1;8090;10"},
  };
  for (const Edit& c : cases) {
    const FormContext ctx = context(c.kind);
    const Form form = formOf(c.dialog, ctx);
    const Composed out = reopen(form, ctx, "", c.edits);
    EXPECT_EQ(cp932::toUtf8(out.refusal), "") << form.className;
    EXPECT_EQ(cp932::toUtf8(out.text), c.written) << form.className;
  }
  const FormContext ctx = context();
  const Form time = conditionForm(ConditionForm::Time, ctx);
  EXPECT_EQ(reopen(time, ctx, "", {}).text, "n,n,n,n,n,n");
  EXPECT_EQ(cp932::toUtf8(reopen(time, ctx, "",
                                 {{"chkYear", "1"}, {"chkWeek", "1"}, {"tglWeek", "日水土"},
                                  {"chkMinute", "1"}})
                              .text),
            "2026,n,n,日水土,n,5");
  EXPECT_EQ(reopen(time, ctx, "", {{"chkWeek", "1"}}).text, "n,n,n,n,n,n") << "no day chosen";
}

// Escaped commas show as commas again.
TEST(FormRules, ReopenedInputsShowTheirCommas) {
  struct Shown {
    D dialog;
    const char* kind;
    const char* stored;
    const char* field;
    const char* value;
  };
  const Shown cases[] = {
      {D::FileOperation, "Ｆｺﾋﾟｰ", "/a!COMMA!b,/c", "txtSource", "/a,b"},
      {D::Wallpaper, "", "/a!COMMA!b.bmp,並べて表示", "txtFile", "/a,b.bmp"},
      {D::Definition, "", "f,/a!COMMA!b.txt", "txtFile", "/a,b.txt"},
      {D::Definition, "", "$v$,1!COMMA!2", "txtValue", "1,2"},
      {D::MessageBox, "", "a!COMMA!b", "txtMessage", "a,b"},
      {D::Jump, "", "ﾗﾍﾞﾙ指定,x!COMMA!y", "txtLabel", "x,y"},
      {D::Remote, "", "/a!COMMA!b.stv,/c!COMMA!d.stv;h;1;1", "lstLinked", "/c,d.stv"},
      {D::Ini, "", "read,/a!COMMA!b.ini,S,K,D,$v$", "txtFile", "/a,b.ini"},
  };
  for (const Shown& c : cases) {
    const FormContext ctx = context(c.kind);
    const Values values = readForm(formOf(c.dialog, ctx), sj(c.stored), nullptr);
    EXPECT_EQ(cp932::toUtf8(values.at(c.field)), c.value) << c.stored;
  }
}

TEST(FormRules, ChecksRefuseWithTheirMessage) {
  struct Refusal {
    D dialog;
    const char* kind;
    std::vector<std::pair<std::string, std::string>> edits;
    const char* message;
  };
  const std::string longMessage(101, 'm'), longTitle(41, 't');
  const std::string tooLong(150, 'p');
  const Refusal cases[] = {
      {D::RandomNumber, "", {{"spnLow", "6"}, {"spnHigh", "6"}},
       "数値の指定が間違っています。左の数値のほうが\r\n小さくなければなりません\r\n"},
      {D::RandomNumber, "", {{"spnLow", "7"}, {"spnHigh", "6"}},
       "数値の指定が間違っています。左の数値のほうが\r\n小さくなければなりません\r\n"},
      {D::FileCount, "", {{"txtFolder", "/d"}, {"txtTarget", "a,b"}},
       "格納先にｶﾝﾏを指定することはできません。\r\n"},
      {D::FileList, "", {{"txtFolder", "/d"}, {"txtTarget", "a,b"}},
       "格納先にｶﾝﾏを指定することはできません。\r\n"},
      {D::FileOperation, "Ｆ読込", {{"txtTarget", "a,b"}},
       "格納先にｶﾝﾏを指定することはできません。\r\n"},
      {D::FileOperation, "Ｆ行数", {{"txtTarget", "a,b"}},
       "格納先にｶﾝﾏを指定することはできません。\r\n"},
      {D::Ini, "", {{"txtFile", "f"}, {"txtSection", "s"}, {"txtKey", "k"}, {"txtDefault", "d"},
                    {"txtTarget", "a,b"}},
       "格納先にｶﾝﾏを指定することはできません。\r\n"},
      {D::Registry, "", {{"txtKey", "k"}, {"txtTarget", "a,b"}},
       "格納先にｶﾝﾏを指定することはできません。\r\n"},
      {D::Definition, "", {{"txtName", ""}}, "変数名を指定してください"},
      {D::Definition, "", {{"txtName", "a,b"}}, "変数名にｶﾝﾏを指定することはできません。\r\n"},
      {D::Definition, "", {{"tabMode", "1"}}, "ﾌｧｲﾙを指定してください"},
      {D::DateTime, "", {{"txtTarget", "a,b"}}, "変数名にｶﾝﾏを指定することはできません。\r\n"},
      {D::DateTime, "", {{"txtBase", "1,2"}}, "基準日時にｶﾝﾏを指定することはできません。\r\n"},
      {D::Form, "", {{"txtForm", "f"}, {"txtItem", "i"}}, "すべての項目を入力する必要があります。"},
      {D::Form, "", {{"cmbType", "1"}}, "すべての項目を入力する必要があります。"},
      {D::MessageBox, "", {{"txtMessage", longMessage}},
       "文字数が制限をオーバーしています。\r\n\r\n[表示メッセージ]は全角50文字以内で指定してください。\r\n\r\n"},
      {D::MessageBox, "", {{"txtTitle", longTitle}},
       "文字数が制限をオーバーしています。\r\n\r\n[タイトル文字]は全角20文字以内で指定してください。\r\n"},
      {D::MessageBox, "", {{"txtMessage", longMessage}, {"txtTitle", longTitle}},
       "文字数が制限をオーバーしています。\r\n\r\n[表示メッセージ]は全角50文字以内で指定してください。\r\n"
       "[タイトル文字]は全角20文字以内で指定してください。\r\n"},
      // Longer than the parameter column: cut where the line is written, it
      // would lose the end of a field.
      {D::Open, "", {{"txtPath", tooLong}, {"txtParameters", std::string(60, 'q')}},
       "設定内容が長すぎます。\r\n200ﾊﾞｲﾄ(全角100文字)以内になるよう短くしてください。"},
  };
  for (const Refusal& c : cases) {
    const FormContext ctx = context(c.kind);
    const Form form = formOf(c.dialog, ctx);
    const Composed out = reopen(form, ctx, "", c.edits);
    EXPECT_EQ(cp932::toUtf8(out.refusal), c.message) << form.className;
    EXPECT_EQ(out.text, "") << form.className;
  }
  // Exactly 100 and 40 bytes pass; 50 full-width characters are 100 bytes.
  const FormContext ctx = context();
  const Form box = formOf(D::MessageBox, ctx);
  EXPECT_EQ(reopen(box, ctx, "", {{"txtMessage", std::string(100, 'a')},
                                  {"txtTitle", "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"}})
                .refusal,
            "");
}

TEST(FormRules, OkNeedsTheRequiredInputs) {
  struct Need {
    D dialog;
    std::vector<std::pair<std::string, std::string>> edits;
    bool allowed;
  };
  const Need cases[] = {
      {D::Launch, {}, false},
      {D::Launch, {{"txtApp", "/bin/true"}}, true},
      {D::FileCount, {{"txtFolder", "/d"}}, false},
      {D::FileCount, {{"txtFolder", "/d"}, {"txtTarget", "n"}}, true},
      {D::Wallpaper, {{"txtFile", "/missing.bmp"}}, false},
      {D::Wallpaper, {{"txtFile", "/tmp/w.bmp"}}, true},
      {D::Speech, {{"txtText", "hi"}}, false},
      {D::Remote, {{"txtFile", "/a.stv"}}, false},
      {D::Remote, {{"txtFile", "/a.stv"}, {"txtHost", "h"}}, true},
      {D::Function, {{"txtExpression", "1"}}, false},
      {D::Ini, {{"txtFile", "f"}, {"txtSection", "s"}, {"txtKey", "k"}, {"txtDefault", "d"}},
       false},
      {D::Ini, {{"optMode", "1"}, {"txtFile", "f"}, {"txtSection", "s"}, {"txtKey", "k"},
                {"txtDefault", "d"}},
       true},
      {D::Open, {}, false},
      {D::Uninstall, {}, false},
  };
  for (const Need& c : cases) {
    const FormContext ctx = context();
    const Form form = formOf(c.dialog, ctx);
    Values values = readForm(form, "", nullptr);
    for (const auto& [name, value] : c.edits) values[name] = sj(value);
    EXPECT_EQ(okAllowed(form, values, ctx), c.allowed) << form.className;
  }
  const FormContext ctx = context();
  EXPECT_FALSE(okAllowed(conditionForm(ConditionForm::FileSize, ctx),
                         readForm(conditionForm(ConditionForm::FileSize, ctx), "", nullptr), ctx))
      << "nothing is written while the file is empty";
}

TEST(FormRules, CredentialsAreStoredEncryptedAndShownDecrypted) {
  const FormContext ctx = context();
  for (const D dialog : {D::Launch, D::Uninstall}) {
    const Form form = formOf(dialog, ctx);
    const std::vector<std::pair<std::string, std::string>> base =
        dialog == D::Launch ? std::vector<std::pair<std::string, std::string>>{{"txtApp", "/bin/x"}}
                            : std::vector<std::pair<std::string, std::string>>{{"lstPrograms", "P"}};
    auto with = [&](std::vector<std::pair<std::string, std::string>> more) {
      auto all = base;
      all.insert(all.end(), more.begin(), more.end());
      return reopen(form, ctx, "", all).text;
    };
    const std::string sealed = with({{"chkUser", "1"}, {"txtUser", "bob"}, {"txtPassword", "秘密"}});
    const std::string prefix = dialog == D::Launch ? "/bin/x,r,,bob," : sj("P,削除,bob,");
    ASSERT_EQ(sealed.rfind(prefix, 0), 0u) << sealed;
    const std::string cipher = sealed.substr(prefix.size());
    EXPECT_EQ(ops::decryptText(cipher, ctx.cipherKey).text, sj("秘密"));
    EXPECT_EQ(cipher.find(sj("秘密")), std::string::npos);

    std::vector<std::string> messages;
    const Values shown = readForm(form, sealed, &messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(shown.at("chkUser"), "1");
    EXPECT_EQ(shown.at("txtUser"), "bob");
    EXPECT_EQ(shown.at("txtPassword"), sj("秘密"));
    EXPECT_EQ(writeForm(form, shown, ctx).text, sealed) << "the same text again";

    // An empty password, or the box not ticked, leaves the credentials out.
    EXPECT_EQ(with({{"chkUser", "1"}, {"txtUser", "bob"}}), prefix.substr(0, prefix.size() - 5));
    EXPECT_EQ(with({{"txtUser", "bob"}, {"txtPassword", "p"}}),
              prefix.substr(0, prefix.size() - 5));

    // A stored password that does not decrypt: shown empty, with a message.
    for (const char* bad : {"QUJD", "not base64!", ""}) {
      messages.clear();
      const Values broken = readForm(form, prefix + bad, &messages);
      EXPECT_EQ(broken.at("txtPassword"), "") << bad;
      EXPECT_EQ(messages, std::vector<std::string>{undecryptableMessage()}) << bad;
    }
  }
  // The domain follows the credentials only.
  const Form launch = formOf(D::Launch, ctx);
  const std::string withDomain = reopen(launch, ctx, "",
                                        {{"txtApp", "/bin/x"}, {"chkUser", "1"}, {"txtUser", "u"},
                                         {"txtPassword", "p"}, {"txtDomain", "CORP"}})
                                     .text;
  EXPECT_EQ(withDomain.substr(withDomain.size() - 5), ",CORP");
  EXPECT_EQ(readForm(launch, withDomain, nullptr).at("txtDomain"), "CORP");
  EXPECT_EQ(reopen(launch, ctx, "", {{"txtApp", "/bin/x"}, {"txtDomain", "CORP"}}).text,
            "/bin/x,r,");

  // Hidden by Interface.ini: the inputs are not shown, what was stored stays.
  FormContext hidden = context();
  hidden.changeUserHidden = true;
  const Form hiddenLaunch = formOf(D::Launch, hidden);
  const Values values = readForm(hiddenLaunch, withDomain, nullptr);
  for (const Field& f : hiddenLaunch.fields) {
    if (f.name == "chkUser" || f.name == "txtPassword" || f.name == "txtDomain") {
      EXPECT_FALSE(isShown(hiddenLaunch, f, values)) << f.name;
    }
  }
  EXPECT_EQ(writeForm(hiddenLaunch, values, hidden).text, withDomain);
}

TEST(FormRules, StandbyAndTimeOpenWithNowWhateverWasStored) {
  const FormContext ctx = context();
  const Form standby = formOf(D::Standby, ctx);
  EXPECT_EQ(reopen(standby, ctx, "2020/01/01,01:00:00").text, "2026/12/18,09:05:07");
  EXPECT_EQ(cp932::toUtf8(reopen(standby, ctx, "", {{"optWhen", "1"}}).text), "毎日,09:05:07");
  const Form time = conditionForm(ConditionForm::Time, ctx);
  const Values values = readForm(time, "1999,1,1,n,1,1", nullptr);
  EXPECT_EQ(values.at("spnYear"), "2026");
  EXPECT_EQ(values.at("spnMonth"), "12");
  EXPECT_EQ(values.at("spnHour"), "9");
  EXPECT_EQ(values.at("chkYear"), "0");
}

// Texts that fit no dialog open it with its defaults and never crash.
TEST(FormRules, OddStoredTextsOpenEveryDialog) {
  const char* odd[] = {"",   ",",       ",,,,,,,,,,,,,,,,", ";;;;;;", "!COMMA!", "$",
                       "!",  "f",       "2,x,+",            "2,1,-",  "file:",   "ｱ",
                       "整形", "ﾗﾍﾞﾙ指定", "read",             "a;b",    "write,,,,,,,,"};
  for (int d = 0; d <= static_cast<int>(D::Registry); ++d) {
    const auto dialog = static_cast<D>(d);
    if (!hasParameterForm(dialog)) continue;
    for (const char* kind : {"Ｆｺﾋﾟｰ", "Ｆ削除", "Ｆ読込", "Ｆ書込"}) {
      const FormContext ctx = context(kind);
      const Form form = formOf(dialog, ctx);
      std::vector<std::string> texts = {"\x82", "a,\x82"};  // a lead byte alone
      for (const char* stored : odd) texts.push_back(sj(stored));
      for (const std::string& stored : texts) {
        const Values values = readForm(form, stored, nullptr);
        for (const Field& f : form.fields) EXPECT_TRUE(values.count(f.name)) << f.name;
        const Composed out = writeForm(form, values, ctx);
        EXPECT_LE(out.text.size(), 200u);
      }
    }
  }
  const FormContext ctx = context();
  EXPECT_EQ(readForm(formOf(D::Jump, ctx), "2,x,+", nullptr).at("optTarget"), "1");
}

TEST(FormRules, Conventions) {
  using targeting::escapeCommas;
  using targeting::normalisedDestination;
  using targeting::unescapeCommas;
  EXPECT_EQ(normalisedDestination("total"), "$total$");
  EXPECT_EQ(normalisedDestination("$total"), "$total$");
  EXPECT_EQ(normalisedDestination("total$"), "$total$");
  EXPECT_EQ(normalisedDestination("$"), "$$");
  EXPECT_EQ(normalisedDestination("!CLIP!"), "!CLIP!");
  EXPECT_EQ(normalisedDestination(""), "") << "nothing chosen yet writes nothing";
  EXPECT_EQ(unescapeCommas(escapeCommas("a,,b!COMMA")), "a,,b!COMMA");
  EXPECT_EQ(targeting::commaRefusal("a", "x"), std::nullopt);
  EXPECT_EQ(stateLetter(stateIndex("x")), "x");
  EXPECT_EQ(stateLetter(stateIndex("q")), "r");
}

}  // namespace
}  // namespace quillon::ui::forms
