// The tray launcher of the real Stavo program: its menu file (nested
// entries, Japanese names, CP932) beside a copy of the program, opened at
// the pointer by the launcher's hot key; the entry chosen with the keyboard
// opens its macro and plays it.
#include <filesystem>
#include <fstream>

#include "support/stavo_process.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

// A macro whose Begin list appends `mark` to `out`.
void writeMarkingMacro(const std::string& path, const std::string& out, const std::string& mark) {
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin.push_back(model::buildLine(appendStepColumns(out, mark), ListKind::Begin));
  doc.repeatCount = "0";
  writeFile(path, model::writeMacro(doc));
}

// Mapped override-redirect windows (popup menus) whose top-left corner is
// within `slack` pixels below and right of (x, y).
bool popupAt(X11Connection& x, int px, int py, int slack) {
  Display* d = x.display();
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, x.root(), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, children[i], &a)) continue;
    if (a.map_state != IsViewable || !a.override_redirect || a.width < 20) continue;
    found = a.x >= px && a.x <= px + slack && a.y >= py && a.y <= py + slack;
  }
  if (children) XFree(children);
  return found;
}

class LauncherProcessTest : public StavoDesktopTest {
 protected:
  LauncherProcessTest() : StavoDesktopTest("quillon-launcher") {}
  void SetUp() override {
    StavoDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // "Launch.txt" lives beside the program: a copy of its own.
    program = programCopy(dir);
  }

  std::string program;
};

TEST_F(LauncherProcessTest, HotKeyOpensTheMenuAtThePointerAndTheEntryPlays) {
  const std::string out = dir + "/out.txt";
  writeFile(out, "");
  // Japanese file names, one with the 0x5C trail byte of "表".
  const std::string morning = dir + "/朝の表.stv", evening = dir + "/夜の処理.stv",
                    once = dir + "/一回.stv";
  writeMarkingMacro(morning, out, "a");
  writeMarkingMacro(evening, out, "b");
  writeMarkingMacro(once, out, "c");
  const std::string launch = cp932::fromUtf8(
      "毎日の仕事\r\n"
      "\t朝の表;" +
      morning +
      "\r\n"
      "\t夜の処理;" +
      evening +
      "\r\n"
      "一回だけ;" +
      once + "\r\n");
  writeFile(program + "/Launch.txt", launch);
  fs::create_directories(dir + "/config/quillon-tessaly");
  writeFile(dir + "/config/quillon-tessaly/registry-user.txt",
            "[Software\\Quillon Tessaly\\TrayLunch]\nOnOff=sz:1\n"
            "TrayLaunchPopupEnabled=sz:1\nTrayLaunchPopupHotkey=sz:Ctrl+F7\n");

  stavo =
      std::make_unique<Child>(std::vector<std::string>{program + "/Stavo"}, stavoEnvironment(dir));
  ASSERT_TRUE(shown("TfrmStav"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(xdotool({"mousemove", "300", "280"}));
  ASSERT_TRUE(xdotool({"key", "ctrl+F7"}));
  EXPECT_TRUE(eventually([&] { return popupAt(*connection, 300, 280, 8); }, 10000ms))
      << "no menu at the pointer";
  if (const char* shots = std::getenv("QUILLON_SCREENSHOTS")) {
    std::system(("import -window root '" + std::string(shots) + "/launcher-menu.png'").c_str());
  }
  // The submenu "毎日の仕事", its second entry.
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "Down", "Right", "Down", "Return"}));
  EXPECT_TRUE(eventually([&] { return readFile(out) == "b"; }, 15000ms)) << readFile(out);
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(readFile(out), "b");
}

}  // namespace
}  // namespace quillon::desktop_test
