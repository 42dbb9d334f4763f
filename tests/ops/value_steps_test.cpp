#include "ops/value_steps.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/operation_line.h"
#include "ops/step_rig.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"

namespace quillon::ops {
namespace {

namespace fs = std::filesystem;
using cp932::sj;
using model::ListKind;

// The value steps wired as in the program, run through the registry with the
// player's pass applied to the parameter first.
class ValueStepsTest : public ::testing::Test {
 protected:
  ValueStepsTest() {
    rig.settings.keyInterval = 3;
    rig.placeholders.setMacroPath("/macros/m.stv");
    rig.desk.clock.setLocalStart({2024, 2, 28, 23, 30, 15});
    registerValueSteps(rig.registry, steps);
  }

  StepOutcome run(const char* tag, const std::string& parameter, ListKind list = ListKind::Begin,
                  int pass = 0, bool stepPlay = false) {
    return rig.runPassed(tag, parameter, list, pass, stepPlay);
  }
  std::optional<std::string> variable(const std::string& name) const {
    const THensu* entry = rig.variables.find(name);
    return entry ? std::optional(entry->value) : std::nullopt;
  }

  testing::StepRig rig;
  platform::sim::SimFiles files;
  int broughtToFront = 0;
  ValueSteps steps{ValueStepServices{rig.desk.clipboard,
                                     files,
                                     rig.desk.clock,
                                     rig.desk.prompter,
                                     rig.variables,
                                     rig.keys,
                                     rig.paste,
                                     rig.settings,
                                     &rig.substituter,
                                     {},
                                     [this] { ++broughtToFront; }}};
};

// ---- Define ----

TEST_F(ValueStepsTest, DefineSetsAVariableOrTheClipboardOnlyFromTwoFields) {
  rig.variables.set("$a$", "1");
  struct Case {
    std::string parameter;
    std::string name;                  // "" : look at the clipboard
    std::optional<std::string> value;  // nullopt: not defined / clipboard untouched
  };
  const std::vector<Case> cases = {
      {"$b$,x!COMMA!y", "$b$", "x,y"},
      {"$c$,$a$2", "$c$", "12"},  // the value is fully expanded
      {"$a$,5", "$a$", "5"},      // the name is not: $a$ is redefined, not "1"
      {"!CLIP!,on the clipboard", "", "on the clipboard"},
      {"$d$,1,2", "$d$", std::nullopt},  // three fields
      {"$d$", "$d$", std::nullopt},
      {"$a$,!NULL!", "$a$", std::nullopt},  // deletes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    rig.desk.clipboard.content.reset();
    run("定　義", c.parameter);
    EXPECT_EQ(c.name.empty() ? rig.desk.clipboard.content : variable(c.name), c.value);
  }
}

// A real file in a temporary folder, named with a double-byte character whose
// trail byte is a backslash, given with Windows separators.
TEST_F(ValueStepsTest, DefineFromAFileTakesEachTwoFieldLine) {
  std::string folder = (fs::temp_directory_path() / "quillon-define-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  std::ofstream(fs::u8path(folder + "/表.txt"), std::ios::binary)
      << "$x$,1\r\n$y$,a!COMMA!b\nno comma here\r!CLIP!,from file\n$z$,1,2\n\n$w$,last";
  platform::PosixFiles disk;
  ValueSteps onDisk{ValueStepServices{rig.desk.clipboard, disk, rig.desk.clock, rig.desk.prompter,
                                      rig.variables, rig.keys, rig.paste, rig.settings,
                                      &rig.substituter}};
  registerValueSteps(rig.registry, onDisk);

  run("定　義", "f," + folder + sj("\\表.txt"));
  EXPECT_EQ(variable("$x$"), "1");
  EXPECT_EQ(variable("$y$"), "a,b");
  EXPECT_EQ(rig.desk.clipboard.content, "from file");
  EXPECT_EQ(variable("$z$"), std::nullopt);
  EXPECT_EQ(variable("$w$"), "last");
  EXPECT_EQ(variable("f"), std::nullopt);

  const std::size_t entries = rig.variables.entries().size();
  run("定　義", "f," + folder + "\\missing.txt");
  run("定　義", "f," + folder);  // a folder
  EXPECT_EQ(rig.variables.entries().size(), entries);
  fs::remove_all(folder);
}

// ---- Serial number ----

TEST_F(ValueStepsTest, SerialNumberFollowsThePass) {
  struct Case {
    std::string parameter;
    std::vector<std::string> values;  // passes 0, 1, 2, ...
  };
  const std::vector<Case> cases = {
      {"10,1,3,d,!CLIP!", {"10", "7", "4", "1"}},
      {"ff,4,16,u,!CLIP!", {"00FF", "0100", "0101"}},
      {"100,1,16,D,!CLIP!", {"100", "FF", "FE"}},
      {"7,,,,!CLIP!", {"7", "8", "9"}},  // empty fields: digits 1, step 1, up
      {"x,3,5,up,!CLIP!", {"000", "005", "010"}},
      {"-3,3,2,u,!CLIP!", {"-003", "-001", "001"}},
  };
  for (const Case& c : cases) {
    for (int pass = 0; pass < static_cast<int>(c.values.size()); ++pass) {
      SCOPED_TRACE(c.parameter + " pass " + std::to_string(pass));
      EXPECT_EQ(run("連　番", c.parameter, ListKind::Repeat, pass), StepOutcome::Continue);
      EXPECT_EQ(rig.desk.clipboard.content, c.values[pass]);
    }
  }
  EXPECT_TRUE(rig.player.calls.empty());
}

TEST_F(ValueStepsTest, SerialNumberCountingBelowZeroEndsTheRepeatListWithoutDelivering) {
  rig.desk.clipboard.content = "before";
  EXPECT_EQ(run("連　番", "10,1,3,d,!CLIP!", ListKind::Repeat, 4), StepOutcome::EndTick);
  EXPECT_EQ(rig.player.calls, std::vector<std::string>{"end repeat"});
  EXPECT_EQ(rig.desk.clipboard.content, "before");

  // Step play has no Repeat list to end: the step just finishes.
  EXPECT_EQ(run("連　番", "-1,1,1,d,!CLIP!", ListKind::Begin, 0, true), StepOutcome::Continue);
  EXPECT_EQ(rig.desk.clipboard.content, "before");
}

TEST_F(ValueStepsTest, SerialNumberDestinationsAndWhereItActs) {
  rig.variables.set("$n$", "old");
  run("連　番", "5,2,1,u,abc", ListKind::Repeat, 1);
  EXPECT_EQ(variable("abc"), "06");  // any other text is a variable name
  run("連　番", "5,1,1,u,$n$", ListKind::Repeat, 2);
  EXPECT_EQ(variable("$n$"), "7");  // the destination stays a name
  run("変　数", "5,1,1,u,!CLIP!", ListKind::Repeat, 2);
  EXPECT_EQ(rig.desk.clipboard.content, "7");
  run("連　番", "5", ListKind::Repeat, 3);
  EXPECT_EQ(rig.keys.sentWithIntervals,
            std::vector<std::string>{"8/300"});  // typed, key interval 3 tenths

  // The Begin and End lists leave everything alone; step play acts in pass 0.
  rig.keys.sentWithIntervals.clear();
  run("連　番", "5", ListKind::Begin, 3);
  run("連　番", "5", ListKind::End, 3);
  EXPECT_TRUE(rig.keys.sentWithIntervals.empty());
  run("連　番", "5", ListKind::End, 0, true);
  EXPECT_EQ(rig.keys.sentWithIntervals, std::vector<std::string>{"5/300"});
}

// ---- Random number ----

TEST_F(ValueStepsTest, RandomNumberStaysInItsBoundsAndGoesWhereItsUseSays) {
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    run("乱　数", i % 2 ? "1,3,x" : "3,1,x");  // bounds either way round
    seen.insert(rig.desk.clipboard.content.value_or("none"));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3"}));

  run("乱　数", sj("5,5,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"));
  EXPECT_EQ(rig.desk.clipboard.content, "5");
  EXPECT_TRUE(rig.keys.sentWithIntervals.empty());

  run("乱　数", sj("-7,-7,ｾﾝﾄﾞｷｰ"));
  run("乱　数", sj("abc,0,ﾍﾟｰｽﾄ"));  // not a number counts as 0
  EXPECT_EQ(rig.keys.sentWithIntervals, (std::vector<std::string>{"-7/300", "^v/100"}));
  EXPECT_EQ(rig.desk.clipboard.content, "0");

  rig.desk.clipboard.content = "kept";
  run("乱　数", "1,2");
  EXPECT_EQ(rig.desk.clipboard.content, "kept");
}

// ---- Date and time ----

// The clock stands at Wednesday 2024-02-28 23:30:15.
TEST_F(ValueStepsTest, DateStepFormatsTheMomentWithThePatternLetters) {
  struct Case {
    std::string parameter;  // UTF-8, converted
    std::string text;
  };
  const std::vector<Case> cases = {
      {"yyyy/mm/dd,1440,!CLIP!", "2024/02/29"},  // tomorrow, a leap day
      {",0,!CLIP!", "24/02/28"},                 // blank format
      {"   ,,!CLIP!", "24/02/28"},
      {"yyyy/m/d(aaa),-1440,!CLIP!", "2024/2/27(火)"},
      {"yyyy/mm/dd hh:nn:ss,,!CLIP!", "2024/02/28 23:30:15"},
      {"AM/PMh:nn,,!CLIP!", "PM11:30"},
      {"am/pmhh,-720,!CLIP!", "am11"},  // the marker keeps its case
      {"yyyy\"年\"mm\"月\"dd\"日\",,!CLIP!", "2024年02月28日"},
      {"yyyy年m月d日 aaaa,,!CLIP!", "2024年2月28日 水曜日"},  // 年 ends in the byte "N"
      {"hh:mm 'h:m' \"yy\",,!CLIP!", "23:30 h:m yy"},         // m after h is the minute
      {"yy!COMMA!d,,!CLIP!", "24,28"},
      {"yyyy/mm/dd hh:nn,60,!CLIP!,2023/12/31 23:30", "2024/01/01 00:30"},
      {"yyyy/mm/dd hh:nn:ss,0,!CLIP!,1/5 1:02:03 PM", "2024/01/05 13:02:03"},
      {"yyyy/mm/dd,0,!CLIP!,80/7/1", "1980/07/01"},
      {"yyyy/mm/dd hh:nn,30,!CLIP!,13:45", "1899/12/30 14:15"},  // a time alone
      {"yyyy/mm/dd,0,!CLIP!,2023/2/29", "2024/02/28"},           // not a date: now
      {"hh:nn,0,!CLIP!,25:00", "23:30"},
      {"yyyy/mm/dd,0,!CLIP!,2023/1/5 x", "2024/02/28"},
      {"dd,abc,!CLIP!", "28"},  // minutes that are no number are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    run("日　時", sj(c.parameter));
    EXPECT_EQ(rig.desk.clipboard.content, sj(c.text));
  }
  EXPECT_TRUE(rig.keys.sentWithIntervals.empty());
}

TEST_F(ValueStepsTest, DateStepStoresOnlyDollarNamesAndPastesEverythingElse) {
  run("日　時", "yy,0,$d$");
  EXPECT_EQ(variable("$d$"), "24");
  EXPECT_TRUE(rig.keys.sentWithIntervals.empty());

  for (const char* destination : {"abc", ""}) {
    SCOPED_TRACE(destination);
    rig.keys.sentWithIntervals.clear();
    run("日　時", std::string("dd,0,") + destination);
    EXPECT_EQ(rig.desk.clipboard.content, "28");
    EXPECT_EQ(rig.keys.sentWithIntervals, std::vector<std::string>{"^v/0"});  // pasted, no pause
    EXPECT_EQ(variable(destination), std::nullopt);
  }
  rig.keys.sentWithIntervals.clear();
  run("日　時", "mm");
  EXPECT_EQ(rig.keys.sentWithIntervals, std::vector<std::string>{"^v/0"});
  EXPECT_EQ(rig.desk.clipboard.content, "02");
}

// ---- Input box ----

TEST_F(ValueStepsTest, InputBoxHoldsThePlayerAndPutsOnlyAnOkAnswerOnTheClipboard) {
  rig.variables.set("$who$", "you");
  std::vector<std::string> whileOpen;
  rig.desk.prompter.whileOpen = [&] { whileOpen = rig.player.calls; };
  struct Case {
    std::optional<std::string> answer;
    std::optional<std::string> clipboard;
  };
  const std::vector<Case> cases = {
      {"typed", "typed"},
      {std::nullopt, "before"},  // Cancel
      {"", ""},                  // OK on an empty field empties it
  };
  for (const Case& c : cases) {
    rig.desk.clipboard.content = "before";
    rig.player.calls.clear();
    rig.desk.prompter.inputAnswers = {c.answer};
    run("入　力", "Name $who$?");
    EXPECT_EQ(rig.desk.clipboard.content, c.clipboard);
    EXPECT_EQ(whileOpen, std::vector<std::string>{"hold"});
    EXPECT_EQ(rig.player.calls, (std::vector<std::string>{"hold", "release"}));
  }
  ASSERT_EQ(rig.desk.prompter.inputs.size(), 3u);
  EXPECT_EQ(rig.desk.prompter.inputs[0].caption, sj("入力ﾎﾞｯｸｽ"));
  EXPECT_EQ(rig.desk.prompter.inputs[0].prompt, "Name you?");
  EXPECT_EQ(rig.desk.prompter.inputs[0].initial, "");
  EXPECT_EQ(broughtToFront, 3);
}

}  // namespace
}  // namespace quillon::ops
