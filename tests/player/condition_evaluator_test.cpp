#include "player/condition_evaluator.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ops/placeholders.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "player/clipboard_pattern.h"

namespace quillon::player {
namespace {

using cp932::sj;
using Outcome = ConditionOutcome;
using platform::Milliseconds;
using recognition::ImageTestResult;

class RecordingHost : public ConditionHost {
 public:
  bool playing() const override { return isPlaying; }
  bool repeatListRunning() const override { return inRepeatList; }
  int currentPass() const override { return pass; }
  void writeLog(const std::string& message) override { log.push_back(message); }
  void stopResponseClockWithSuccess() override { ++responseSuccesses; }
  void conditionDecided(ConditionOutcome outcome) override { decisions.push_back(outcome); }
  void conditionEndedLikeTimeout() override { ++endedLikeTimeout; }
  CpuMonitor& cpuMonitor() override { return *monitor; }

  bool isPlaying = true;
  bool inRepeatList = true;
  int pass = 0;
  std::unique_ptr<CpuMonitor> monitor;
  std::vector<std::string> log;
  int responseSuccesses = 0;
  std::vector<Outcome> decisions;
  int endedLikeTimeout = 0;
};

class FakeButtons : public targeting::ButtonTest {
 public:
  bool buttonShown(std::string_view spec) override { return shown.contains(std::string(spec)); }
  std::set<std::string> shown;
};

class FakeImages : public recognition::ImageTest {
 public:
  ImageTestResult test(std::string_view) override {
    ++tests;
    return result;
  }
  ImageTestResult result = ImageTestResult::NotRecognised;
  int tests = 0;
};

// The simulated desktop and everything the evaluator is built on.
struct World {
  World() {
    desktop.windows.add("Monthly Report - Viewer", "ViewerFrame");
    desktop.windows.add("Hidden Tool", "ToolFrame", false);
    desktop.windows.add("webstir,http://example.com/", "TfrmWebstir");
    desktop.clipboard.content = "hello world";
    files.store("/data/a.txt", std::string(100, 'x'));
    desktop.screen.setPixel(10, 10, {0xFF, 0, 0});
    desktop.screen.pointer = {10, 10};
    desktop.system.user = "tester";
    variables.set("$name$", "value");
    buttons.shown.insert("OK");
    host.monitor = std::make_unique<CpuMonitor>(desktop.system.cpu, desktop.clock);
  }

  ConditionEvaluator& evaluator() {
    if (!evaluator_) {
      evaluator_ = std::make_unique<ConditionEvaluator>(
          ConditionServices{desktop.clock, desktop.clipboard, files, desktop.system,
                            desktop.windows, desktop.screen, desktop.dialUp, buttons, images,
                            variables, substituter},
          host);
    }
    return *evaluator_;
  }
  Outcome firstTick(char code, std::string parameter, int timeout = 0) {
    evaluator().begin(code, std::move(parameter), timeout);
    return evaluator().tick();
  }
  std::string errorCode() const {
    const ops::THensu* entry = variables.find(ops::VariableTable::kErrorCode);
    return entry ? entry->value : "<unset>";
  }

  platform::sim::SimDesktop desktop;
  platform::sim::SimFiles files;
  FakeButtons buttons;
  FakeImages images;
  ops::VariableTable variables;
  ops::Placeholders placeholders{desktop.system};
  ops::Substituter substituter{variables, desktop.clipboard, placeholders};
  RecordingHost host;

