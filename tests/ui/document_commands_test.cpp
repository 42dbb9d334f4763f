// The document commands with their questions, dialogs and messages, and the
// captions they leave.
#include <QLineEdit>
#include <QTabWidget>

#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

const std::string kNotRead = "は正常に読み込めませんでした。";

TEST_F(WindowTest, CaptionsFollowTheDocumentAndTheLists) {
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題 - Quillon Tessaly"));
  EXPECT_EQ(window->caption(), sj("無題 - Quillon Tessaly"));
  EXPECT_EQ(window->tabs()->tabText(0), QString::fromUtf8("1.最初の処理"));

  load(steps({1}), {}, steps({2}), "/m/ログイン.stv");
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ログイン.stv - Quillon Tessaly"));
  EXPECT_EQ(window->applicationTitle(), sj("ログイン.stv - Quillon Tessaly"));
  EXPECT_EQ(window->tabs()->tabText(0), QString::fromUtf8("1.最初の処理 *"));
  EXPECT_EQ(window->tabs()->tabText(1), QString::fromUtf8("2.繰り返し処理"));
  EXPECT_EQ(window->tabs()->tabText(2), QString::fromUtf8("3.最後の処理 *"));

  select(ListKind::Begin, {0});
  window->deleteSelected();
  EXPECT_EQ(window->tabs()->tabText(0), QString::fromUtf8("1.最初の処理"));
  EXPECT_EQ(files.currentFolder, "/m");
}

TEST_F(WindowTest, TheSaveQuestionGuardsEveryCommandThatReplacesTheDocument) {
  load(steps({1}));
  select(ListKind::Begin, {0});
  window->deleteSelected();  // modified

  dialogs.saveAnswer = SaveAnswer::Cancel;
  EXPECT_FALSE(window->documentCommands().open());
  EXPECT_EQ(dialogs.openDialogs, 0) << "Cancel abandons the command";
  EXPECT_TRUE(window->document().modified);

  dialogs.saveAnswer = SaveAnswer::Yes;  // saves under the current name, then opens
  files.content["/m/b.stv"] = model::writeMacro(model::MacroDocument{});
  dialogs.openPath = "/m/b.stv";
  EXPECT_TRUE(window->documentCommands().open());
  EXPECT_EQ(model::readMacro(files.content["/m/a.stv"], {}).document.begin.size(), 0u);
  EXPECT_EQ(window->document().path, "/m/b.stv");
  EXPECT_FALSE(window->document().modified);
  EXPECT_EQ(window->recentFiles().first(3), (std::vector<std::string>{"/m/b.stv", "/m/a.stv"}));
}

TEST_F(WindowTest, AFileThatFailsToLoadLeavesANewUntitledDocument) {
  load(steps({1, 2}));
  files.content["/m/bad.stv"] = "Tessalyquorden_File\r\nBegin\r\nRepeat\r\nEnd\r\n";  // no Count
  dialogs.openPath = "/m/bad.stv";
  EXPECT_FALSE(window->documentCommands().open());
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_EQ(dialogs.warnings[0], "/m/bad.stv" + sj(kNotRead) + "\r\n");
  EXPECT_TRUE(window->document().untitled());
  EXPECT_TRUE(window->document().begin.empty());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題 - Quillon Tessaly"));

  // A link's missing file: its own warning, and a new document too.
  EXPECT_FALSE(window->openByPath("/m/missing.stv"));
  EXPECT_EQ(
      dialogs.warnings.back(),
      sj("連携に指定した設定ﾌｧｲﾙが見つかりません。\r\nもう一度ご確認の上、設定し直して下さい。"));
  EXPECT_TRUE(window->document().untitled());
}

TEST_F(WindowTest, NewTakesTheTemplateFromTheProgramFolderAsAnUntitledDocument) {
  model::MacroDocument templ;
  templ.repeat = steps({5});
  templ.repeatCount = "4";
  files.content[system.program + "/Template.stv"] = model::writeMacro(templ);
  load(steps({1}));
  EXPECT_TRUE(window->documentCommands().newDocument());
  EXPECT_TRUE(window->document().untitled());
  EXPECT_EQ(delays(ListKind::Repeat), std::vector<int>{5});
  EXPECT_EQ(window->repeatCountBox()->text(), QStringLiteral("4"));
  EXPECT_FALSE(window->undoAvailable());
}

TEST_F(WindowTest, SavingAnUntitledDocumentAsksForANameAndShowsIt) {
  window->insertStep(sj("再起動"));
  dialogs.savePath = std::nullopt;
  EXPECT_FALSE(window->save()) << "a cancelled dialog writes nothing";
  EXPECT_TRUE(window->document().modified);

  dialogs.savePath = "/m/new.stv";
  EXPECT_TRUE(window->save());
  EXPECT_EQ(dialogs.proposedNames.back(), "無題");
  EXPECT_EQ(model::readMacro(files.content.at("/m/new.stv"), {}).document.begin,
            window->document().begin);
  EXPECT_FALSE(window->document().modified);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("new.stv - Quillon Tessaly"));
  EXPECT_EQ(window->recentFiles().first(1), std::vector<std::string>{"/m/new.stv"});
}

TEST_F(WindowTest, AFailedSaveIsReportedAndKeepsTheDocumentModified) {
  load(steps({1}));
  select(ListKind::Begin, {0});
  window->deleteSelected();
  files.failWrites = true;
  EXPECT_FALSE(window->save());
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].starts_with("/m/a.stv" + sj("を保存できませんでした。")));
  EXPECT_TRUE(window->document().modified);
  EXPECT_EQ(window->document().path, "/m/a.stv");
}

TEST_F(WindowTest, EditTemplateCreatesAMissingTemplateOnYes) {
  dialogs.yes = true;
  EXPECT_TRUE(window->documentCommands().editTemplate());
  EXPECT_EQ(dialogs.questions,
            std::vector<std::string>{sj("ﾃﾝﾌﾟﾚｰﾄがありません。今すぐ作成しますか?")});
  const std::string path = system.program + "/Template.stv";
  EXPECT_TRUE(files.content.contains(path));
  EXPECT_EQ(window->document().path, path);
  EXPECT_TRUE(window->recentFiles().all().empty()) << "the template is not a recent file";
}

TEST(RecentFiles, MostRecentFirstWithoutCaseDuplicatesAndAtMost32) {
  RecentFiles recent;
  for (int i = 0; i < 40; ++i) recent.add("/m/" + std::to_string(i) + ".stv");
  EXPECT_EQ(recent.all().size(), 32u);
  recent.add("/M/20.STV");
  EXPECT_EQ(recent.first(2), (std::vector<std::string>{"/M/20.STV", "/m/39.stv"}));
  EXPECT_EQ(recent.all().size(), 32u);
  EXPECT_EQ(recent.first(50).size(), 10u) << "a menu shows at most 10";
}

}  // namespace
}  // namespace quillon::ui::testing
