#include "targeting/window_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/sim/sim_windows.h"
#include "platform/sim/virtual_clock.h"
#include "support/comma_expander.h"

namespace quillon::targeting {
namespace {

using cp932::sj;
using Request = platform::sim::SimWindows::Request;

}  // namespace
}  // namespace quillon::targeting

namespace quillon::platform::sim {
void PrintTo(const SimWindows::Request& r, std::ostream* os) {
  *os << r.action << " " << r.id;
}
}  // namespace quillon::platform::sim

namespace quillon::targeting {
namespace {

TEST(WindowTargetNotation, CloseParameters) {
  struct Case {
    std::string parameter;
    WindowMode mode;
    std::string pattern;
    bool force;
  };
  const std::vector<Case> cases = {
      {"Notepad", WindowMode::VisibleByTitle, "Notepad", false},
      {"Notepad,f", WindowMode::VisibleByTitle, "Notepad", true},
      {"Notepad,F", WindowMode::VisibleByTitle, "Notepad", true},
      {"2,Notepad,f", WindowMode::VisibleByClass, "Notepad", true},
      {"5,a;b", WindowMode::AllByTitleAndClass, "a;b", false},
      {"0,Notepad", WindowMode::VisibleByTitle, "0,Notepad", false},  // "0," is title text
      {"0,Notepad,f", WindowMode::VisibleByTitle, "0,Notepad", true},
      {"6,Notepad", WindowMode::VisibleByTitle, "6,Notepad", false},
      {"a,b,c", WindowMode::VisibleByTitle, "a,b,c", false},
      {"1", WindowMode::VisibleByTitle, "1", false},
      {"3,x,g", WindowMode::AllByClass, "x", false},
      {"A!COMMA!B,f", WindowMode::VisibleByTitle, "A,B", true},
  };
  model::testing::CommaExpander expander;
  for (const Case& c : cases) {
    const CloseTarget target = parseCloseTarget(c.parameter, &expander);
    EXPECT_EQ(target.mode, c.mode) << c.parameter;
    EXPECT_EQ(target.pattern, c.pattern) << c.parameter;
    EXPECT_EQ(target.force, c.force) << c.parameter;
  }
}

TEST(WindowTargetNotation, ActivateParameters) {
  struct Case {
    std::string parameter;
    WindowMode mode;
    std::string pattern;
    std::optional<std::vector<int>> position;
  };
  const std::vector<Case> cases = {
      {"Notepad", WindowMode::VisibleByTitle, "Notepad", std::nullopt},
      {"1,Notepad", WindowMode::AllByTitle, "Notepad", std::nullopt},
      {"1,Notepad,10,20,300,400", WindowMode::AllByTitle, "Notepad",
       std::vector<int>{10, 20, 300, 400}},
      {"Notepad,10,20,300,400", WindowMode::VisibleByTitle, "Notepad",
       std::vector<int>{10, 20, 300, 400}},
      {"Notepad,x,-5,y,7", WindowMode::VisibleByTitle, "Notepad", std::vector<int>{0, -5, 0, 7}},
      {"0,Notepad,1,2,3,4", WindowMode::VisibleByTitle, "0,Notepad", std::vector<int>{1, 2, 3, 4}},
      {"a,b,c", WindowMode::VisibleByTitle, "a,b,c", std::nullopt},
      {"4,a;b,1,2,3", WindowMode::VisibleByTitleAndClass, "a;b", std::nullopt},
      {"A!COMMA!B,1,2,3,4", WindowMode::VisibleByTitle, "A,B", std::vector<int>{1, 2, 3, 4}},
  };
  model::testing::CommaExpander expander;
  for (const Case& c : cases) {
    const ActivateTarget target = parseActivateTarget(c.parameter, &expander);
    EXPECT_EQ(target.mode, c.mode) << c.parameter;
    EXPECT_EQ(target.pattern, c.pattern) << c.parameter;
    ASSERT_EQ(target.position.has_value(), c.position.has_value()) << c.parameter;
    if (c.position) {
      const WindowPlacement& p = *target.position;
      EXPECT_EQ((std::vector<int>{p.left, p.top, p.width, p.height}), *c.position) << c.parameter;
    }
  }
}

class WindowFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Front to back.
    notepad = desktop.add(sj("無題 - メモ帳"), "Notepad");
    xnotepad = desktop.add("Draft", "XNotepad2");
    hiddenNotes = desktop.add(sj("メモ帳 (hidden)"), "Notepad", false);
    blank = desktop.add("   ", "Blank");
    hung = desktop.add("Hung Editor", "Editor");
    self = desktop.add("Quillon", "TApplication");
    main = desktop.add(sj("Quillon - 作業"), "TfrmStav");
    finder.setOwnWindows({self, main});
  }