 private:
  std::unique_ptr<ConditionEvaluator> evaluator_;
};

const std::string kNoErrorLog = "!ERROR_CODE!=NO_ERROR";

// "Done" is a run after a successful wait: response clock, "NO_ERROR", log.
enum class Expect { Run, Skip, Done, Continue };

TEST(ConditionEvaluatorTest, EveryCodeOnItsFirstTick) {
  struct Case {
    char code;
    std::string parameter;
    Expect expect;
    std::function<void(World&)> setup = nullptr;
    std::vector<std::string> log = {};
  };
  const auto connected = [](World& w) { w.desktop.dialUp.setFirst(true); };
  const auto dialling = [](World& w) { w.desktop.dialUp.setFirst(false); };
  const auto noClipboardText = [](World& w) { w.desktop.clipboard.content.reset(); };
  const std::vector<Case> cases = {
      {'0', "Report", Expect::Done},
      {'0', "Nothing", Expect::Continue},
      {'1', "Report", Expect::Continue},
      {'1', "Nothing", Expect::Done},
      {'1', "1,Hidden", Expect::Continue},
      {'2', "Report", Expect::Skip},
      {'2', "Hidden", Expect::Run},  // visible windows only
      {'3', "1,Hidden", Expect::Run},
      {'3', "2,\"Viewer\"", Expect::Skip},
      {'4', "50", Expect::Continue},
      {'5', "wor+ld$", Expect::Run},
      {'5', "^world", Expect::Skip},
      {'5', "x", Expect::Skip, noClipboardText},
      {'6', "wor+ld$", Expect::Skip},
      {'6', "^world", Expect::Run},
      {'6', "x", Expect::Run, noClipboardText},
      {'7', "/data/a.txt", Expect::Run},
      {'7', "\\data\\a.txt", Expect::Run},  // Windows separators
      {'7', "/data/b.txt", Expect::Skip},
      {'7', "/data", Expect::Skip},  // a folder is not a file
      {'8', "/data/a.txt", Expect::Skip},
      {'8', "/data/b.txt", Expect::Run},
      {'9', "/data/a.txt", Expect::Continue},  // decided by its own timer
      {'A', "1", Expect::Run},
      {'A', "2", Expect::Skip},
      {'B', "n,n,n,n,0,0", Expect::Done},  // the clock starts at 2001-01-01 00:00, a Monday
      {'B', "n,n,n,n,9,0", Expect::Continue},
      {'C', "2001,1,1," + sj("月") + ",0,0", Expect::Run},
      {'C', "2001,01,1,n,n,n", Expect::Skip},  // no leading zeros
      {'D', "tester", Expect::Run},
      {'D', "Tester", Expect::Skip},
      {'E', "FF0000", Expect::Run},
      {'E', "FF0000,11,10", Expect::Skip},
      {'F', "FF0000", Expect::Skip},
      {'F', "00FF00,10,10", Expect::Run},
      {'G', "ff0000,10,10", Expect::Done},
      {'G', "FFFFFF,10,10", Expect::Continue},
      {'H', "FF0000", Expect::Continue},
      {'H', "FF0000,0,0", Expect::Done},
      {'I', "", Expect::Continue},
      {'I', "", Expect::Continue, dialling},
      {'J', "", Expect::Skip},
      {'J', "", Expect::Run, connected},
      {'J', "", Expect::Skip, dialling},
      {'K', "", Expect::Run},
      {'K', "", Expect::Skip, connected},
      {'K', "", Expect::Run, dialling},
      {'L', "/data/a.txt", Expect::Continue},
      {'L', "/data/b.txt", Expect::Done},
      {'M', "/data/a.txt,99", Expect::Run},
      {'M', "/data/a.txt,100", Expect::Skip},
      {'M', "/data/b.txt,0", Expect::Skip},
      {'N', "/data/a.txt,101", Expect::Run},
      {'N', "/data/a.txt,100", Expect::Skip},
      {'N', "/data/b.txt,1000", Expect::Skip},
      {'O', "hello world", Expect::Run},
      {'O', "hello", Expect::Skip},
      {'O', "x", Expect::Skip, noClipboardText},
      {'P', "hello world", Expect::Skip},
      {'P', "hello", Expect::Run},
      {'P', "x", Expect::Run, noClipboardText},
      {'Q', "a,a", Expect::Run, nullptr, {sj("文字列一致(a,a)")}},
      {'Q', "a,b", Expect::Skip, nullptr, {sj("文字列不一致(a,b)")}},
      {'Q', "a", Expect::Skip, nullptr, {sj("文字列指定エラー a")}},
      {'Q', "$name$,value", Expect::Run, nullptr, {sj("文字列一致(value,value)")}},
      {'R', "a,a", Expect::Skip},
      {'R', "a,b", Expect::Run},
      {'R', "a", Expect::Skip},
      {'S', "http://example.com/", Expect::Done},
      {'S', "http://example.org/", Expect::Continue},
      {'T', "http://example.com/", Expect::Run},
      {'T', "http://example.org/", Expect::Skip},
      {'U', "http://example.com/", Expect::Skip},
      {'U', "http://example.org/", Expect::Run},
      {'V', "hel+o", Expect::Done},
      {'V', "bye", Expect::Continue},
      {'V', "x", Expect::Continue, noClipboardText},
      {'W', "$name$", Expect::Run},
      {'W', "$other$", Expect::Skip},
      {'X', "$name$", Expect::Skip},
      {'X', "$other$", Expect::Run},
      {'Y', "OK", Expect::Done},
      {'Y', "Cancel", Expect::Continue},
      {'Z', "OK", Expect::Skip, nullptr, {kNoErrorLog}},
      {'Z', "Cancel", Expect::Run},
      {'!', "spec", Expect::Continue},
      {'#', "spec", Expect::Done},
      {'?', "anything", Expect::Continue},
  };
  for (const Case& c : cases) {
    World w;
    if (c.setup) c.setup(w);
    w.variables.setErrorCode("stale");
    const std::string what = std::string(1, c.code) + " " + cp932::toUtf8(c.parameter);
    const Outcome outcome = w.firstTick(c.code, c.parameter);
    switch (c.expect) {
      case Expect::Done:
        EXPECT_EQ(outcome, Outcome::Run) << what;
        EXPECT_EQ(w.errorCode(), "NO_ERROR") << what;
        EXPECT_EQ(w.host.log, std::vector<std::string>{kNoErrorLog}) << what;
        EXPECT_EQ(w.host.responseSuccesses, 1) << what;
        break;
      case Expect::Run:
      case Expect::Skip:
      case Expect::Continue:
        EXPECT_EQ(outcome, c.expect == Expect::Run    ? Outcome::Run
                           : c.expect == Expect::Skip ? Outcome::Skip
                                                      : Outcome::Continue)
            << what;
        if (c.code != 'Z') {
          EXPECT_EQ(w.errorCode(), "") << what;
        }
        EXPECT_EQ(w.host.log, c.log) << what;
        EXPECT_EQ(w.host.responseSuccesses, 0) << what;
        break;
    }
    EXPECT_TRUE(w.host.decisions.empty()) << what;
  }
}

TEST(ConditionEvaluatorTest, DescriptionsAreTheEditorTexts) {
  const std::string codes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#";
  std::set<std::string> seen;
  for (char code : codes) seen.insert(ConditionEvaluator::description(code));
  EXPECT_EQ(seen.size(), codes.size());
  EXPECT_FALSE(seen.contains(""));
  EXPECT_EQ(ConditionEvaluator::description('0'), sj("次のｳｨﾝﾄﾞｳが表示されるまで待機"));
  EXPECT_EQ(ConditionEvaluator::description('#'), sj("次の画像が認識されなくなるまで待機"));
  EXPECT_EQ(ConditionEvaluator::description('a'), "");
  EXPECT_EQ(ConditionEvaluator::description('\0'), "");
}

TEST(ConditionEvaluatorTest, WindowWaitMatchesPartOrQuotedWhole) {
  World w;
  EXPECT_EQ(w.firstTick('0', "\"Report\""), Outcome::Continue);
  EXPECT_EQ(w.evaluator().tick(), Outcome::Continue);
  w.desktop.windows.add("Report", "ReportFrame");
  EXPECT_EQ(w.evaluator().tick(), Outcome::Run);
  EXPECT_EQ(w.errorCode(), "NO_ERROR");

  // A comma inside the title survives the parameter being stored for the next tick.
  World comma;
  EXPECT_EQ(comma.firstTick('0', "1,\"a!COMMA!b\""), Outcome::Continue);
  EXPECT_EQ(comma.evaluator().tick(), Outcome::Continue);
  comma.desktop.windows.add("a,b", "Frame", false);
  EXPECT_EQ(comma.evaluator().tick(), Outcome::Run);

  World closing;
  EXPECT_EQ(closing.firstTick('1', "Report"), Outcome::Continue);
  closing.desktop.windows.windows.erase(closing.desktop.windows.windows.begin());
  EXPECT_EQ(closing.evaluator().tick(), Outcome::Run);
  EXPECT_EQ(closing.host.log, std::vector<std::string>{kNoErrorLog});
}

TEST(ConditionEvaluatorTest, FileCreationIsTestedEverySecondByItsOwnTimer) {
  World w;
  EXPECT_EQ(w.firstTick('9', "/data/new.txt"), Outcome::Continue);
  EXPECT_EQ(w.evaluator().tick(), Outcome::Continue);
  w.desktop.clock.advance(Milliseconds{2500});
  EXPECT_TRUE(w.host.decisions.empty());

  w.files.store("/data/new.txt", "x");
  w.host.isPlaying = false;  // the timer acts only while playing
  w.desktop.clock.advance(Milliseconds{1000});
  EXPECT_TRUE(w.host.decisions.empty());

  w.host.isPlaying = true;
  w.desktop.clock.advance(Milliseconds{1000});
  EXPECT_EQ(w.host.decisions, std::vector<Outcome>{Outcome::Run});
  EXPECT_EQ(w.errorCode(), "NO_ERROR");
  EXPECT_TRUE(w.host.log.empty());  // no log line for this code
  EXPECT_EQ(w.host.responseSuccesses, 1);
  EXPECT_EQ(w.desktop.clock.activeTimers(), 0);
  EXPECT_EQ(w.evaluator().tick(), Outcome::Continue);  // decided once only

  // A time-out (abandon) stops the timer before the file appears.
  World late;
  late.firstTick('9', "/data/late.txt");
  late.evaluator().abandon();
  late.files.store("/data/late.txt", "x");
  late.desktop.clock.advance(Milliseconds{5000});
  EXPECT_TRUE(late.host.decisions.empty());
}

TEST(ConditionEvaluatorTest, CpuLoadIsComparedEverySecond) {
  struct Case {
    std::string threshold;
    std::optional<double> usage;  // none: the counters cannot be read
    bool decided;
  };
  const std::vector<Case> cases = {
      {"40", 0.5, false},          {"50", 0.5, true},    {"60", 0.5, true},
      {"49", 0.494, true},         {"48", 0.495, false},  // rounded to whole percent
      {"99", std::nullopt, false},                        // no reading leaves the shown 100
      {"100", std::nullopt, true}, {"abc", 0.01, false}, {"abc", 0.0, true},
  };
  for (const Case& c : cases) {
    World w;
    if (c.usage) {
      w.desktop.system.cpu.next = *c.usage;
    } else {
      w.desktop.system.cpu.error = platform::kCpuReadFailed;
    }
    EXPECT_EQ(w.firstTick('4', c.threshold), Outcome::Continue);
    EXPECT_TRUE(w.host.monitor->sampling());
    EXPECT_EQ(w.evaluator().tick(), Outcome::Continue);
    w.desktop.clock.advance(Milliseconds{999});
    EXPECT_TRUE(w.host.decisions.empty());
    w.desktop.clock.advance(Milliseconds{1});
    const std::string what = c.threshold + " vs " + std::to_string(c.usage.value_or(-1));
    if (c.decided) {
      EXPECT_EQ(w.host.decisions, std::vector<Outcome>{Outcome::Run}) << what;
      EXPECT_EQ(w.errorCode(), "NO_ERROR") << what;
      EXPECT_EQ(w.host.log, std::vector<std::string>{kNoErrorLog}) << what;
    } else {
      EXPECT_TRUE(w.host.decisions.empty()) << what;
      w.evaluator().abandon();
    }
    // Sampling of a hidden monitor ends with the condition.
    EXPECT_FALSE(w.host.monitor->sampling()) << what;
    EXPECT_EQ(w.host.monitor->load(), 100) << what;
    EXPECT_EQ(w.desktop.clock.activeTimers(), 0) << what;
  }

  // The load falls during the wait; the shown monitor keeps sampling.
  World w;
  w.host.monitor->setShown(true);
  w.desktop.system.cpu.next = 0.9;
  w.firstTick('4', "30");
  w.desktop.clock.advance(Milliseconds{3000});
  EXPECT_TRUE(w.host.decisions.empty());
  EXPECT_EQ(w.host.monitor->load(), 90);
  w.desktop.system.cpu.next = 0.2;
  w.desktop.clock.advance(Milliseconds{1000});
  EXPECT_EQ(w.host.decisions.size(), 1u);
  EXPECT_TRUE(w.host.monitor->sampling());
  EXPECT_EQ(w.desktop.clock.activeTimers(), 1);
}

TEST(ConditionEvaluatorTest, PassListOverTenPasses) {
  World w;
  const std::string items = "2|5n|" + sj("奇数");
  std::string ran;
  for (int pass = 0; pass < 10; ++pass) {
    w.host.pass = pass;
    ran += w.firstTick('A', items) == Outcome::Run ? 'r' : 's';
  }
  EXPECT_EQ(ran, "rrrsrsrsrr");  // passes 1, 2, 3, 5, 7, 9, 10 run

  struct Case {
    std::string items;
    int pass;  // 1-based
    bool runs;
  };
  const std::vector<Case> cases = {
      {sj("偶数"), 4, true}, {sj("偶数"), 3, false}, {"3N", 6, true},
      {"n", 6, false},       {"0n", 6, false},       {"xn", 6, false},
      {"", 1, false},        {"1|", 2, false},       {"4|3", 3, true},
  };
  for (const Case& c : cases) {
    w.host.pass = c.pass - 1;
    EXPECT_EQ(w.firstTick('A', c.items), c.runs ? Outcome::Run : Outcome::Skip)
        << cp932::toUtf8(c.items) << " in pass " << c.pass;
  }

  // Outside the Repeat list (Begin, End, step play) it always skips.
  w.host.inRepeatList = false;
  w.host.pass = 0;
  EXPECT_EQ(w.firstTick('A', "1"), Outcome::Skip);
}

TEST(ConditionEvaluatorTest, DatePatterns) {
  struct Case {
    platform::LocalDateTime now;
    std::string pattern;
    bool matches;
  };
  const std::string weekend = sj("土日");
  const std::vector<Case> cases = {
      {{2024, 5, 4, 9, 0}, "n,n,n,n,9,0", true},
      {{2024, 5, 4, 9, 1}, "n,n,n,n,9,0", false},
      {{2024, 5, 4, 10, 0}, "n,n,n," + weekend + ",n,n", true},  // Saturday
      {{2024, 5, 5, 10, 0}, "n,n,n," + weekend + ",n,n", true},  // Sunday
      {{2024, 5, 6, 10, 0}, "n,n,n," + weekend + ",n,n", false},
      {{2024, 5, 6, 10, 0}, "2024,5,6," + sj("月") + ",10,0", true},
      {{2024, 12, 31, 23, 59}, "2024,12,31,n,23,59", true},
      {{2024, 5, 4, 9, 0}, "n,n,n,n,09,00", false},
      {{2024, 5, 4, 9, 0}, "n,n,n,n,9", false},  // five fields never match
      {{2024, 5, 4, 9, 0}, "", false},
  };
  for (const Case& c : cases) {
    World w;
    w.desktop.clock.setLocalStart(c.now);
    EXPECT_EQ(w.firstTick('C', c.pattern), c.matches ? Outcome::Run : Outcome::Skip)
        << cp932::toUtf8(c.pattern);
  }

  // "B" waits for the minute to come.
  World w;
  w.desktop.clock.setLocalStart({2024, 5, 4, 8, 59, 30});
  EXPECT_EQ(w.firstTick('B', "n,n,n,n,9,0"), Outcome::Continue);
  w.desktop.clock.advance(Milliseconds{29'990});
  EXPECT_EQ(w.evaluator().tick(), Outcome::Continue);
  w.desktop.clock.advance(Milliseconds{10});
  EXPECT_EQ(w.evaluator().tick(), Outcome::Run);
  EXPECT_EQ(w.errorCode(), "NO_ERROR");
}

TEST(ConditionEvaluatorTest, ColourWaitsAndPixelsThatCannotBeRead) {
  World w;
  w.desktop.screen.setPixel(10, 10, {0xAB, 0xCD, 0xEF});
  EXPECT_EQ(w.firstTick('E', "abcdef,10,10"), Outcome::Run);
  EXPECT_EQ(w.firstTick('E', "AbCdEf"), Outcome::Run);  // under the pointer
  w.desktop.screen.pointer = {11, 10};
  EXPECT_EQ(w.firstTick('E', "abcdef"), Outcome::Skip);

  EXPECT_EQ(w.firstTick('G', "FF0000,20,20"), Outcome::Continue);
  w.desktop.screen.setPixel(20, 20, {0xFF, 0, 0});
  EXPECT_EQ(w.evaluator().tick(), Outcome::Run);

  // Off the screen there is no colour: it differs from every colour.
  EXPECT_EQ(w.firstTick('E', "FFFFFF,5000,5000"), Outcome::Skip);
  EXPECT_EQ(w.firstTick('F', "FFFFFF,-1,0"), Outcome::Run);
}

TEST(ConditionEvaluatorTest, DialUpWaitEndsWithoutErrorCode) {
  World w;
  EXPECT_EQ(w.firstTick('I', ""), Outcome::Continue);
  w.desktop.dialUp.setFirst(true);
  EXPECT_EQ(w.evaluator().tick(), Outcome::Run);
  EXPECT_EQ(w.errorCode(), "");
  EXPECT_TRUE(w.host.log.empty());
  EXPECT_EQ(w.host.responseSuccesses, 1);
}

TEST(ConditionEvaluatorTest, FileUpdateWait) {
  World w;
  EXPECT_EQ(w.firstTick('L', "/data/a.txt"), Outcome::Continue);
  EXPECT_EQ(w.evaluator().tick(), Outcome::Continue);
  w.files.store("/data/a.txt", "changed");
  EXPECT_EQ(w.evaluator().tick(), Outcome::Run);
  EXPECT_EQ(w.host.log, std::vector<std::string>{kNoErrorLog});

  // The file disappears during the wait.
  EXPECT_EQ(w.firstTick('L', "/data/a.txt"), Outcome::Continue);
  w.files.content.erase("/data/a.txt");
  EXPECT_EQ(w.evaluator().tick(), Outcome::Run);

  // A wait that timed out leaves its time remembered: the same file waits
  // on, another file is not compared with it.
  w.files.store("/data/a.txt", "x");
  w.files.store("/data/c.txt", "y");
  EXPECT_EQ(w.firstTick('L', "/data/a.txt"), Outcome::Continue);
  w.evaluator().abandon();
  EXPECT_EQ(w.firstTick('L', "/data/a.txt"), Outcome::Continue);
  w.evaluator().abandon();
  EXPECT_EQ(w.firstTick('L', "/data/c.txt"), Outcome::Continue);
  w.evaluator().abandon();

  // Start of play forgets the remembered time.
  w.files.store("/data/c.txt", "z");
  w.evaluator().resetForStart();
  EXPECT_EQ(w.firstTick('L', "/data/c.txt"), Outcome::Continue);
}

TEST(ConditionEvaluatorTest, FileSizeTakesTheFirstFileOfAWildcard) {
  World w;
  w.files.store("/logs/b.log", std::string(101, 'x'));
  w.files.store("/logs/a.log", std::string(100, 'x'));
  struct Case {
    char code;
    std::string parameter;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {'M', "/logs/*.log,99", Outcome::Run},  // a.log, 100 bytes
      {'M', "/logs/*.log,100", Outcome::Skip},
      {'M', "/logs/b.log,100", Outcome::Run},
      {'N', "/logs/?.log,101", Outcome::Run},
      {'M', "/logs/*.txt,0", Outcome::Skip},
      {'M', "/logs/a.log,abc", Outcome::Skip},  // a size that is not a number
      {'N', "/logs/a.log,abc", Outcome::Skip},
      {'M', "/logs/a.log", Outcome::Skip},  // no comma: the path is "0"
  };
  for (const Case& c : cases) EXPECT_EQ(w.firstTick(c.code, c.parameter), c.outcome) << c.parameter;
}

TEST(ConditionEvaluatorTest, ClipboardPatterns) {
  struct Case {
    std::string clipboard, pattern;
    bool found;
  };
  const std::vector<Case> cases = {
      {"line1\\nline2", "1\nl", true},  // the clipboard's "\n" is resolved first
      {"a\\tb", "a\tb", true},
      {"a\\tb", "a\\tb", true},  // and the pattern's as well
      {"C:\\\\dir", "C:\\\\dir", true},
      {"\\101B", "^AB$", true},
      {"x.y", "x\\.y", true},
      {"xzy", "x\\.y", false},
      {"abc", "(b|q)c", true},
      {"abc", "[", false},  // invalid pattern: no match, no crash
      {"abc", "a{", false},
      {sj("画面表示"), sj("表示$"), true},
      {sj("表示"), sj("^[示表]+$"), true},  // double-byte characters in brackets
      {sj("表示"), sj("^..$"), true},       // one character each
      {sj("ソ"), "\\\\", false},            // never half a character
      // An octal escape can leave a lead byte before a comma or a "?"; it is a
      // character of its own and the byte after it still counts.
      {"\\203,x", ",x", true},
      {"abc", "\\203?abc", true},
      {std::string(300'000, 'a') + "c", "(a|b)*c", true},
  };
  for (const Case& c : cases) {
    World w;
    w.desktop.clipboard.content = c.clipboard;
    EXPECT_EQ(w.firstTick('5', c.pattern), c.found ? Outcome::Run : Outcome::Skip)
        << cp932::toUtf8(c.clipboard.substr(0, 40)) << " / " << cp932::toUtf8(c.pattern);
  }
}

TEST(ConditionEvaluatorTest, AwkEscapesOfTheClipboardText) {
  struct Case {
    std::string text, resolved;
  };
  const std::vector<Case> cases = {
      {"a\\nb\\tc\\rd", "a\nb\tc\rd"},
      {"\\\\ \\\" \\/", "\\ \" /"},
      {"\\101\\1011\\0", std::string("AA1\0", 4)},
      {"\\q \\", "\\q \\"},    // unknown escapes and a lone backslash stay
      {sj("ソn"), sj("ソn")},  // 0x5C inside a character is no backslash
  };
  for (const Case& c : cases) EXPECT_EQ(resolveAwkEscapes(c.text), c.resolved) << c.text;
}

TEST(ConditionEvaluatorTest, ButtonLoopTimeoutSpansConditions) {
  World w;
  EXPECT_EQ(w.firstTick('Z', "Cancel", 5), Outcome::Run);  // arms the loop time-out
  w.desktop.clock.advance(Milliseconds{3000});
  EXPECT_EQ(w.firstTick('Z', "Cancel", 5), Outcome::Run);  // not re-armed
  w.desktop.clock.advance(Milliseconds{2000});
  EXPECT_EQ(w.firstTick('Z', "Cancel", 5), Outcome::Skip);
  EXPECT_EQ(w.errorCode(), "ERROR_TIMEOUT");
  EXPECT_EQ(w.host.log, std::vector<std::string>{"!ERROR_CODE!=ERROR_TIMEOUT"});
  EXPECT_EQ(w.firstTick('Z', "Cancel", 5), Outcome::Run);  // a new loop time-out

  // The button appearing disarms it.
  EXPECT_EQ(w.firstTick('Z', "OK", 5), Outcome::Skip);
  EXPECT_EQ(w.errorCode(), "NO_ERROR");
  EXPECT_EQ(w.desktop.clock.activeTimers(), 0);

  // Start of play disarms it too; without a time-out nothing is armed.
  w.firstTick('Z', "Cancel", 5);
  w.evaluator().resetForStart();
  EXPECT_EQ(w.desktop.clock.activeTimers(), 0);
  w.firstTick('Z', "Cancel", 0);
  EXPECT_EQ(w.desktop.clock.activeTimers(), 0);
}

TEST(ConditionEvaluatorTest, ImageConditions) {
  World w;
  w.images.result = ImageTestResult::NotRecognised;
  EXPECT_EQ(w.firstTick('!', "spec"), Outcome::Continue);
  w.images.result = ImageTestResult::Recognised;
  EXPECT_EQ(w.evaluator().tick(), Outcome::Run);
  EXPECT_EQ(w.firstTick('#', "spec"), Outcome::Continue);

  // A missing template: the image test has reported it; the condition ends
  // as on a time-out and nothing more happens.
  for (char code : {'!', '#'}) {
    World missing;
    missing.images.result = ImageTestResult::TemplateMissing;
    EXPECT_EQ(missing.firstTick(code, "spec"), Outcome::Continue);
    EXPECT_EQ(missing.host.endedLikeTimeout, 1);
    EXPECT_EQ(missing.evaluator().tick(), Outcome::Continue);
    EXPECT_EQ(missing.images.tests, 1);
    EXPECT_TRUE(missing.host.log.empty());
    EXPECT_EQ(missing.host.responseSuccesses, 0);
  }
}

}  // namespace
}  // namespace quillon::player
