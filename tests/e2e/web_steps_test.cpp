// "URL2  " and "FORM  " against real Chromium through chromedriver: a page
// of the test's own HTTP server with two forms, fields filled in (Japanese,
// a comma through "!COMMA!") and submitted, the values the server receives,
// the window kept for the next page and started again once the user closed
// it, and nothing of the browser left running afterwards. "ＵＲＬ" through the
// Webstir companion.
#include <gtest/gtest.h>
// The core's headers before Xlib's (e2e_support.h): Xlib defines None as a
// macro.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "ops/web_steps.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_processes.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/virtual_clock.h"
#include "platform/webdriver/webdriver_browser.h"
#include "platform/x11/x11_windows.h"
#include "support/form_server.h"
#include "support/process_tree.h"
// Last: brings in Xlib.
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using cp932::sj;
using test_support::formFields;
using test_support::FormServer;
using test_support::processesUnder;
using test_support::Request;
constexpr auto running = test_support::processRunning;

// The player around the steps: holds counted, log lines kept.
class HoldingPlayer : public ops::PlayerServices {
 public:
  void jump(const std::string&) override {}
  void setJumpTaken() override {}
  void endRepeatListEarly() override {}
  void stop() override {}
  void writeLog(const std::string& message) override { log.push_back(cp932::toUtf8(message)); }
  void holdForDialog() override { ++held; }
  void releaseAfterDialog() override { --held; }
  int held = 0;
  std::vector<std::string> log;
};

TEST(WebDriverBrowser, UrlsWithoutSchemeAreWebAddresses) {
  for (const auto& [given, sent] : std::vector<std::pair<std::string, std::string>>{
           {"www.example.com/a?b=1,2", "http://www.example.com/a?b=1,2"},
           {"localhost:8080/x", "http://localhost:8080/x"},
           {"https://example.com", "https://example.com"},
           {"file:///tmp/a.html", "file:///tmp/a.html"},
           {"about:blank", "about:blank"},
           {"data:text/html,<p>x</p>", "data:text/html,<p>x</p>"}}) {
    EXPECT_EQ(platform::absoluteUrl(given), sent);
  }
}

// Without the driver the step fails at once with a reason, and nothing is
// left waiting.
TEST(WebDriverBrowser, MissingDriverIsAnErrorAtOnce) {
  platform::WebDriverBrowser browser{{QUILLON_BINARY_DIR "/WebGuard",
                                      "/nonexistent/chromedriver",
                                      "",
                                      std::chrono::milliseconds(30000),
                                      {},
                                      nullptr}};
  const auto start = std::chrono::steady_clock::now();
  const platform::BrowserStatus status = browser.open("http://127.0.0.1:1/");
  EXPECT_FALSE(status);
  EXPECT_EQ(status.error, "the browser driver /nonexistent/chromedriver did not start");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(browser.guardPid(), 0);
  EXPECT_FALSE(browser.live());
}

class WebStepsTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (std::system("command -v chromedriver >/dev/null") != 0) {
      GTEST_SKIP() << "needs chromedriver (./quillon deps installs it)";
    }
  }
  // "FORM  " with its parameter in UTF-8.
  void form(const std::string& parameter) { steps.form(sj(parameter), player); }
  void open(const std::string& url) { steps.openUrl(url, player); }

  FormServer server;
  platform::WebDriverBrowser browser{{QUILLON_BINARY_DIR "/WebGuard",
                                      "chromedriver",
                                      "",
                                      std::chrono::milliseconds(30000),
                                      {"--window-size=800,600"},
                                      nullptr}};
  platform::sim::VirtualClock clock;
  platform::sim::SimSystem system;
  platform::sim::SimClipboard clipboard;
  ops::VariableTable variables;
  ops::Placeholders placeholders{system};
  ops::Substituter substituter{variables, clipboard, placeholders};
  ops::WebSteps steps{{&browser, clock, &substituter}};
  HoldingPlayer player;
};

