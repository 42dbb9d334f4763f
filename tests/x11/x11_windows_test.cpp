#include "support/desktop_support.h"
// The backend's headers after GoogleTest's (see desktop_support.h).
#include <algorithm>

#include "platform/cp932.h"
#include "platform/x11/x11_windows.h"

namespace quillon::desktop_test {
namespace {

using platform::ShowCommand;
using platform::WindowId;
using platform::WindowInfo;

class X11WindowsTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    windows = std::make_unique<platform::X11Windows>(connection);
  }

  // The window as the list shows it now.
  std::optional<WindowInfo> listed(WindowId id) {
    for (const auto& w : windows->topLevelWindows()) {
      if (w.id == id) return w;
    }
    return std::nullopt;
  }
  // Whether the window manager shows the window by now.
  bool shown(WindowId id) {
    const auto w = listed(id);
    return w && w->visible;
  }
  std::ptrdiff_t position(WindowId id) {
    const auto list = windows->topLevelWindows();
    const auto it = std::find_if(list.begin(), list.end(), [&](auto& w) { return w.id == id; });
    return it == list.end() ? -1 : it - list.begin();
  }
  // The first window whose title (UTF-8) is given, waiting for it to show.
  std::optional<WindowId> waitForTitle(const std::string& utf8Title) {
    const auto shown = shownWindow(*windows, cp932::fromUtf8(utf8Title));
    return shown ? std::optional(shown->id) : std::nullopt;
  }

  std::unique_ptr<platform::X11Windows> windows;
};

TEST_F(X11WindowsTest, ListsTitleClassProcessAndVisibilityFrontToBack) {
  TestWindow first({.title = "ウィンドウ甲 " + uniqueName("a"),
                    .className = "QuillonFirst",
                    .rect = {100, 150, 300, 200}});
  TestWindow second({.title = "ウィンドウ乙 " + uniqueName("b"),
                     .className = "QuillonSecond",
                     .rect = {500, 150, 300, 200}});
  TestWindow hidden(
      {.title = "隠れ窓 " + uniqueName("c"), .className = "QuillonHidden", .map = false});
  ASSERT_TRUE(eventually([&] { return shown(first.id()) && shown(second.id()); }));

  const auto info = listed(first.id());
  EXPECT_TRUE(info->title.starts_with(cp932::sj("ウィンドウ甲 ")));
  EXPECT_EQ(info->className, "QuillonFirst");
  EXPECT_EQ(info->pid, getpid());
  EXPECT_TRUE(info->visible);
  EXPECT_FALSE(info->minimized);
  // The outer frame holds the client area.
  const platform::Point client = first.onScreen(0, 0);
  EXPECT_LE(info->left, client.x);
  EXPECT_LE(info->top, client.y);
  EXPECT_GE(info->left + info->width, client.x + 300);
  EXPECT_GE(info->top + info->height, client.y + 200);

  const auto hiddenInfo = listed(hidden.id());
  ASSERT_TRUE(hiddenInfo);
  EXPECT_FALSE(hiddenInfo->visible);
  EXPECT_EQ(hiddenInfo->className, "QuillonHidden");

  // The one activated last is in front.
  for (const Window front : {first.id(), second.id(), first.id()}) {
    const Window back = front == first.id() ? second.id() : first.id();
    ASSERT_TRUE(windows->activate(front));
    ASSERT_TRUE(eventually([&] { return windows->activeWindow() == front; }));
    EXPECT_TRUE(eventually([&] { return position(front) < position(back); }));
  }
}

TEST_F(X11WindowsTest, FindsARealProgramByTitleAndClass) {
  const std::string title = "端末 " + uniqueName("xterm");
  Child terminal({"xterm", "-u8", "-T", title, "-class", "QuillonTerm", "-e", "sleep", "60"},
                 {"LC_ALL=C.UTF-8"});
  const auto id = waitForTitle(title);
  ASSERT_TRUE(id);
  const auto info = windows->window(*id);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->className, "QuillonTerm");
  EXPECT_EQ(info->pid, terminal.pid());
  EXPECT_TRUE(info->visible);
}

