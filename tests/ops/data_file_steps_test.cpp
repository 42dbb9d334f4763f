#include "ops/data_file_steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ops/step_rig.h"
#include "platform/sim/sim_files.h"

namespace quillon::ops {
namespace {

using cp932::sj;
using model::ListKind;
using testing::StepRig;

class DataFileStepsTest : public ::testing::Test {
 protected:
  DataFileStepsTest() {
    files.store("/data/list.txt", "L1\r\nL2\r\nL3\r\nL4\r\n");
    files.store("/data/rows.csv", "x,,y\r\n\r\na,b,\r\n");
    registerDataFileSteps(rig.registry, steps);
  }

  // What one step left behind.
  struct Result {
    StepOutcome outcome;
    std::optional<std::string> clipboard;
    std::vector<std::string> keys;
    int endedEarly, stops;
    bool operator==(const Result&) const = default;
    friend void PrintTo(const Result& r, std::ostream* out) {
      *out << "{outcome " << static_cast<int>(r.outcome) << ", clipboard "
           << ::testing::PrintToString(r.clipboard) << ", keys " << ::testing::PrintToString(r.keys)
           << ", ended early " << r.endedEarly << ", stops " << r.stops << "}";
    }
  };
  Result run(const char* tag, const char* parameter, ListKind list, int pass,
             bool stepPlay = false) {
    rig.desk.clipboard.content.reset();
    rig.keys.sent.clear();
    rig.player.endedEarly = rig.player.stops = 0;
    const StepOutcome outcome = rig.run(tag, sj(parameter), list, pass, stepPlay);
    return {outcome, rig.desk.clipboard.content, rig.keys.sent, rig.player.endedEarly,
            rig.player.stops};
  }
  static Result pasted(const std::string& text) {
    return {StepOutcome::Continue, text, {"^v"}, 0, 0};
  }
  static Result onClipboard(const std::string& text) {
    return {StepOutcome::Continue, text, {}, 0, 0};
  }
  static Result ranOut() { return {StepOutcome::EndTick, std::nullopt, {}, 1, 0}; }
  static Result stopped() { return {StepOutcome::EndTick, std::nullopt, {}, 0, 1}; }
  static Result nothing() { return {StepOutcome::Continue, std::nullopt, {}, 0, 0}; }

  StepRig rig;
  platform::sim::SimFiles files;
  DataFileSteps steps{DataFileServices{files, rig.paste, rig.sinks, &rig.substituter}};
};

TEST_F(DataFileStepsTest, ReadLinePastesTheLineOfThePassAndEndsTheRepeatListAtTheEnd) {
  struct Case {
    const char* parameter;
    ListKind list;
    int pass;
    bool stepPlay;
    Result expected;
  };
  const Case cases[] = {
      {"\\data\\list.txt", ListKind::Repeat, 0, false, pasted("L1")},
      {"\\data\\list.txt", ListKind::Repeat, 1, false, pasted("L2")},
      {"\\data\\list.txt", ListKind::Repeat, 4, false, ranOut()},
      {"\\data\\list.txt,3", ListKind::Repeat, 0, false, pasted("L3")},
      {"\\data\\list.txt,3", ListKind::Repeat, 1, false, pasted("L4")},
      {"\\data\\list.txt,3", ListKind::Repeat, 2, false, ranOut()},
      {"\\data\\list.txt,0", ListKind::Repeat, 0, false, pasted("L1")},
      {"\\data\\list.txt,abc", ListKind::Repeat, 1, false, pasted("L2")},
      {"\\data\\list.txt,S", ListKind::Repeat, 1, false, onClipboard("L2")},
      {"\\data\\none.txt", ListKind::Repeat, 0, false, stopped()},
      // Step play reads the first pass's line; running out stops the play.
      {"\\data\\list.txt,2", ListKind::End, 0, true, pasted("L2")},
      {"\\data\\list.txt,9", ListKind::Repeat, 0, true, stopped()},
      // Begin and End lists: the whole file; a start line does not apply.
      {"\\data\\list.txt", ListKind::Begin, 0, false, pasted("L1\r\nL2\r\nL3\r\nL4\r\n")},
      {"\\data\\list.txt,3", ListKind::End, 0, false, pasted("L1\r\nL2\r\nL3\r\nL4\r\n")},
      {"\\data\\list.txt,s", ListKind::End, 0, false, onClipboard("L1\r\nL2\r\nL3\r\nL4\r\n")},
      {"\\data\\none.txt", ListKind::Begin, 0, false, stopped()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("読込み", c.parameter, c.list, c.pass, c.stepPlay), c.expected)
        << c.parameter << " pass " << c.pass;
  }
}

TEST_F(DataFileStepsTest, CsvRowAndColumnsPasteOrStoreTheValues) {
  ASSERT_EQ(run("CSV   ", "\\data\\rows.csv", ListKind::Repeat, 0), nothing());
  EXPECT_EQ(steps.csvRow(), (std::vector<std::string>{"x", "", "y"}));
  struct Case {
    const char* parameter;
    Result expected;
  };
  const Case cases[] = {
      {"2", pasted("")},
      {"0", pasted("x,,y")},
      {"3", pasted("y")},
      {"4", nothing()},
      {"-1", nothing()},
      {"abc", pasted("x,,y")},
      {"1,!CLIP!", onClipboard("x")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("Column", c.parameter, ListKind::Repeat, 0), c.expected) << c.parameter;
  }
  rig.variables.set("$v$", "old");
  EXPECT_EQ(run("Column", "3,$v$", ListKind::Repeat, 0), nothing());
  EXPECT_EQ(rig.variable("$v$"), "y");
}

TEST_F(DataFileStepsTest, CsvLinesSplitAtEveryCommaAndRunOutLikeDataLines) {
  run("CSV   ", "\\data\\rows.csv", ListKind::Repeat, 1);
  EXPECT_EQ(steps.csvRow(), (std::vector<std::string>{""}));
  run("CSV   ", "\\data\\rows.csv,s", ListKind::Repeat, 2);
  EXPECT_EQ(steps.csvRow(), (std::vector<std::string>{"a", "b", ""}));

  EXPECT_EQ(run("CSV   ", "\\data\\rows.csv,2", ListKind::Repeat, 2), ranOut());
  // Step play at the end of the file changes nothing, not even the row.
  EXPECT_EQ(run("CSV   ", "\\data\\rows.csv,9", ListKind::Repeat, 0, true), nothing());
  EXPECT_EQ(steps.csvRow(), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(run("CSV   ", "\\data\\none.csv", ListKind::Repeat, 0), stopped());
}

}  // namespace
}  // namespace quillon::ops
