// A macro played through the window's Start with the real player on the real
// desktop.
#include <unistd.h>

#include <QAction>
#include <QGuiApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "model/macro_file.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_timers.h"
#include "platform/sim/sim_registry.h"
#include "platform/x11/x11_desktop.h"
#include "player/player.h"
#include "ui/window_player.h"
#include "ui_support.h"
// Xlib after Qt: it defines None, Bool and Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillon::ui::testing {
namespace {

namespace fs = std::filesystem;

class PlayThroughWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    }
    desktop = platform::X11Desktop::open();
    ASSERT_NE(desktop, nullptr);
    folder = fs::temp_directory_path() / ("quillon-ui-" + std::to_string(getpid()));
    fs::create_directories(folder / "Log");
  }
  void TearDown() override {
    if (!folder.empty()) fs::remove_all(folder);
  }

  std::unique_ptr<platform::X11Desktop> desktop;
  fs::path folder;
  platform::PosixFiles files;
  platform::sim::SimRegistry registry;
  platform::PosixSystem system;
  platform::QtClipboard clipboard;
  platform::QtTimers timers;
};

std::string pointerMove(int x, int y, int xStep, ListKind list) {
  model::StepColumns move;
  move.kindTag = sj("ﾉﾝｸﾘｯｸ");
  move.x = x;
  move.y = y;
  move.xStep = xStep;
  move.repeatKey = ',';
  return model::buildLine(move, list);
}

TEST_F(PlayThroughWindow, StartPlaysTheMacroAndTheWindowReturnsToIdle) {
  model::MacroDocument macro;
  macro.begin = {model::newStepLine(sj("ﾗﾍﾞﾙ  "))};
  macro.repeat = {pointerMove(100, 120, 10, ListKind::Repeat)};
  macro.repeatCount = "2";
  macro.settings.noMinimise = true;
  macro.settings.stepInterval = 0;
  const std::string path = (folder / "tiny.stv").string();
  std::ofstream(path, std::ios::binary) << model::writeMacro(macro);

  MainWindow window({files, system, clipboard});
  player::LogSettings log;
  log.logFolder = (folder / "Log").string() + "/";
  log.resultFolder = folder.string() + "/";
  WindowPlayer parts(window, {files, system, clipboard, timers, desktop->input(),
                              desktop->windows(), desktop->screen(), log, registry});
  std::vector<std::string> titles;
  MainWindowHooks hooks;
  hooks.applicationTitleChanged = [&](const std::string& title) { titles.push_back(title); };
  window.setHooks(hooks);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.loadAtStartup(path));

  XClassHint hint{};
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(XGetClassHint(display, static_cast<Window>(window.winId()), &hint));
  EXPECT_STREQ(hint.res_class, "TfrmStav");
  XFree(hint.res_name);
  XFree(hint.res_class);
  XCloseDisplay(display);

  window.action("btnStart")->trigger();
  EXPECT_TRUE(parts.player().playing());
  EXPECT_FALSE(window.action("btnStart")->isEnabled());
  EXPECT_TRUE(window.action("btnStop")->isEnabled());
  EXPECT_FALSE(window.listView(ListKind::Begin)->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !parts.player().playing(); }, 10000));

  EXPECT_EQ(desktop->screen().pointerPosition(), (platform::Point{110, 120}))
      << "the second pass moves by the X step";
  EXPECT_NE(
      std::find(titles.begin(), titles.end(), "[2,1] 100" + sj("%完了/2回目 - Quillon Tessaly")),
      titles.end());
  EXPECT_TRUE(window.action("btnStart")->isEnabled());
  EXPECT_FALSE(window.action("btnStop")->isEnabled());
  EXPECT_TRUE(window.listView(ListKind::Begin)->isEnabled());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("tiny.stv - Quillon Tessaly"));
  EXPECT_EQ(window.applicationTitle(), "tiny.stv - Quillon Tessaly");
  EXPECT_TRUE(window.statusPanelText().isEmpty());
  EXPECT_EQ(window.progressPercent(), 0);
  EXPECT_FALSE(fs::is_empty(folder / "Log")) << "the run is logged";
}

}  // namespace
}  // namespace quillon::ui::testing