  platform::sim::SimWindows desktop;
  platform::sim::VirtualClock clock;
  model::testing::CommaExpander expander;
  WindowFinder finder{desktop, clock, &expander};
  platform::WindowId notepad = 0, xnotepad = 0, hiddenNotes = 0, blank = 0, hung = 0, self = 0,
                     main = 0;
};

TEST_F(WindowFinderTest, CloseActsOnEveryMatchThatMayBeClosed) {
  desktop.hung.insert(hung);
  struct Case {
    std::string parameter;
    std::vector<Request> requests;
  };
  const std::vector<Case> cases = {
      {sj("メモ帳"), {{"close", notepad}}},
      {sj("1,メモ帳"), {{"close", notepad}, {"close", hiddenNotes}}},
      {sj("\"無題 - メモ帳\""), {{"close", notepad}}},
      {sj("\"メモ帳\""), {}},
      {"2,Notepad", {{"close", notepad}, {"close", xnotepad}}},
      {"2,\"Notepad\"", {{"close", notepad}}},
      {"TfrmStav", {}},  // title mode
      {"Hung", {}},      // does not answer
      {"Hung,f", {{"forceClose", hung}}},
      {"   ", {}},  // blank titles are skipped
      {"2,Blank", {{"close", blank}}},
      {"Quillon", {{"close", main}}},  // the application window is spared
      {"3,TApplication", {}},
      {sj("4,無題 - メモ帳;Notepad,f"), {{"close", notepad}}},  // no force by title and class
      {sj("4,メモ帳 (hidden);Notepad"), {}},
      {sj("5,メモ帳 (hidden);Notepad"), {{"close", hiddenNotes}}},
      {sj("4,無題 - メモ帳"), {}},  // no ";"
      {"5,Quillon;TApplication", {}},
      {"0,Draft", {}},  // "0," is part of the title
  };
  for (const Case& c : cases) {
    platform::sim::SimWindows fresh = desktop;
    WindowFinder f(fresh, clock, &expander);
    f.setOwnWindows({self, main});
    const int closed = f.closeWindows(c.parameter);
    EXPECT_EQ(fresh.requests, c.requests) << cp932::toUtf8(c.parameter);
    EXPECT_EQ(closed, static_cast<int>(c.requests.size())) << cp932::toUtf8(c.parameter);
  }
}

TEST_F(WindowFinderTest, ActivatesEveryMatchInTurnAfterTheMainWindow) {
  EXPECT_EQ(finder.activateWindows("2,Notepad"), 2);
  EXPECT_EQ(desktop.requests, (std::vector<Request>{{"foreground", main},
                                                    {"foreground", notepad},
                                                    {"foreground", main},
                                                    {"foreground", xnotepad}}));
  EXPECT_EQ(desktop.active, xnotepad);  // the later one in the system's order stays in front
}

