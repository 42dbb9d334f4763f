// The recorders in the real Stavo program: the record menu opens the control
// window and hides the main window; a recording made with xdotool lands in
// the open macro, which is saved and read back from disk.
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "model/macro_file.h"
#include "platform/cp932.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;

bool xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  Child tool(arguments);
  return tool.exits(15000ms) && tool.exitCode() == 0;
}

class RecorderProcessTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dir = makeStavoFolders("quillon-recorder");
    ASSERT_FALSE(dir.empty());
    windows = std::make_unique<platform::X11Windows>(X11Connection::open());
  }
  void TearDown() override {
    stavo.reset();
    if (!dir.empty()) fs::remove_all(dir);
    DesktopTest::TearDown();
  }

  // The first visible window of the class that Stavo shows.
  std::optional<platform::WindowInfo> shown(const char* className, bool visible = true) {
    std::optional<platform::WindowInfo> found;
    eventually(
        [&] {
          found.reset();
          for (const auto& w : windows->topLevelWindows()) {
            if (w.className == className && w.pid == stavo->pid() && w.visible) found = w;
          }
          return found.has_value() == visible;
        },
        kProgramStart);
    return found;
  }

  std::string dir;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<Child> stavo;
};

TEST_F(RecorderProcessTest, RecordMenuRecordsIntoTheOpenMacro) {
  const std::string macro = dir + "/rec.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(model::MacroDocument{});
  stavo = std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo", macro},
                                  stavoEnvironment(dir));
  const auto main = shown("TfrmStav");
  ASSERT_TRUE(main);
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
  // ﾏｸﾛ, 記録, 自動/ﾏｳｽ・ｷｰﾎﾞｰﾄﾞ...
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+m", "Return", "Return"}));
  const auto options = shown("TfrmRecStop");
  ASSERT_TRUE(options);
  EXPECT_FALSE(shown("TfrmStav", false));   // hidden while recording
  ASSERT_TRUE(xdotool({"key", "Return"}));  // 記録開始, the default button
  std::optional<platform::WindowInfo> small;
  ASSERT_TRUE(eventually([&] {
    small = shown("TfrmRecStop");
    return small && small->width == 67 && small->height == 39;
  }));

  ASSERT_TRUE(xdotool({"mousemove", "200", "200", "click", "1"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "abc"}));
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(small->left + 17),
                       std::to_string(small->top + 19), "click", "1"}));
  const auto back = shown("TfrmStav");
  ASSERT_TRUE(back);
  EXPECT_FALSE(shown("TfrmRecStop", false));

  // ﾌｧｲﾙ, 上書き保存.
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(back->id)}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+f", "s"}));
  std::vector<std::string> lines;
  EXPECT_TRUE(eventually([&] {
    const model::LoadResult loaded = model::readMacro(readFile(macro), {});
    lines = loaded.document.begin;
    return lines.size() == 2;
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{cp932::sj("0000,0200,0200,左ｸﾘｯｸ,"),
                                             cp932::sj("0000,0000,0000,ｷｰOnly,abc")}));
}

// Recording watches the input without grabbing it: a Stavo killed while it
// records leaves the pointer and keyboard free for everybody else.
TEST_F(RecorderProcessTest, KilledWhileRecordingLeavesNoGrab) {
  stavo = std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo"},
                                  stavoEnvironment(dir));
  const auto main = shown("TfrmStav");
  ASSERT_TRUE(main);
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+m", "Return", "Return"}));
  ASSERT_TRUE(shown("TfrmRecStop"));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  ASSERT_TRUE(eventually([&] {
    const auto small = shown("TfrmRecStop");
    return small && small->width == 67;
  }));
  ASSERT_TRUE(xdotool({"mousemove", "300", "300", "click", "1"}));

  kill(stavo->pid(), SIGKILL);
  ASSERT_TRUE(stavo->exits());
  auto other = X11Connection::open();
  ASSERT_TRUE(other);
  Display* d = other->display();
  EXPECT_EQ(XGrabPointer(d, other->root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0,
                         0, CurrentTime),
            GrabSuccess);
  EXPECT_EQ(XGrabKeyboard(d, other->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  XUngrabPointer(d, CurrentTime);
  XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
}

}  // namespace
}  // namespace quillon::desktop_test
