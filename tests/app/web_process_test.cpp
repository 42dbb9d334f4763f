// The web steps in the real Stavo on the test desktop: a macro that opens the
// test server's page, fills in two fields and submits; the close question
// about the browser answered Yes, or left to answer itself; a failing form
// step that the macro goes past; no driver to be had; the Webstir page that a
// URL condition waits for, and its window closed at the end. Nothing of the
// browser left once Stavo has ended.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "support/form_server.h"
#include "support/process_tree.h"
#include "support/stavo_process.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

std::string step(const char* kindTag, const std::string& parameter, char condition = 0,
                 const std::string& conditionParameter = "") {
  model::StepColumns s = stepColumns(kindTag, parameter);
  if (condition) {
    s.conditionFlag = 1;
    s.conditionCode = condition;
    s.conditionParameter = cp932::sj(conditionParameter);
    s.timeout = 30;
  }
  return model::buildLine(s, ListKind::Begin);
}

// Processes whose command line begins with `program`.
int processesOf(const std::string& program) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (cmdline.rfind(program, 0) == 0 &&
        test_support::processRunning(std::atoi(entry.path().filename().c_str()))) {
      ++count;
    }
  }
  return count;
}

std::string writeMacro(const std::string& dir, const std::vector<std::string>& begin) {
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin = begin;
  const std::string macro = dir + "/web.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);
  return macro;
}

// Processes running this build's WebGuard (Stavo's driver and browser live
// under it).
int guardsOfThisBuild() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (cmdline.rfind(QUILLON_BINARY_DIR "/WebGuard", 0) == 0) ++count;
  }
  return count;
}

TEST(WebProcess, MacroFillsInAndSubmitsAFormAndTheBrowserEndsWithStavo) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  if (std::system("command -v chromedriver >/dev/null") != 0) GTEST_SKIP() << "no chromedriver";
  const std::string dir = makeStavoFolders("quillon-web");
  ASSERT_FALSE(dir.empty());
  test_support::FormServer server;
  const std::string macro = writeMacro(
      dir, {step("URL2  ", server.url("/")), step("FORM  ", "f1,文字入力,name,山田太郎"),
            step("FORM  ", "f1,文字入力,memo,a!COMMA!b"), step("FORM  ", "f1,ｻﾌﾞﾐｯﾄ,,")});

  auto connection = X11Connection::open();
  platform::X11Windows windows(connection);
  Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro}, stavoEnvironment(dir));
  ASSERT_TRUE(stavo.started());
  ASSERT_TRUE(eventually([&] { return !server.requestsFor("/submit").empty(); }, 60000ms));
  EXPECT_EQ(
      test_support::formFields(server.requestsFor("/submit")[0].body),
      (std::map<std::string, std::string>{{"name", "山田太郎"}, {"memo", "a,b"}, {"fixed", "1"}}));

  // At the end of the unattended run Stavo closes and asks about the browser.
  const auto box = windowOfClass(windows, "TMessageForm", 0, true, 30000ms);
  ASSERT_TRUE(box);
  // A picture of the question with the browser behind it, for
  // docs/screenshots, when QUILLON_SCREENSHOTS names the folder.
  if (const char* folder = std::getenv("QUILLON_SCREENSHOTS"); folder && *folder) {
    std::this_thread::sleep_for(500ms);  // drawn
    const std::string picture = std::string(folder) + "/browser-close-question.png";
    EXPECT_EQ(std::system(("import -window root '" + picture + "'").c_str()), 0);
  }
  std::system(
      ("xdotool windowactivate --sync " + std::to_string(box->id) + " key --clearmodifiers alt+y")
          .c_str());
  ASSERT_TRUE(stavo.exits(30000ms));
  EXPECT_TRUE(eventually([] { return guardsOfThisBuild() == 0; }, 10000ms));
  fs::remove_all(dir);
}

