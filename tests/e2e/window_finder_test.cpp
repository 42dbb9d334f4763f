// The window finder on real programs: close and activate steps naming a
// window by title, by class and by both, and the "is shown" test.
#include <gtest/gtest.h>
// The core's headers before Xlib's (e2e_support.h): Xlib defines None as a
// macro.
#include <functional>
#include <optional>
#include <string>

#include "platform/cp932.h"
#include "platform/qt/qt_timers.h"
#include "targeting/window_finder.h"
#include "targeting/window_match.h"
// Last: brings in Xlib.
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using cp932::sj;
using platform::WindowId;

// A terminal with a title and a class of its own, running until it is closed.
struct Terminal {
  explicit Terminal(const std::string& stem)
      : unique(uniqueName(stem)),
        title("端末 " + unique),
        className("Qt" + unique),
        program({"xterm", "-u8", "-T", title, "-class", className, "-e", "sleep", "60"},
                {"LC_ALL=C.UTF-8"}) {}

  std::string unique;     // the ASCII part of the title
  std::string title;      // UTF-8
  std::string className;  // ASCII
  Child program;
};

// How a step names the terminal: the parameter (CP932) built from its title
// (CP932) and class.
struct Naming {
  const char* what;
  std::function<std::string(const std::string& title, const std::string& unique,
                            const std::string& className)>
      parameter;
};

const std::vector<Naming>& namings() {
  static const std::vector<Naming> all{
      {"part of the title", [](auto&, auto& unique, auto&) { return unique; }},
      {"exact title", [](auto& title, auto&, auto&) { return "\"" + title + "\""; }},
      {"all windows, title", [](auto&, auto& unique, auto&) { return "1," + unique; }},
      {"part of the class", [](auto&, auto& unique, auto&) { return "2," + unique; }},
      {"all windows, exact class",
       [](auto&, auto&, auto& className) { return "3,\"" + className + "\""; }},
      {"title and class",
       [](auto& title, auto&, auto& className) { return "4," + title + ";" + className; }},
      {"all windows, title and class quoted",
       [](auto& title, auto&, auto& className) {
         return "5,\"" + title + "\";\"" + className + "\"";
       }},
  };
  return all;
}

class WindowFinderTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    windows = std::make_unique<platform::X11Windows>(connection);
    finder = std::make_unique<targeting::WindowFinder>(*windows, timers);
  }

  // The window with the title (UTF-8), once the window manager shows it.
  std::optional<WindowId> shownWindow(const std::string& utf8Title) {
    const auto shown =
        desktop_test::shownWindow(*windows, cp932::fromUtf8(utf8Title), kProgramStart);
    return shown ? std::optional(shown->id) : std::nullopt;
  }

  platform::QtTimers timers;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<targeting::WindowFinder> finder;
};

TEST_F(WindowFinderTest, CloseStepEndsTheProgramItNames) {
  std::vector<Naming> cases = namings();
  cases.push_back(
      {"exact title, forced", [](auto& title, auto&, auto&) { return "\"" + title + "\",f"; }});
  for (const Naming& naming : cases) {
    SCOPED_TRACE(naming.what);
    Terminal target("close");
    Terminal bystander("stay");
    ASSERT_TRUE(shownWindow(target.title));
    ASSERT_TRUE(shownWindow(bystander.title));
    const std::string parameter =
        naming.parameter(sj(target.title), target.unique, target.className);
    EXPECT_EQ(finder->closeWindows(parameter), 1);
    EXPECT_TRUE(target.program.exits());
    EXPECT_FALSE(bystander.program.exits(100ms)) << "closed a window it did not name";
  }
}

TEST_F(WindowFinderTest, ActivateStepBringsTheWindowItNamesToTheFront) {
  Terminal target("front");
  Terminal other("back");
  const auto targetId = shownWindow(target.title);
  const auto otherId = shownWindow(other.title);
  ASSERT_TRUE(targetId && otherId);
  for (const Naming& naming : namings()) {
    SCOPED_TRACE(naming.what);
    ASSERT_TRUE(windows->forceForeground(*otherId, true));
    const std::string parameter =
        naming.parameter(sj(target.title), target.unique, target.className);
    EXPECT_EQ(finder->activateWindows(parameter), 1);
    EXPECT_TRUE(eventually([&] { return windows->activeWindow() == targetId; }));
  }
}

TEST_F(WindowFinderTest, HiddenWindowIsNotShownUntilAnAllWindowsTargetActivatesIt) {
  Terminal visible("visible");
  Terminal hidden("hidden");
  ASSERT_TRUE(shownWindow(visible.title));
  const auto hiddenId = shownWindow(hidden.title);
  ASSERT_TRUE(hiddenId);
  ASSERT_TRUE(windows->setShowState(*hiddenId, platform::ShowCommand::Hide));
  ASSERT_TRUE(eventually([&] {
    const auto w = windows->window(*hiddenId);
    return w && !w->visible;
  }));

  const struct {
    const char* mode;
    bool ofHidden;
    bool byClass;
    bool shown;
  } cases[] = {
      {"0", false, false, true}, {"0", true, false, false}, {"1", true, false, true},
      {"2", false, true, true},  {"2", true, true, false},  {"3", true, true, true},
      {"4", false, false, true}, {"4", true, false, false}, {"5", true, false, true},
  };
  for (const auto& c : cases) {
    const Terminal& t = c.ofHidden ? hidden : visible;
    const std::string mode(c.mode);
    const std::string pattern = mode == "4" || mode == "5" ? sj(t.title) + ";" + t.className
                                : c.byClass                ? t.className
                                                           : sj(t.title);
    EXPECT_EQ(targeting::windowShown(*windows, mode, pattern), c.shown)
        << "mode " << c.mode << (c.ofHidden ? " hidden" : " visible");
  }

  // Mode 1 shows a hidden window before it activates it.
  EXPECT_EQ(finder->activateWindows("1," + hidden.unique), 1);
  EXPECT_TRUE(eventually([&] { return targeting::windowShown(*windows, "0", hidden.unique); }));
  EXPECT_TRUE(eventually([&] { return windows->activeWindow() == hiddenId; }));
}

}  // namespace
}  // namespace quillon::desktop_test
