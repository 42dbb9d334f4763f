// The notification area with a real tray host (trayer): the Tools menu puts
// Stavo's main window into the tray, where its icon is embedded in trayer's
// panel; the icon's right-button menu brings it back, its left button opens
// the launcher menu. Without a tray host the window is minimised instead.
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/stavo_process.h"
// After Xlib, like the rest of the X11 backends.
#include "platform/x11/x11_properties.h"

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

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

std::vector<Window> childrenOf(Display* d, Window w) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> out;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) out.assign(children, children + count);
  if (children) XFree(children);
  return out;
}

// A mapped window of process `pid` below `w`, on the screen.
std::optional<Rect> windowOfPidBelow(X11Connection& x, Window w, pid_t pid) {
  Display* d = x.display();
  for (Window child : childrenOf(d, w)) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, child, &a) || a.map_state != IsViewable) continue;
    if (platform::x11::number(x, child, "_NET_WM_PID", XA_CARDINAL) ==
        static_cast<unsigned long>(pid)) {
      Rect r{0, 0, a.width, a.height};
      Window ignored = 0;
      XTranslateCoordinates(d, child, x.root(), 0, 0, &r.x, &r.y, &ignored);
      return r;
    }
    if (auto found = windowOfPidBelow(x, child, pid)) return found;
  }
  return std::nullopt;
}

// The icon of `pid` embedded in a trayer window: where it is on the screen.
std::optional<Rect> trayIconOf(X11Connection& x, pid_t pid) {
  std::function<std::optional<Rect>(Window)> search = [&](Window w) -> std::optional<Rect> {
    for (Window child : childrenOf(x.display(), w)) {
      if (platform::x11::classUtf8(x, child) == "trayer") {
        if (auto icon = windowOfPidBelow(x, child, pid)) return icon;
      } else if (auto found = search(child)) {
        return found;  // trayer's panel sits inside the window manager's frame
      }
    }
    return std::nullopt;
  };
  return search(x.root());
}

class TrayProcessTest : public StavoDesktopTest {
 protected:
  TrayProcessTest() : StavoDesktopTest("quillon-tray") {}
  void TearDown() override {
    stavo.reset();
    trayer.reset();
    StavoDesktopTest::TearDown();
  }

  void startTrayer() {
    if (!output("command -v trayer")) GTEST_SKIP() << "trayer is not installed";
    trayer = std::make_unique<Child>(std::vector<std::string>{
        "trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
        "--height", "32", "--SetDockType", "true", "--transparent", "false"});
    ASSERT_TRUE(
        eventually([] { return output("xdotool search --class trayer").has_value(); }, 10000ms));
  }

  // Stavo on an empty macro, from `program` (a folder of its own) or the build.
  void startStavo(const std::string& program = QUILLON_BINARY_DIR) {
    const std::string macro = dir + "/tray.stv";
    std::ofstream(macro, std::ios::binary) << model::writeMacro(model::MacroDocument{});
    stavo = std::make_unique<Child>(std::vector<std::string>{program + "/Stavo", macro},
                                    stavoEnvironment(dir));
  }

  // Tools, "ﾀｽｸﾄﾚｲに入れる(&I)".
  void toTray() {
    const auto main = shown("TfrmStav");
    ASSERT_TRUE(main);
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
    ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+t", "i"}));
  }

  std::optional<Rect> icon() {
    std::optional<Rect> found;
    eventually([&] { return (found = trayIconOf(*connection, stavo->pid())).has_value(); },
               10000ms);
    return found;
  }

  void shot(const char* name) {
    if (const char* shots = std::getenv("QUILLON_SCREENSHOTS")) {
      std::system(("import -window root '" + std::string(shots) + "/" + name + ".png'").c_str());
    }
  }

  // Whether the main window came to be shown, or hidden, in time.
  bool mainShown(bool visible) { return shown("TfrmStav", visible).has_value() == visible; }

  std::unique_ptr<Child> trayer;
};

TEST_F(TrayProcessTest, ToTrayAndBackThroughTheIconMenu) {
  startTrayer();
  if (IsSkipped() || HasFatalFailure()) return;
  startStavo();
  toTray();
  ASSERT_TRUE(mainShown(false));
  const auto at = icon();
  ASSERT_TRUE(at) << "no icon of Stavo in trayer's panel";
  shot("tray-icon-desktop");
  // Right button: the icon menu; "ﾀｽｸﾄﾚｲから出す(&I)".
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(at->x + at->width / 2),
                       std::to_string(at->y + at->height / 2), "click", "3"}));
  std::this_thread::sleep_for(800ms);
  shot("tray-icon-menu");
  ASSERT_TRUE(xdotool({"key", "i"}));
  EXPECT_TRUE(mainShown(true));
  EXPECT_TRUE(eventually([&] { return !trayIconOf(*connection, stavo->pid()); }))
      << "the icon stayed after restoring";
}

// With the launcher on, the left button opens the launcher's menu at the
// pointer and its entry plays (the menu file lives beside the program: a
// copy of its own).
TEST_F(TrayProcessTest, LeftButtonOpensTheLauncherMenu) {
  startTrayer();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string program = programCopy(dir);
  const std::string out = dir + "/out.txt", macro = dir + "/一回.stv";
  std::ofstream(out, std::ios::binary) << "";
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin.push_back(model::buildLine(appendStepColumns(out, "played"), model::ListKind::Begin));
  doc.repeatCount = "0";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);
  std::ofstream(program + "/Launch.txt", std::ios::binary)
      << cp932::fromUtf8("一回だけ;" + macro + "\r\n");
  fs::create_directories(dir + "/config/quillon-tessaly");
  std::ofstream(dir + "/config/quillon-tessaly/registry-user.txt", std::ios::binary)
      << "[Software\\Quillon Tessaly\\TrayLunch]\nOnOff=sz:1\n";
  startStavo(program);
  toTray();
  ASSERT_TRUE(mainShown(false));
  const auto at = icon();
  ASSERT_TRUE(at);
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(at->x + at->width / 2),
                       std::to_string(at->y + at->height / 2), "click", "1"}));
  std::this_thread::sleep_for(800ms);
  shot("tray-launcher-menu");
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "Down", "Return"}));
  EXPECT_TRUE(eventually([&] { return readFile(out) == "played"; }, 15000ms)) << readFile(out);
}

// A bare window manager has no notification area: the window is minimised,
// so the user keeps a way back to it.
TEST_F(TrayProcessTest, WithoutATrayHostTheWindowIsMinimised) {
  ASSERT_FALSE(output("xdotool search --class trayer")) << "a tray host is running";
  startStavo();
  toTray();
  EXPECT_TRUE(eventually(
      [&] {
        for (const auto& w : windows->topLevelWindows()) {
          if (w.className == "TfrmStav" && w.pid == stavo->pid() && w.visible && w.minimized) {
            return true;
          }
        }
        return false;
      },
      10000ms))
      << "the window was neither in a tray nor minimised";
}

}  // namespace
}  // namespace quillon::desktop_test
