// The notification area with a real tray host (trayer): the Tools menu puts
// Stavo's main window into the tray, and the icon's menu brings it back.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "model/macro_file.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;

// The output of a command, or nullopt when it failed.
std::optional<std::string> output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

bool xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  Child tool(arguments);
  return tool.exits(15000ms) && tool.exitCode() == 0;
}

class TrayProcessTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!output("command -v trayer")) GTEST_SKIP() << "trayer is not installed";
    dir = makeStavoFolders("quillon-tray");
    ASSERT_FALSE(dir.empty());
    windows = std::make_unique<platform::X11Windows>(X11Connection::open());
  }
  void TearDown() override {
    stavo.reset();
    trayer.reset();
    if (!dir.empty()) fs::remove_all(dir);
    DesktopTest::TearDown();
  }

  bool mainShown(bool visible) {
    return eventually(
        [&] {
          bool shown = false;
          for (const auto& w : windows->topLevelWindows()) {
            if (w.className == "TfrmStav" && w.pid == stavo->pid() && w.visible) shown = true;
          }
          return shown == visible;
        },
        kProgramStart);
  }

  std::string dir;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<Child> trayer, stavo;
};

TEST_F(TrayProcessTest, ToTrayAndBackThroughTheIconMenu) {
  trayer = std::make_unique<Child>(std::vector<std::string>{
      "trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
      "--height", "32", "--SetDockType", "true", "--transparent", "false"});
  ASSERT_TRUE(
      eventually([] { return output("xdotool search --class trayer").has_value(); }, 10000ms));
  const std::string macro = dir + "/tray.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(model::MacroDocument{});
  stavo = std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo", macro},
                                  stavoEnvironment(dir));
  ASSERT_TRUE(mainShown(true));
  std::string main;
  for (const auto& w : windows->topLevelWindows()) {
    if (w.className == "TfrmStav" && w.pid == stavo->pid() && w.visible) main = std::to_string(w.id);
  }
  ASSERT_FALSE(main.empty());
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", main}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+t", "i"}));  // ﾀｽｸﾄﾚｲに入れる(&I)
  ASSERT_TRUE(mainShown(false));

  // trayer sits at the top right with its icons right-aligned: the icon is
  // in the screen's top right corner, 32 pixels square.
  const int screenWidth = DisplayWidth(connection->display(), DefaultScreen(connection->display()));
  if (const char* shots = std::getenv("QUILLON_SCREENSHOTS")) {
    std::system(("import -window root '" + std::string(shots) + "/tray-icon-desktop.png'").c_str());
  }
  // Right button: the icon menu; "ﾀｽｸﾄﾚｲから出す(&I)".
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(screenWidth - 16), "16", "click", "3"}));
  std::this_thread::sleep_for(800ms);
  if (const char* shots = std::getenv("QUILLON_SCREENSHOTS")) {
    std::system(("import -window root '" + std::string(shots) + "/tray-icon-menu.png'").c_str());
  }
  ASSERT_TRUE(xdotool({"key", "i"}));
  EXPECT_TRUE(mainShown(true));
}

}  // namespace
}  // namespace quillon::desktop_test
