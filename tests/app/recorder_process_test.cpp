// The recorders in the real Stavo program: the record menu opens the control
// window and hides the main window; a recording made with xdotool lands in
// the open macro, which is saved and read back from disk, and played back by
// Stavo against fresh copies of the windows it was made on.
#include <signal.h>

#include <cstdio>
#include <fstream>

#include "support/stavo_process.h"

namespace quillon::desktop_test {
namespace {

// The button events a window of the test received, oldest first, as
// "press 1 at 120,160" with screen coordinates.
std::vector<std::string> buttonLog(TestWindow& window) {
  XSync(window.display(), False);
  std::vector<std::string> log;
  while (XPending(window.display()) > 0) {
    XEvent event;
    XNextEvent(window.display(), &event);
    if (event.type != ButtonPress && event.type != ButtonRelease) continue;
    const XButtonEvent& b = event.xbutton;
    log.push_back(std::string(event.type == ButtonPress ? "press " : "release ") +
                  std::to_string(b.button) + " at " + std::to_string(b.x_root) + "," +
                  std::to_string(b.y_root));
  }
  return log;
}

// A zenity entry; what it prints when it ends goes to a file.
class Entry {
 public:
  Entry(platform::X11Windows& windows, const std::string& title)
      : file_("/tmp/quillon-" + title + ".txt"),
        zenity_({"sh", "-c",
                 "exec zenity --entry --title='" + title + "' --text=Type > '" + file_ + "'"}) {
    window = shownWindow(windows, title, kProgramStart);
  }
  ~Entry() { std::remove(file_.c_str()); }
  // What it printed once it closed; nullopt when it did not close in time.
  std::optional<std::string> text(std::chrono::milliseconds timeout = 20000ms) {
    if (!zenity_.exits(timeout)) return std::nullopt;
    std::string printed = readFile(file_);
    while (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
  }
  std::optional<platform::WindowInfo> window;

 private:
  std::string file_;
  Child zenity_;
};

// The seconds counter of the recorder: 0 for the first 1.2 s after an
// event, then one more each second.
int counter(std::int64_t ms) {
  return ms < 1200 ? 0 : static_cast<int>(1 + (ms - 1200) / 1000);
}

std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class RecorderProcessTest : public StavoDesktopTest {
 protected:
  RecorderProcessTest() : StavoDesktopTest("quillon-recorder") {}

  // Stavo started with `arguments`, and in its main window ﾏｸﾛ, 記録,
  // 自動/ﾏｳｽ・ｷｰﾎﾞｰﾄﾞ... chosen.
  void startAndChooseRecord(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{QUILLON_BINARY_DIR "/Stavo"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    stavo = std::make_unique<Child>(argv, stavoEnvironment(dir));
    const auto main = shown("TfrmStav");
    ASSERT_TRUE(main);
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
    ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+m", "Return", "Return"}));
  }
};

TEST_F(RecorderProcessTest, RecordMenuRecordsIntoTheOpenMacro) {
  const std::string macro = dir + "/rec.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(model::MacroDocument{});
  ASSERT_NO_FATAL_FAILURE(startAndChooseRecord({macro}));
  const auto options = shown("TfrmRecStop");
  ASSERT_TRUE(options);
  EXPECT_FALSE(shown("TfrmStav", false));   // hidden while recording
  ASSERT_TRUE(xdotool({"key", "Return"}));  // 記録開始, the default button
  std::optional<platform::WindowInfo> small;
  ASSERT_TRUE(eventually([&] {
    small = shown("TfrmRecStop");
    return small && small->width == 67 && small->height == 39;
  }));

  ASSERT_TRUE(xdotool({"mousemove", "200", "200", "click", "1"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "abc"}));
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(small->left + 17),
                       std::to_string(small->top + 19), "click", "1"}));
  const auto back = shown("TfrmStav");
  ASSERT_TRUE(back);
  EXPECT_FALSE(shown("TfrmRecStop", false));

