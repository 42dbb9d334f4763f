// "URL2  " and "FORM  " on a simulated browser: the window kept and started
// again once closed, the form step's fields, pauses and errors, and the hold
// of the running list released on every way out. "ＵＲＬ": Webstir's command
// line.
#include "ops/web_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/step_rig.h"
#include "platform/sim/sim_browser.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_processes.h"

namespace quillon::ops::testing {
namespace {

using cp932::sj;
using namespace std::chrono_literals;

struct WebRig : StepRig {
  WebRig() {
    browser.pages["http://a/form"] = {{"f1", {{"name", ""}, {"memo", ""}}}};
    registerWebSteps(registry, steps);
  }
  // Runs "FORM  " with its parameter written in UTF-8.
  void form(const std::string& parameter) { runPassed("FORM  ", sj(parameter)); }

  platform::sim::SimBrowser browser;
  platform::sim::SimFiles files;
  platform::sim::SimProcesses processes{desk.windows, desk.clock};
  WebSteps steps{{&browser, desk.clock, &substituter,
                  WebstirCompanion{processes, files, "/opt/quillon/Webstir"}}};
};

TEST(WebSteps, OpenUrlKeepsTheWindowAndStartsAnotherOnceItIsClosed) {
  WebRig rig;
  rig.run("URL2  ", "http://a/form");
  rig.run("URL2  ", "http://a/b?x=1,2");  // commas belong to the URL
  rig.browser.closeWindow();
  rig.run("URL2  ", "http://a/form");
  EXPECT_EQ(rig.browser.calls,
            (std::vector<std::string>{"start http://a/form", "navigate http://a/b?x=1,2",
                                      "start http://a/form"}));
  EXPECT_EQ(rig.browser.windowsStarted, 2);
  EXPECT_EQ(rig.player.holds, 3);
  EXPECT_EQ(rig.player.releases, 3);
  EXPECT_TRUE(rig.player.log.empty());
}

TEST(WebSteps, OpenUrlThatFailsIsLoggedAfterTheHoldIsReleased) {
  WebRig rig;
  rig.browser.failure = "page load timed out";
  rig.run("URL2  ", "http://a/slow");
  EXPECT_EQ(rig.player.calls, (std::vector<std::string>{"hold", "release"}));
  ASSERT_EQ(rig.player.log.size(), 1u);
  EXPECT_EQ(cp932::toUtf8(rig.player.log[0]), "URL2  : page load timed out");
}

TEST(WebSteps, FormBeforeAnyBrowserDoesNothing) {
  WebRig rig;
  rig.form("f1,文字入力,name,x");
  EXPECT_TRUE(rig.browser.calls.empty());
  EXPECT_EQ(rig.player.holds, 0);
  EXPECT_EQ(rig.desk.clock.slept(), 0ms);
}

TEST(WebSteps, FormSetsValuesAndSubmitsWaitingForTheNextPage) {
  WebRig rig;
  rig.run("URL2  ", "http://a/form");
  rig.browser.calls.clear();
  rig.form("f1,文字入力,name,山田");
  EXPECT_EQ(rig.desk.clock.slept(), 500ms);
  rig.form("f1,文字入力,memo,a!COMMA!b");
  rig.form("f1,ｻﾌﾞﾐｯﾄ,,");
  EXPECT_EQ(rig.desk.clock.slept(), 1600ms);  // 500 each, 100 after the submit
  EXPECT_EQ(rig.browser.calls,
            (std::vector<std::string>{"set f1.name=山田", "set f1.memo=a,b", "submit f1", "wait"}));
  ASSERT_EQ(rig.browser.submitted.size(), 1u);
  EXPECT_EQ(rig.browser.submitted[0],
            (platform::sim::SimBrowser::Form{{"name", "山田"}, {"memo", "a,b"}}));
  EXPECT_EQ(rig.player.holds, rig.player.releases);
  EXPECT_TRUE(rig.player.log.empty());
}

TEST(WebSteps, FormNeedsExactlyFourFields) {
  for (const char* parameter : {"f1,文字入力,name", "f1,文字入力,name,x,y", "f1"}) {
    WebRig rig;
    rig.run("URL2  ", "http://a/form");
    rig.browser.calls.clear();
    rig.form(parameter);
    EXPECT_TRUE(rig.browser.calls.empty()) << parameter;
    EXPECT_EQ(rig.desk.clock.slept(), 0ms) << parameter;
    EXPECT_EQ(rig.player.holds, rig.player.releases) << parameter;
  }
}

TEST(WebSteps, MissingFormOrItemLeavesTheStepWithALogLine) {
  struct Case {
    const char* parameter;
    const char* logged;
  };
  for (const Case& c : {Case{"f2,文字入力,name,x", "FORM  : no form f2"},
                        Case{"f1,文字入力,nope,x", "FORM  : no item nope"},
                        Case{"f2,ｻﾌﾞﾐｯﾄ,,", "FORM  : no form f2"}}) {
    WebRig rig;
    rig.run("URL2  ", "http://a/form");
    rig.form(c.parameter);
    ASSERT_EQ(rig.player.log.size(), 1u) << c.parameter;
    EXPECT_EQ(cp932::toUtf8(rig.player.log[0]), c.logged);
    EXPECT_EQ(rig.player.calls.back(), "release") << c.parameter;
    EXPECT_EQ(rig.player.holds, rig.player.releases) << c.parameter;
    EXPECT_TRUE(rig.browser.submitted.empty()) << c.parameter;
  }
}

TEST(WebSteps, UrlStartsWebstirWithTheUrlAndTheOption) {
  struct Case {
    const char* parameter;
    std::vector<std::string> words;  // none: Webstir is not started
  };
  const std::string webstir = "/opt/quillon/Webstir";
  for (const Case& c : {Case{"http://a/b,new", {webstir, "http://a/b", "new"}},
                        Case{"http://a/b", {webstir, "http://a/b", "0"}},
                        Case{"http://a/!COMMA!b", {webstir, "http://a/,b", "0"}}, Case{"", {}}}) {
    WebRig rig;
    rig.files.content[webstir] = "";
    rig.processes.programs.insert(webstir);
    rig.runPassed("ＵＲＬ", sj(c.parameter));
    if (c.words.empty()) {
      EXPECT_TRUE(rig.processes.calls.empty()) << c.parameter;
      continue;
    }
    ASSERT_EQ(rig.processes.calls.size(), 1u) << c.parameter;
    EXPECT_EQ(rig.processes.calls[0].words, c.words);
    EXPECT_EQ(rig.player.holds, 0);  // the step does not wait
  }
  WebRig without;  // no Webstir in the program folder
  without.run("ＵＲＬ", "http://a/b");
  EXPECT_TRUE(without.processes.calls.empty());
}

}  // namespace
}  // namespace quillon::ops::testing