TEST_F(WebStepsTest, FillsInAndSubmitsAFormAndKeepsTheWindow) {
  form("f1,文字入力,name,x");  // no browser yet: nothing
  EXPECT_EQ(browser.guardPid(), 0);

  open(server.url("/"));
  ASSERT_TRUE(player.log.empty()) << player.log.front();
  EXPECT_EQ(player.held, 0);
  ASSERT_EQ(server.requestsFor("/").size(), 1u);
  const int guard = browser.guardPid();
  const std::string session = browser.sessionId();

  form("f1,文字入力,name,山田太郎");
  form("f1,文字入力,memo,a!COMMA!b");
  form("f1,ｻﾌﾞﾐｯﾄ,,");
  EXPECT_TRUE(player.log.empty()) << player.log.front();
  EXPECT_EQ(player.held, 0);
  // The step returns once the next page is there: the server has the values.
  const std::vector<Request> posted = server.requestsFor("/submit");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(
      formFields(posted[0].body),
      (std::map<std::string, std::string>{{"name", "山田太郎"}, {"memo", "a,b"}, {"fixed", "1"}}));

  // A missing form or item leaves the step with a log line, the list free.
  open(server.url("/"));
  form("nope,文字入力,name,x");
  form("f1,文字入力,nope,x");
  form("nope,ｻﾌﾞﾐｯﾄ,,");
  ASSERT_EQ(player.log.size(), 3u);
  EXPECT_NE(player.log[0].find("no form nope"), std::string::npos) << player.log[0];
  EXPECT_NE(player.log[1].find("no item nope"), std::string::npos) << player.log[1];
  EXPECT_EQ(player.held, 0);
  player.log.clear();

  // The next page in the same window (commas belong to the URL).
  open(server.url("/second?a=1,2"));
  EXPECT_TRUE(player.log.empty());
  EXPECT_EQ(server.requestsFor("/second").size(), 1u);
  EXPECT_EQ(server.requestsFor("/second")[0].path, "/second?a=1,2");
  EXPECT_EQ(browser.guardPid(), guard);
  EXPECT_EQ(browser.sessionId(), session);

  // The user closes the window: the next page opens in a new one.
  platform::X11Windows windows(connection);
  std::optional<platform::WindowId> shown;
  ASSERT_TRUE(eventually([&] {
    for (const auto& w : windows.topLevelWindows()) {
      if (w.visible && w.title.rfind("quillon-page", 0) == 0) shown = w.id;
    }
    return shown.has_value();
  }));
  ASSERT_TRUE(windows.close(*shown));
  ASSERT_TRUE(eventually([&] { return !browser.live(); }, 10000ms));
  open(server.url("/third"));
  EXPECT_TRUE(player.log.empty()) << player.log.front();
  EXPECT_EQ(server.requestsFor("/third").size(), 1u);
  EXPECT_NE(browser.sessionId(), session);

  // Nothing of the browser is left once it is let go.
  const int lastGuard = browser.guardPid();
  const std::set<int> started = processesUnder(lastGuard);
  EXPECT_GE(started.size(), 2u);  // the driver and the browser at least
  browser.quit();
  EXPECT_FALSE(running(lastGuard));
  for (const int pid : started) {
    EXPECT_TRUE(eventually([&] { return !running(pid); }, 2000ms)) << pid << " left running";
  }
}

// Pages that never come fail the step in a bounded time with a run-log line,
// the list released and the browser still usable; the driver listens on the
// loopback alone.
TEST_F(WebStepsTest, UnreachableAndEndlessPagesFailAfterTheHoldIsReleased) {
  platform::WebDriverBrowser quick{{QUILLON_BINARY_DIR "/WebGuard",
                                    "chromedriver",
                                    "",
                                    std::chrono::milliseconds(3000),
                                    {"--window-size=800,600"},
                                    nullptr}};
  ops::WebSteps quickSteps{{&quick, clock, &substituter}};
  const auto openQuickly = [&](const std::string& url) {
    const auto start = std::chrono::steady_clock::now();
    quickSteps.openUrl(url, player);
    return std::chrono::steady_clock::now() - start;
  };

  openQuickly(server.url("/first"));
  ASSERT_TRUE(player.log.empty()) << player.log.front();
  const int port = std::stoi(quick.driverUrl().substr(quick.driverUrl().rfind(':') + 1));
  const std::vector<std::string> listening = test_support::listeningAddresses(port);
  EXPECT_FALSE(listening.empty());
  for (const std::string& address : listening) {
    EXPECT_TRUE(address == "0100007F" || address == "00000000000000000000000001000000")
        << "the driver listens on " << address << ", not the loopback only";
  }

  for (const std::string& url : {std::string("http://nonexistent.invalid/"), server.url("/hang")}) {
    player.log.clear();
    EXPECT_LT(openQuickly(url), 20s) << url;
    ASSERT_EQ(player.log.size(), 1u) << url;
    EXPECT_EQ(player.log[0].rfind("URL2  : ", 0), 0u) << player.log[0];
    EXPECT_EQ(player.held, 0) << url;
  }
  EXPECT_EQ(server.requestsFor("/hang").size(), 1u);

  player.log.clear();
  openQuickly(server.url("/after"));
  EXPECT_TRUE(player.log.empty()) << player.log.front();
  EXPECT_EQ(server.requestsFor("/after").size(), 1u);
  quick.quit();
}