  // ﾌｧｲﾙ, 上書き保存.
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(back->id)}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+f", "s"}));
  std::vector<std::string> lines;
  EXPECT_TRUE(eventually([&] {
    const model::LoadResult loaded = model::readMacro(readFile(macro), {});
    lines = loaded.document.begin;
    return lines.size() == 2;
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{cp932::sj("0000,0200,0200,左ｸﾘｯｸ,"),
                                             cp932::sj("0000,0000,0000,ｷｰOnly,abc")}));
}

// Stavo records through its record menu, with the seconds counter, while
// xdotool clicks, double clicks, right clicks, drags and turns the wheel over
// a window of the test and types into a zenity entry. Played back against
// fresh copies of both, the window receives the same button events at the
// same points and the entry the same text.
TEST_F(RecorderProcessTest, RecordingPlaysBackOnTheSamePoints) {
  const std::string macro = dir + "/rec.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(model::MacroDocument{});
  const TestWindow::Options targetOptions{"record target", "QuillonTest", {40, 60, 400, 300}};
  auto target = std::make_unique<TestWindow>(targetOptions);
  const std::string entryTitle = uniqueName("record-entry");
  auto entry = std::make_unique<Entry>(*windows, entryTitle);
  ASSERT_TRUE(entry->window);
  const platform::WindowInfo e = *entry->window;
  ASSERT_TRUE(eventually([&] { return target->viewable(); }));
  const platform::Point o = target->onScreen(0, 0);

  ASSERT_NO_FATAL_FAILURE(startAndChooseRecord({macro}));
  ASSERT_TRUE(shown("TfrmRecStop"));

  // Each action with the time it took: the bounds of every line's delay.
  struct Span {
    std::int64_t start, end;
  };
  std::vector<Span> spans;
  auto act = [&spans](std::vector<std::string> arguments) {
    const std::int64_t start = steadyMs();
    const bool ok = xdotool(std::move(arguments));
    spans.push_back({start, steadyMs()});
    return ok;
  };
  auto n = [](int v) { return std::to_string(v); };
  ASSERT_TRUE(act({"key", "Return"}));  // 記録開始: the counter starts
  std::optional<platform::WindowInfo> small;
  ASSERT_TRUE(eventually([&] {
    small = shown("TfrmRecStop");
    return small && small->width == 67 && small->height == 39;
  }));
  target->forgetEvents();

  const platform::Point p1{o.x + 40, o.y + 40}, p2{o.x + 140, o.y + 40}, p3{o.x + 240, o.y + 40},
      p4{o.x + 40, o.y + 150}, p5{o.x + 200, o.y + 220}, p6{o.x + 300, o.y + 150};
  const platform::Point field{e.left + e.width / 2, e.top + e.height / 2};
  auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  ASSERT_TRUE(act({"mousemove", n(p1.x), n(p1.y), "click", "1"}));  // 1
  pause(600);                                                       // beyond the double-click time
  ASSERT_TRUE(act({"mousemove", n(p2.x), n(p2.y), "click", "--repeat", "2", "--delay", "80", "1"}));
  pause(2600);  // the one long pause: the counter reaches 2
  ASSERT_TRUE(act({"mousemove", n(p3.x), n(p3.y), "click", "3"}));  // 3
  pause(600);
  ASSERT_TRUE(act({"mousemove", n(p4.x), n(p4.y), "mousedown", "1", "mousemove", n(p5.x), n(p5.y),
                   "sleep", "0.1", "mouseup", "1"}));                             // 4
  ASSERT_TRUE(act({"mousemove", n(p6.x), n(p6.y), "click", "5", "click", "4"}));  // 5
  pause(300);
  ASSERT_TRUE(act({"mousemove", n(field.x), n(field.y), "click", "1"}));  // 6
  pause(400);
  ASSERT_TRUE(act({"type", "--delay", "30", "abc"}));  // 7
  ASSERT_TRUE(act({"key", "ctrl+a"}));
  ASSERT_TRUE(act({"type", "--delay", "30", "Hello World"}));
  ASSERT_TRUE(act({"key", "Return"}));
  const std::optional<std::string> typed = entry->text();
  ASSERT_TRUE(typed);
  EXPECT_EQ(*typed, "Hello World");
  ASSERT_TRUE(xdotool({"mousemove", n(small->left + 17), n(small->top + 19), "click", "1"}));
  const auto back = shown("TfrmStav");
  ASSERT_TRUE(back);
  const std::vector<std::string> recordedEvents = buttonLog(*target);
  auto at = [](const char* what, platform::Point p) {
    return std::string(what) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
  };
  ASSERT_EQ(recordedEvents,
            (std::vector<std::string>{at("press 1", p1), at("release 1", p1), at("press 1", p2),
                                      at("release 1", p2), at("press 1", p2), at("release 1", p2),
                                      at("press 3", p3), at("release 3", p3), at("press 1", p4),
                                      at("release 1", p5), at("press 5", p6), at("release 5", p6),
                                      at("press 4", p6), at("release 4", p6)}));

  // ﾌｧｲﾙ, 上書き保存.
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(back->id)}));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+f", "s"}));
  std::vector<std::string> lines;
  EXPECT_TRUE(eventually([&] {
    lines = model::readMacro(readFile(macro), {}).document.begin;
    return lines.size() == 9;
  }));
  stavo.reset();

  struct Expected {
    const char* kind;
    platform::Point at;
    const char* last;
    // The actions of the line's event and of the event before it.
    int action, previous;
  };
  const std::vector<Expected> expected{
      {"左ｸﾘｯｸ", p1, "", 1, 0},
      {"Ｗｸﾘｯｸ", p2, "", 2, 1},
      {"右ｸﾘｯｸ", p3, "", 3, 2},
      {"ﾄﾞﾗｯｸﾞ", p4, "", 4, 3},
      {"ﾄﾞﾛｯﾌﾟ", p5, "", 4, 4},
      {"MWheel", p6, "-120", 5, 4},
      {"MWheel", p6, "120", 5, 5},
      {"左ｸﾘｯｸ", field, "", 6, 5},
      {"ｷｰOnly", {0, 0}, "abc^a+hello{SPACE}+world{ENTER}", 7, 6},
  };
  ASSERT_EQ(lines.size(), expected.size());
  // The events are stamped as Stavo receives them, a little after xdotool
  // sent them.
  constexpr std::int64_t kLatency = 150;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& x = expected[i];
    char head[32];
    std::snprintf(head, sizeof head, "%.4d,%.4d,", x.at.x, x.at.y);
    EXPECT_EQ(lines[i].substr(5), head + cp932::sj(x.kind) + "," + x.last) << i;
    const Span& now = spans[static_cast<std::size_t>(x.action)];
    const Span& before = spans[static_cast<std::size_t>(x.previous)];
    const int delay = std::stoi(lines[i].substr(0, 4));
    EXPECT_GE(delay, counter(now.start - before.end - kLatency)) << i;
    EXPECT_LE(delay, counter(now.end - before.start + kLatency)) << i;
  }
  EXPECT_EQ(std::stoi(lines[2].substr(0, 4)), 2) << "the right click after the long pause";

  // Fresh copies of the windows, where the first ones were.
  target.reset();
  target = std::make_unique<TestWindow>(targetOptions);
  ASSERT_TRUE(eventually([&] { return target->viewable(); }));
  ASSERT_EQ(target->onScreen(0, 0).x, o.x);
  ASSERT_EQ(target->onScreen(0, 0).y, o.y);
  entry.reset();
  entry = std::make_unique<Entry>(*windows, entryTitle);
  ASSERT_TRUE(entry->window);
  ASSERT_EQ(entry->window->left, e.left);
  ASSERT_EQ(entry->window->top, e.top);
  target->forgetEvents();

  stavo = std::make_unique<Child>(
      std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo", "-t", macro}, stavoEnvironment(dir));
  const std::optional<std::string> replayed = entry->text(60000ms);
  ASSERT_TRUE(replayed) << "the entry did not close";
  EXPECT_EQ(*replayed, "Hello World");
  EXPECT_TRUE(stavo->exits(20000ms));
  EXPECT_EQ(buttonLog(*target), recordedEvents);
}

// Recording watches the input without grabbing it: a Stavo killed while it
// records leaves the pointer and keyboard free for everybody else.
TEST_F(RecorderProcessTest, KilledWhileRecordingLeavesNoGrab) {
  ASSERT_NO_FATAL_FAILURE(startAndChooseRecord({}));
  ASSERT_TRUE(shown("TfrmRecStop"));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  ASSERT_TRUE(eventually([&] {
    const auto small = shown("TfrmRecStop");
    return small && small->width == 67;
  }));
  ASSERT_TRUE(xdotool({"mousemove", "300", "300", "click", "1"}));

  kill(stavo->pid(), SIGKILL);
  ASSERT_TRUE(stavo->exits());
  auto other = X11Connection::open();
  ASSERT_TRUE(other);
  Display* d = other->display();
  EXPECT_EQ(XGrabPointer(d, other->root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0,
                         0, CurrentTime),
            GrabSuccess);
  EXPECT_EQ(XGrabKeyboard(d, other->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  XUngrabPointer(d, CurrentTime);
  XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
}

}  // namespace
}  // namespace quillon::desktop_test
