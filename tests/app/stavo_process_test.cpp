// The real Stavo program, started as a user or a scheduler starts it, with a
// home, data and configuration folders of its own, on the test desktop. The
// macros write files, so what a command line changed is read back from disk.
#include "support/stavo_process.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

constexpr std::chrono::milliseconds kPlayTimeout = 30000ms;

std::string stepLine(const char* kindTag, const std::string& parameter, ListKind list,
                     char conditionCode = '0', const std::string& conditionParameter = {}) {
  model::StepColumns step;
  step.kindTag = cp932::sj(kindTag);
  step.parameter = parameter;
  step.conditionFlag = conditionCode == '0' ? 0 : 1;
  step.conditionCode = conditionCode;
  step.conditionParameter = conditionParameter;
  step.repeatKey = ',';
  return model::buildLine(step, list);
}

class StavoProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    dir = makeStavoFolders("quillon-stavo");
    ASSERT_FALSE(dir.empty());
    writeFile(out(), "");
    writeFile(passes(), "");
    windows = std::make_unique<platform::X11Windows>(X11Connection::open());
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  std::string out() const { return dir + "/out.txt"; }
  std::string passes() const { return dir + "/passes.txt"; }

  // A macro that writes $VAL$ to out.txt once and appends one "x" to
  // passes.txt per pass of its Repeat list, which it plays twice.
  std::string writeCountingMacro(const std::string& name, bool playAndClose) const {
    model::MacroDocument doc;
    doc.settings.playAtLaunch = playAndClose;
    doc.settings.closeAtEnd = playAndClose;
    doc.settings.stepInterval = 0;
    doc.begin.push_back(stepLine("Ｆ書込", out() + ",$VAL$", ListKind::Begin));
    doc.repeat.push_back(stepLine("Ｆ書込", passes() + ",x,add", ListKind::Repeat));
    doc.repeatCount = "2";
    const std::string path = dir + "/" + name;
    writeFile(path, model::writeMacro(doc));
    return path;
  }

  std::vector<std::string> environment() const { return stavoEnvironment(dir); }

  std::unique_ptr<Child> start(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), QUILLON_BINARY_DIR "/Stavo");
    return std::make_unique<Child>(arguments, environment());
  }

  // Runs Stavo to its end; its exit code, or -1 when it did not end in time.
  int run(const std::vector<std::string>& arguments) const {
    const auto stavo = start(arguments);
    if (!stavo->exits(kPlayTimeout)) return -1;
    return stavo->exitCode();
  }

  // The main window of the Stavo process `pid` once it is shown.
  std::optional<platform::WindowId> mainWindowOf(pid_t pid) const {
    if (const auto main = windowOfClass(*windows, "TfrmStav", pid)) return main->id;
    return std::nullopt;
  }

  // The run logs of the test's data folder, as UTF-8.
  std::string logText() const { return desktop_test::logText(dir); }

  void setSingleInstance() const {
    fs::create_directories(dir + "/config/quillon-tessaly");
    writeFile(dir + "/config/quillon-tessaly/registry-user.txt",
              "[Software\\Quillon Tessaly\\Form]\nSingle=sz:1\n");
  }

  std::string dir;
  std::unique_ptr<platform::X11Windows> windows;
};

TEST_F(StavoProcessTest, UnattendedPlayWritesTheLogAndExits) {
  const std::string macro = writeCountingMacro("macro.stv", false);
  ASSERT_EQ(run({"-t", macro}), 0);
  EXPECT_EQ(readFile(out()), "$VAL$");
  EXPECT_EQ(readFile(passes()), "xx");

  // The day's log names the macro and its steps.
  const std::string log = logText();
  EXPECT_NE(log.find("macro.stv [1,1]"), std::string::npos) << log;
  EXPECT_NE(log.find("macro.stv [2,1]"), std::string::npos) << log;
}

// The recognition steps reach the screen and report through the player.
TEST_F(StavoProcessTest, ColourGetAndImageRecognitionRunInThePlayedMacro) {
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  // The second step waits for an image whose template file is missing.
  doc.begin = {stepLine("色取得", "1279,1023,$c$", ListKind::Begin),
               stepLine("Ｆ書込", passes() + ",x", ListKind::Begin, '!', dir + "/gone.png,S,,2,20"),
               stepLine("Ｆ書込", out() + ",$c$ !ERROR_CODE!", ListKind::Begin)};
  writeFile(dir + "/recognise.stv", model::writeMacro(doc));
  ASSERT_EQ(run({"-t", dir + "/recognise.stv"}), 0);
  // The test desktop's root window is black in its corner.
  EXPECT_EQ(readFile(out()), "000000 ERROR_FILE_NOT_FOUND") << logText();
  // The wait ended as on a time-out, after which the step runs.
  EXPECT_EQ(readFile(passes()), "x");
}

