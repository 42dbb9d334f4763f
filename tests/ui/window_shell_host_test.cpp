// What start-up asks of the main window.
#include "ui/window_shell_host.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>
#include <map>
#include <utility>

#include "platform/sim/sim_registry.h"
#include "shell/interface_settings.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

TEST_F(WindowTest, ForcedFlagsReachEveryLoadAndStartUpLoadsShowNothing) {
  platform::sim::SimRegistry registry;
  WindowShellHost host(*window, registry);
  host.setLoadForces({true, true});
  model::MacroDocument macro;
  macro.begin = steps({1});
  files.content["/m/a.stv"] = model::writeMacro(macro);
  EXPECT_TRUE(host.loadMacro("/m/a.stv"));
  EXPECT_TRUE(window->document().settings.playAtLaunch);
  EXPECT_TRUE(window->document().settings.closeAtEnd);

  // A later link's load is forced the same way.
  window->document().settings.closeAtEnd = false;
  EXPECT_TRUE(window->openByPath("/m/a.stv"));
  EXPECT_TRUE(window->document().settings.closeAtEnd);

  EXPECT_FALSE(host.loadMacro("/m/missing.stv"));
  EXPECT_TRUE(dialogs.warnings.empty());
  EXPECT_TRUE(window->document().untitled());

  host.setRepeatCount(7);
  host.settleDocument();
  EXPECT_EQ(window->repeatCountBox()->text(), QStringLiteral("7"));
  EXPECT_FALSE(window->document().modified);
}

TEST_F(WindowTest, TheRepeatBoxTakesDigitsAndDotsOnly) {
  QLineEdit* box = window->repeatCountBox();
  ASSERT_TRUE(box->validator());
  const std::pair<const char*, QValidator::State> cases[] = {
      {"", QValidator::Acceptable},     {"12", QValidator::Acceptable},
      {"1.5.", QValidator::Acceptable}, {"1a", QValidator::Invalid},
      {"-3", QValidator::Invalid},      {"１２", QValidator::Invalid},
      {" 7", QValidator::Invalid},
  };
  for (const auto& [text, state] : cases) {
    QString input = QString::fromUtf8(text);
    int position = 0;
    EXPECT_EQ(box->validator()->validate(input, position), state) << text;
  }
}

TEST_F(WindowTest, TheInterfaceFileHidesInsertCommands) {
  platform::sim::SimRegistry registry;
  WindowShellHost host(*window, registry);
  host.applyInterface(shell::interfaceSettingsFrom(sj("ﾚｼﾞｽﾄﾘ,Excel"), ""));
  std::map<QString, bool> visible;
  for (QAction* a : window->findChildren<QAction*>()) visible[a->text()] = a->isVisible();
  EXPECT_FALSE(visible.at(QString::fromUtf8("ﾚｼﾞｽﾄﾘの操作...")));
  EXPECT_FALSE(visible.at(QString::fromUtf8("Excelの操作")));
  EXPECT_TRUE(visible.at(QString::fromUtf8("Iniﾌｧｲﾙの操作...")));
}

}  // namespace
}  // namespace quillon::ui::testing