// An unattended run that nobody answers: the question gives up by itself and
// Stavo ends with nothing of the browser left. A form that does not exist
// fails its step, and the macro goes on to the next.
TEST(WebProcess, UnansweredBrowserQuestionEndsTheRunAndAFailingFormStepIsPassed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  if (std::system("command -v chromedriver >/dev/null") != 0) GTEST_SKIP() << "no chromedriver";
  const std::string dir = makeStavoFolders("quillon-web");
  ASSERT_FALSE(dir.empty());
  test_support::FormServer server;
  const std::string macro =
      writeMacro(dir, {step("URL2  ", server.url("/")), step("FORM  ", "nope,文字入力,name,x"),
                       step("FORM  ", "f1,文字入力,name,next"), step("FORM  ", "f1,ｻﾌﾞﾐｯﾄ,,")});
  Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro},
              stavoEnvironment(dir, {"QUILLON_BROWSER_QUESTION_MS=1500"}));
  ASSERT_TRUE(stavo.started());
  ASSERT_TRUE(eventually([&] { return !server.requestsFor("/submit").empty(); }, 60000ms));
  EXPECT_EQ(test_support::formFields(server.requestsFor("/submit")[0].body).at("name"), "next");
  const std::set<int> started = test_support::processesUnder(stavo.pid());
  EXPECT_GE(started.size(), 3u);  // the guard, the driver and the browser at least
  ASSERT_TRUE(stavo.exits(30000ms));
  for (const int pid : started) {
    EXPECT_TRUE(eventually([&] { return !test_support::processRunning(pid); }, 10000ms))
        << pid << " left running";
  }
  const std::string log = logText(dir);
  EXPECT_NE(log.find("FORM  : no form nope"), std::string::npos) << log;
  fs::remove_all(dir);
}

// Without chromedriver the step says so in the run log and the macro goes on.
TEST(WebProcess, MissingDriverIsNamedInTheRunLog) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  const std::string dir = makeStavoFolders("quillon-web");
  ASSERT_FALSE(dir.empty());
  test_support::FormServer server;
  const std::string marker = dir + "/after.txt";
  const std::string macro =
      writeMacro(dir, {step("URL2  ", server.url("/")), step("Ｆ新規", marker)});
  Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro},
              stavoEnvironment(dir, {"PATH=" + dir + "/nothing-here"}));
  ASSERT_TRUE(stavo.started());
  ASSERT_TRUE(stavo.exits(60000ms));
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_TRUE(server.requests().empty());
  const std::string log = logText(dir);
  EXPECT_NE(log.find("URL2  : the browser driver chromedriver did not start"), std::string::npos)
      << log;
  EXPECT_EQ(guardsOfThisBuild(), 0);
  fs::remove_all(dir);
}

// "ＵＲＬ" starts the real Webstir; a step waiting for its URL sees the title
// and runs; the end of the unattended run closes Webstir's window.
TEST(WebProcess, UrlConditionSeesWebstirAndTheCloseEndsIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  const std::string dir = makeStavoFolders("quillon-webstir");
  ASSERT_FALSE(dir.empty());
  test_support::FormServer server;
  const std::string page = server.url("/webstir-page");
  const std::string marker = dir + "/seen.txt";
  const std::string macro =
      writeMacro(dir, {step("ＵＲＬ", page), step("Ｆ新規", marker, 'S', page)});
  auto connection = X11Connection::open();
  platform::X11Windows windows(connection);
  const auto webstirWindows = [&] {
    std::vector<std::string> titles;
    for (const auto& w : windows.topLevelWindows()) {
      if (w.className == "TfrmWebstir") titles.push_back(w.title);
    }
    return titles;
  };
  ASSERT_TRUE(webstirWindows().empty());
  Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro}, stavoEnvironment(dir));
  ASSERT_TRUE(stavo.started());
  ASSERT_TRUE(eventually([&] { return fs::exists(marker); }, 60000ms));
  EXPECT_EQ(server.requestsFor("/webstir-page").size(), 1u);
  ASSERT_TRUE(stavo.exits(30000ms));
  EXPECT_TRUE(eventually([&] { return webstirWindows().empty(); }, 10000ms));
  EXPECT_TRUE(eventually([] { return processesOf(QUILLON_BINARY_DIR "/Webstir") == 0; }, 10000ms));
  const std::string log = logText(dir);
  EXPECT_EQ(log.find("ERROR_TIMEOUT"), std::string::npos) << log;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon::desktop_test