TEST_F(WindowFinderTest, ShowsHiddenMatchesOnlyInTheAllWindowsModes) {
  EXPECT_EQ(finder.activateWindows("(hidden)"), 0);
  EXPECT_TRUE(desktop.requests.empty());

  EXPECT_EQ(finder.activateWindows("1,(hidden)"), 1);
  EXPECT_EQ(desktop.requests,
            (std::vector<Request>{
                {"show", hiddenNotes}, {"foreground", main}, {"foreground", hiddenNotes}}));
  EXPECT_TRUE(desktop.find(hiddenNotes)->visible);
  EXPECT_EQ(desktop.active, hiddenNotes);

  // A window that stays hidden is not brought forward.
  const auto stubborn = desktop.add("Stubborn", "Tool", false);
  desktop.staysHidden.insert(stubborn);
  desktop.requests.clear();
  EXPECT_EQ(finder.activateWindows("3,Tool"), 0);
  EXPECT_EQ(desktop.requested("foreground"), std::vector<platform::WindowId>{});
  EXPECT_EQ(desktop.requested("show"), std::vector<platform::WindowId>{stubborn});
}

TEST_F(WindowFinderTest, ActivatesByTitleAndClassAndRestoresMinimised) {
  desktop.find(notepad)->minimized = true;
  EXPECT_EQ(finder.activateWindows(sj("4,\"無題 - メモ帳\";\"Notepad\"")), 1);
  EXPECT_EQ(desktop.requests, (std::vector<Request>{{"activate", notepad}, {"restore", notepad}}));
  EXPECT_FALSE(desktop.find(notepad)->minimized);

  desktop.requests.clear();
  EXPECT_EQ(finder.activateWindows(sj("4,メモ帳 (hidden);Notepad")), 0);
  EXPECT_EQ(finder.activateWindows(sj("5,メモ帳 (hidden);Notepad")), 1);
  EXPECT_EQ(desktop.requests, (std::vector<Request>{{"activate", hiddenNotes}}));
}

TEST_F(WindowFinderTest, NeverActivatesTheApplicationWindow) {
  EXPECT_EQ(finder.activateWindows("Quillon"), 1);
  EXPECT_EQ(desktop.requested("foreground"), (std::vector<platform::WindowId>{main, main}));
}

TEST_F(WindowFinderTest, PlacesTheWindowActivatedLastAfterAPause) {
  struct Case {
    std::string parameter;
    std::vector<std::string> placing;  // requests after the activation
    std::vector<int> frame;
  };
  const std::vector<Case> cases = {
      {"2,Notepad,10,20,800,600", {"normal", "moveResize"}, {10, 20, 800, 600}},
      {"Draft,0,0,9999,9999", {"maximize"}, {0, 0, 0, 0}},
      {"Draft,5,5,0,0", {"minimize"}, {0, 0, 0, 0}},
      {"Draft,5,5,0,300", {"normal", "moveResize"}, {5, 5, 0, 300}},
  };
  for (const Case& c : cases) {
    platform::sim::SimWindows fresh = desktop;
    platform::sim::VirtualClock ownClock;
    WindowFinder f(fresh, ownClock, &expander);
    f.activateWindows(c.parameter);
    std::vector<std::string> placing;
    for (const Request& r : fresh.requests) {
      if (r.action == "foreground" || r.action == "activate") continue;
      EXPECT_EQ(r.id, xnotepad) << c.parameter;
      placing.push_back(r.action);
    }
    EXPECT_EQ(placing, c.placing) << c.parameter;
    const platform::WindowInfo& w = *fresh.find(xnotepad);
    EXPECT_EQ((std::vector<int>{w.left, w.top, w.width, w.height}), c.frame) << c.parameter;
    EXPECT_EQ(ownClock.slept(), platform::Milliseconds(100)) << c.parameter;
  }
}

TEST_F(WindowFinderTest, NoMatchActsOnNothing) {
  EXPECT_EQ(finder.closeWindows(""), 0);
  EXPECT_EQ(finder.activateWindows("Nowhere,1,2,3,4"), 0);
  EXPECT_EQ(finder.activateWindows("4,Nowhere;Nothing"), 0);
  EXPECT_TRUE(desktop.requests.empty());
  EXPECT_EQ(clock.slept(), platform::Milliseconds(0));
}

}  // namespace
}  // namespace quillon::targeting