TEST_F(X11WindowsTest, ShowStatesMinimiseMaximiseRestoreNormalHideAndShow) {
  TestWindow window({.title = uniqueName("states"), .rect = {200, 200, 300, 200}});
  ASSERT_TRUE(eventually([&] { return shown(window.id()); }));
  const WindowId id = window.id();

  const struct {
    ShowCommand command;
    bool visible, minimized, maximized;
  } steps[] = {
      {ShowCommand::Minimize, true, true, false},  // minimised windows count as shown
      {ShowCommand::Restore, true, false, false},
      {ShowCommand::Maximize, true, false, true},
      {ShowCommand::Restore, true, false, false},
      {ShowCommand::Hide, false, false, false},
      {ShowCommand::Show, true, false, false},
      // Minimised while maximised: Restore brings it back maximised, Normal not.
      {ShowCommand::Maximize, true, false, true},
      {ShowCommand::Minimize, true, true, true},
      {ShowCommand::Restore, true, false, true},
      {ShowCommand::Minimize, true, true, true},
      {ShowCommand::Normal, true, false, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.command));
    ASSERT_TRUE(windows->setShowState(id, step.command));
    EXPECT_TRUE(eventually([&] {
      const auto w = listed(id);
      return w && w->visible == step.visible && w->minimized == step.minimized &&
             w->maximized == step.maximized;
    }));
  }
  // Back from maximised at its own size.
  EXPECT_EQ(window.size(), (platform::Size{300, 200}));
}

TEST_F(X11WindowsTest, MoveResizePlacesTheOuterFrame) {
  TestWindow window({.title = uniqueName("place"), .rect = {200, 200, 300, 200}});
  ASSERT_TRUE(eventually([&] { return shown(window.id()); }));
  ASSERT_TRUE(windows->moveResize(window.id(), 110, 130, 420, 330));
  EXPECT_TRUE(eventually([&] {
    const auto w = windows->window(window.id());
    return w && w->left == 110 && w->top == 130 && w->width == 420 && w->height == 330;
  }));
}

TEST_F(X11WindowsTest, ForceForegroundRestoresAMinimisedWindow) {
  TestWindow back({.title = uniqueName("back"), .rect = {100, 100, 300, 200}});
  TestWindow front({.title = uniqueName("front"), .rect = {300, 300, 300, 200}});
  ASSERT_TRUE(eventually([&] { return shown(back.id()) && shown(front.id()); }));
  ASSERT_TRUE(windows->setShowState(back.id(), ShowCommand::Minimize));
  ASSERT_TRUE(eventually([&] { return windows->window(back.id())->minimized; }));
  ASSERT_TRUE(windows->forceForeground(front.id(), false));

  EXPECT_TRUE(windows->forceForeground(back.id(), true));
  EXPECT_EQ(windows->activeWindow(), back.id());
  EXPECT_FALSE(windows->window(back.id())->minimized);
  EXPECT_FALSE(windows->forceForeground(0x7FFFFFF, true)) << "no such window";
}

TEST_F(X11WindowsTest, CloseAsksTheProgramAndForcedCloseEndsIt) {
  const struct {
    const char* what;
    std::vector<std::string> command;
    bool force;
  } cases[] = {
      {"zenity", {"zenity", "--info", "--title", "TITLE", "--text", "close me"}, false},
      {"zenity forced", {"zenity", "--info", "--title", "TITLE", "--text", "kill me"}, true},
      {"xterm forced", {"xterm", "-T", "TITLE", "-e", "sleep", "60"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string title = uniqueName("close");
    std::vector<std::string> command = c.command;
    std::replace(command.begin(), command.end(), std::string("TITLE"), title);
    Child program(command);
    const auto id = waitForTitle(title);
    ASSERT_TRUE(id);
    // A program still starting up may not yet listen to a close request.
    ASSERT_TRUE(windows->answers(*id, 5000));
    EXPECT_TRUE(c.force ? windows->forceClose(*id) : windows->close(*id));
    EXPECT_TRUE(program.exits());
  }
}

TEST_F(X11WindowsTest, AnswerTestTellsAHungProgramFromALiveOne) {
  const std::string title = uniqueName("ping");
  Child dialog({"zenity", "--info", "--title", title, "--text", "ping"});
  const auto id = waitForTitle(title);
  ASSERT_TRUE(id);
  EXPECT_TRUE(windows->answers(*id, 2000));
  kill(dialog.pid(), SIGSTOP);
  EXPECT_FALSE(windows->answers(*id, 300));
  kill(dialog.pid(), SIGCONT);
  EXPECT_TRUE(windows->answers(*id, 2000));

  // Qt answers to the root window's structure listeners.
  const std::string qtTitle = uniqueName("qt-ping");
  Child qt({QUILLON_BINARY_DIR "/controls_target", qtTitle});
  const auto qtId = waitForTitle(qtTitle);
  ASSERT_TRUE(qtId);
  EXPECT_TRUE(windows->answers(*qtId, 2000));

  // A window that does not take part in the protocol cannot be asked.
  TestWindow plain({.title = uniqueName("no-ping")});
  EXPECT_TRUE(windows->answers(plain.id(), 300));
}

}  // namespace
}  // namespace quillon::desktop_test
