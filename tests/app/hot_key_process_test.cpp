// The system-wide hot keys of the real Stavo program: a key stored in the
// open macro works once the options dialog has been confirmed, whichever
// window has the focus and whether Num Lock is on or off; a key another
// client holds is reported on standard error and does nothing.
#include <filesystem>
#include <fstream>

#include "support/stavo_process.h"
// Xlib after everything else.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

bool numLockOn() {
  auto x = X11Connection::open();
  unsigned state = 0;
  XkbGetIndicatorState(x->display(), XkbUseCoreKbd, &state);
  return state & 2;
}

class HotKeyProcessTest : public StavoDesktopTest {
 protected:
  HotKeyProcessTest() : StavoDesktopTest("quillon-hotkey") {}
  void SetUp() override {
    StavoDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    writeFile(passes(), "");
  }
  void TearDown() override {
    stavo.reset();
    if (numLockOn()) xdotool({"key", "Num_Lock"});
    StavoDesktopTest::TearDown();
  }
  std::string passes() const { return dir + "/passes.txt"; }
  std::string errors() const { return dir + "/stderr.txt"; }
  std::size_t passCount() const { return fs::file_size(passes()); }

  // A macro with the play/stop key `keyText` (and the pause key) whose
  // Repeat list appends an "x" to passes.txt for a long time, after the
  // Begin list's steps.
  std::string writeMacro(const char* keyText, const char* pauseText = nullptr,
                         std::vector<std::string> begin = {}) const {
    model::MacroDocument doc;
    doc.settings.stepInterval = 5;
    doc.settings.playStopHotKey = *model::textToShortcut(keyText);
    if (pauseText) doc.settings.pauseHotKey = *model::textToShortcut(pauseText);
    doc.begin = std::move(begin);
    doc.repeat.push_back(model::buildLine(appendStepColumns(passes(), "x"), ListKind::Repeat));
    doc.repeatCount = "100000";
    const std::string path = dir + "/keys.stv";
    std::ofstream(path, std::ios::binary) << model::writeMacro(doc);
    return path;
  }

  // Starts Stavo on the macro with its standard error in stderr.txt.
  void start(const std::string& macro) {
    stavo = std::make_unique<Child>(
        std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>\"$STAVO_ERR\"",
                                 QUILLON_BINARY_DIR "/Stavo", macro},
        stavoEnvironment(dir, {"STAVO_ERR=" + errors()}));
  }

  // Tools, Options, OK: the keys of the loaded file become the system-wide ones.
  void confirmOptions() {
    const auto main = shown("TfrmStav");
    ASSERT_TRUE(main);
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
    ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+t", "o"}));
    ASSERT_TRUE(shown("TfrmOption"));
    ASSERT_TRUE(xdotool({"key", "Return"}));
  }

  bool growing() {
    const std::size_t before = passCount();
    return eventually([&] { return passCount() > before + 2; }, 10000ms);
  }
  bool still() {
    std::size_t last = passCount();
    for (int settled = 0, tries = 0; tries < 40; ++tries) {
      std::this_thread::sleep_for(250ms);
      const std::size_t now = passCount();
      settled = now == last ? settled + 1 : 0;
      last = now;
      if (settled == 4) return true;
    }
    return false;
  }
};

TEST_F(HotKeyProcessTest, PlayStopKeyStartsAndStopsTheOpenMacroWithNumLockOffAndOn) {
  start(writeMacro("Ctrl+F9"));
  ASSERT_TRUE(shown("TfrmStav"));
  // Loading the file alone does not make its key active.
  ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
  EXPECT_TRUE(still());
  EXPECT_EQ(passCount(), 0u);

  confirmOptions();
  // The focus elsewhere: the root window.
  ASSERT_TRUE(xdotool({"mousemove", "5", "5"}));
  for (bool numLock : {false, true}) {
    SCOPED_TRACE(numLock ? "Num Lock on" : "Num Lock off");
    if (numLock) {
      ASSERT_TRUE(xdotool({"key", "Num_Lock"}));
      ASSERT_TRUE(eventually([] { return numLockOn(); }));
    }
    ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
    EXPECT_TRUE(growing());
    ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
    EXPECT_TRUE(still());
  }
  EXPECT_EQ(readFile(errors()), "");
}

TEST_F(HotKeyProcessTest, KeyHeldByAnotherClientIsReportedAndDoesNothing) {
  auto other = X11Connection::open();
  const KeyCode f9 = XKeysymToKeycode(other->display(), XK_F9);
  XGrabKey(other->display(), f9, ControlMask, other->root(), False, GrabModeAsync, GrabModeAsync);
  XSync(other->display(), False);

  start(writeMacro("Ctrl+F9"));
  confirmOptions();
  ASSERT_TRUE(eventually([&] { return !readFile(errors()).empty(); }));
  EXPECT_EQ(readFile(errors()), "Stavo: hot key Ctrl+F9 (slot 1) is held by another program\n");
  ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
  EXPECT_TRUE(still());
  EXPECT_EQ(passCount(), 0u);
}

TEST_F(HotKeyProcessTest, PauseKeyHoldsAndResumesPlay) {
  start(writeMacro("Ctrl+F9", "Ctrl+F10"));
  confirmOptions();
  ASSERT_TRUE(xdotool({"mousemove", "5", "5"}));
  ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
  ASSERT_TRUE(growing());
  ASSERT_TRUE(xdotool({"key", "ctrl+F10"}));
  EXPECT_TRUE(still()) << "the pause key did not hold play";
  ASSERT_TRUE(xdotool({"key", "ctrl+F10"}));
  EXPECT_TRUE(growing()) << "the pause key did not resume play";
  ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
  EXPECT_TRUE(still());
  EXPECT_EQ(readFile(errors()), "");
}

// Whether this client can grab Ctrl+F9 now: false while another holds it.
bool canGrabCtrlF9() {
  static bool refused = false;
  refused = false;
  auto x = X11Connection::open();
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) refused = true;
    return 0;
  });
  const KeyCode f9 = XKeysymToKeycode(x->display(), XK_F9);
  XGrabKey(x->display(), f9, ControlMask, x->root(), False, GrabModeAsync, GrabModeAsync);
  XSync(x->display(), False);
  XUngrabKey(x->display(), f9, ControlMask, x->root());
  XSync(x->display(), False);
  XSetErrorHandler(previous);
  return !refused;
}

// A message box step lets go of the play/stop key while it is open, so the
// key reaches whatever has the focus; closing it takes the key back.
TEST_F(HotKeyProcessTest, PlayKeyIsLetGoWhileAMessageBoxStepIsOpen) {
  start(writeMacro("Ctrl+F9", nullptr, {stepLine("MsgBox", "確認して下さい,0")}));
  confirmOptions();
  ASSERT_TRUE(eventually([] { return !canGrabCtrlF9(); })) << "the key was never taken";
  ASSERT_TRUE(xdotool({"mousemove", "5", "5"}));
  ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
  const auto shownBox = shown("TMessageForm");
  ASSERT_TRUE(shownBox);
  EXPECT_TRUE(eventually([] { return canGrabCtrlF9(); })) << "still held while the box is open";
  EXPECT_EQ(passCount(), 0u);
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(shownBox->id)}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  EXPECT_TRUE(growing());
  EXPECT_TRUE(eventually([] { return !canGrabCtrlF9(); })) << "not taken back after the box";
  ASSERT_TRUE(xdotool({"key", "ctrl+F9"}));
  EXPECT_TRUE(still()) << "the key taken back does not stop play";
  EXPECT_EQ(readFile(errors()), "");
}

}  // namespace
}  // namespace quillon::desktop_test