// "ＵＲＬ" starts Webstir: a window of class "TfrmWebstir" titled "page
// title,URL"; the next page without "new" shows in that window, with "new" in
// one of its own.
TEST_F(WebStepsTest, UrlShowsThePageInWebstirsWindow) {
  platform::PosixProcesses processes;
  platform::PosixFiles files;
  ops::WebSteps webstir{{nullptr, clock, &substituter,
                         ops::WebstirCompanion{processes, files, QUILLON_BINARY_DIR "/Webstir"}}};
  platform::X11Windows windows(connection);
  std::vector<platform::WindowInfo> shown;
  const auto showing = [&](std::vector<std::string> titles) {
    return eventually(
        [&] {
          shown.clear();
          std::vector<std::string> found;
          for (const auto& w : windows.topLevelWindows()) {
            if (w.visible && w.className == "TfrmWebstir") {
              shown.push_back(w);
              found.push_back(w.title);
            }
          }
          std::sort(found.begin(), found.end());
          std::sort(titles.begin(), titles.end());
          return found == titles;
        },
        30000ms);
  };
  const auto titlesNow = [&] {
    std::string all;
    for (const auto& w : shown) all += "[" + w.title + "] ";
    return all;
  };
  webstir.showInWebstir(server.url("/one"));
  ASSERT_TRUE(showing({"quillon-page," + server.url("/one")})) << titlesNow();
  webstir.showInWebstir(server.url("/two"));
  EXPECT_TRUE(showing({"quillon-page," + server.url("/two")})) << titlesNow();
  webstir.showInWebstir(server.url("/three") + ",new");
  EXPECT_TRUE(
      showing({"quillon-page," + server.url("/two"), "quillon-page," + server.url("/three")}))
      << titlesNow();
  for (const auto& w : shown) windows.close(w.id);
  EXPECT_TRUE(showing({})) << titlesNow();
}

// A program that dies with the browser open leaves nothing of it behind.
TEST_F(WebStepsTest, NothingIsLeftWhenTheOwnerIsKilled) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t owner = ::fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    ::close(fds[0]);
    platform::WebDriverBrowser own{{QUILLON_BINARY_DIR "/WebGuard",
                                    "chromedriver",
                                    "",
                                    std::chrono::milliseconds(30000),
                                    {},
                                    nullptr}};
    const int guard = own.open("data:text/html,<title>quillon-owned</title>") ? own.guardPid() : 0;
    ::write(fds[1], &guard, sizeof guard);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  int guard = 0;
  ASSERT_EQ(::read(fds[0], &guard, sizeof guard), static_cast<ssize_t>(sizeof guard));
  ::close(fds[0]);
  ASSERT_GT(guard, 0);
  const std::set<int> started = processesUnder(guard);
  EXPECT_GE(started.size(), 2u);
  ::kill(owner, SIGKILL);
  ::waitpid(owner, nullptr, 0);
  EXPECT_TRUE(eventually([&] { return !running(guard); }, 10000ms));
  for (const int pid : started) {
    EXPECT_TRUE(eventually([&] { return !running(pid); }, 2000ms)) << pid << " left running";
  }
}

}  // namespace
}  // namespace quillon::desktop_test