// The program steps reach real processes and report through "!ERROR_CODE!";
// the remote step is kept and does nothing.
TEST_F(StavoProcessTest, LaunchAndOpenRunInThePlayedMacro) {
  fs::create_directory(dir + "/work");
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin = {
      stepLine("起　動", "sh -c \"pwd > " + dir + "/cwd\",r," + dir + "/work", ListKind::Begin),
      stepLine("ﾘﾓｰﾄ  ", "a.stv;b.stv,host,4000,10", ListKind::Begin),  // kept, does nothing
      stepLine("開　く", dir + "/missing.txt", ListKind::Begin),
      stepLine("Ｆ書込", out() + ",!ERROR_CODE!", ListKind::Begin)};
  writeFile(dir + "/programs.stv", model::writeMacro(doc));
  ASSERT_EQ(run({"-t", dir + "/programs.stv"}), 0);
  EXPECT_EQ(readFile(out()), "ERROR_HIRAKU_EXISTS") << logText();
  EXPECT_TRUE(eventually([&] { return readFile(dir + "/cwd") == dir + "/work\n"; }));
  EXPECT_EQ(logText().find("未対応"), std::string::npos) << logText();
}

TEST_F(StavoProcessTest, CommandLineFormsChangeWhatTheMacroDoes) {
  // Files loaded with the plain forms play and close through their own flags.
  const std::string macro = writeCountingMacro("macro.stv", true);
  const std::string plain = writeCountingMacro("plain.stv", false);
  writeFile(dir + "/vars.txt", "$VAL$,from file\r\nignored,line,of three\r\n");
  writeFile(dir + "/job.ini",
            "[File]\nname=plain.stv\n[Repeat]\nvalue=3\n[Var]\nname1=$VAL$\nvalue1=from job\n"
            "name3=$OTHER$\nvalue3=never\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* written;
    const char* passesMade;
  };
  const Case cases[] = {
      {{"-t", plain, "$VAL$", "from pair"}, "from pair", "xx"},
      {{"-v" + dir + "/vars.txt", macro}, "from file", "xx"},
      {{"-r3", macro}, "$VAL$", "xxx"},
      {{"-r0", macro}, "$VAL$", "xx"},
      {{"-rmany", macro}, "$VAL$", "x"},
      {{"-m" + dir + "/job.ini"}, "from job", "xxx"},
      {{"-m" + dir + "/job.ini", "$VAL$", "from the pair"}, "from job", "xxx"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    writeFile(out(), "");
    writeFile(passes(), "");
    ASSERT_EQ(run(c.arguments), 0) << shown;
    EXPECT_EQ(readFile(out()), c.written) << shown;
    EXPECT_EQ(readFile(passes()), c.passesMade) << shown;
  }
}

TEST_F(StavoProcessTest, WithSingleOnASecondStartHandsOverAndExitsWithoutPlaying) {
  setSingleInstance();
  const std::string macro = writeCountingMacro("macro.stv", false);
  const auto first = start({});
  ASSERT_TRUE(first->started());
  const auto firstWindow = mainWindowOf(first->pid());
  ASSERT_TRUE(firstWindow);

  ASSERT_EQ(run({"-t", macro}), 0);
  EXPECT_EQ(readFile(out()), "");
  EXPECT_TRUE(eventually([&] { return windows->activeWindow() == *firstWindow; }));
}

// Steps copied in one running Stavo are pasted into another through the
// desktop's clipboard, and the second one saves them.
TEST_F(StavoProcessTest, StepsCopiedInOneInstancePasteIntoAnother) {
  model::MacroDocument source;
  source.begin = {stepLine("Ｆ書込", out() + ",one", ListKind::Begin),
                  stepLine("Ｆ書込", out() + ",two", ListKind::Begin)};
  writeFile(dir + "/source.stv", model::writeMacro(source));
  writeFile(dir + "/target.stv", model::writeMacro(model::MacroDocument{}));

  // One after the other: the window manager gives a new window the focus
  // when it maps it, which must not happen after the test chose a window.
  const auto copying = start({"-e", dir + "/source.stv"});
  const auto copyWindow = mainWindowOf(copying->pid());
  const auto pasting = start({"-e", dir + "/target.stv"});
  const auto pasteWindow = mainWindowOf(pasting->pid());
  ASSERT_TRUE(copyWindow && pasteWindow);
  eventually([&] { return windows->activeWindow() == *pasteWindow; });
  auto keys = [](std::vector<std::string> names) {
    names.insert(names.begin(), {"xdotool", "key", "--delay", "100"});
    Child typing(names);
    return typing.exits() && typing.exitCode() == 0;
  };
  // Keys go to the window with the focus, once the window manager gave it and
  // the program has taken it in, at a person's pace.
  auto focus = [&](platform::WindowId id) {
    const bool active = windows->forceForeground(id, true) &&
                        eventually([&] { return windows->activeWindow() == id; });
    std::this_thread::sleep_for(500ms);
    return active;
  };
  ASSERT_TRUE(focus(*copyWindow));
  ASSERT_TRUE(keys({"ctrl+a", "ctrl+c"}));
  ASSERT_TRUE(focus(*pasteWindow));
  // The other instance enables its paste command when its clipboard watch,
  // which looks once a second, has seen steps on the clipboard.
  std::this_thread::sleep_for(2000ms);
  // Paste, then File > Save.
  ASSERT_TRUE(keys({"ctrl+v", "alt+f", "s"}));

  std::vector<std::string> saved;
  EXPECT_TRUE(eventually(
      [&] {
        const auto loaded = model::readMacro(readFile(dir + "/target.stv"), {});
        saved = loaded.document.begin;
        return saved.size() == 2;
      },
      10000ms));
  EXPECT_EQ(saved, source.begin);
}

}  // namespace
}  // namespace quillon::desktop_test
