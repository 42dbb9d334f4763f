#include "player/flow_control.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/operation_line.h"
#include "platform/cp932.h"
#include "platform/sim/sim_files.h"
#include "player/jump_target.h"
#include "player/return_point.h"

namespace quillon::player {
namespace {

using cp932::sj;
using Calls = std::vector<std::string>;

std::string stepLine(const char* kindTag, const char* parameter, model::ListKind list) {
  model::StepColumns step;
  step.kindTag = sj(kindTag);
  step.parameter = sj(parameter);
  return model::buildLine(step, list);
}

// A macro with the given list lengths; what the lines do does not matter here.
model::MacroDocument macroOfLengths(int begin, int repeat, int end, int repeatCount = 1) {
  model::MacroDocument document;
  document.begin.assign(begin, stepLine("ｷｰOnly", "b", model::ListKind::Begin));
  document.repeat.assign(repeat, stepLine("ｷｰOnly", "r", model::ListKind::Repeat));
  document.end.assign(end, stepLine("ｷｰOnly", "e", model::ListKind::End));
  document.repeatCount = std::to_string(repeatCount);
  return document;
}

// The player as flow control sees it: every service call is recorded, and
// opening a path loads one of `macros`.
class RecordingHost : public FlowHost {
 public:
  model::MacroDocument& document() override { return current; }
  int currentPass() const override { return pass; }
  int repeatTotal() const override { return total; }
  int repeatCount() const override { return std::stoi(current.repeatCount); }
  int runningListNumber() const override { return list; }
  int currentIndex() const override { return index; }
  bool stepPlaying() const override { return stepPlay; }
  void setLinkFlag(bool on) override { calls.push_back(on ? "link on" : "link off"); }
  void stop() override {
    calls.push_back("stop");
    flow->clearReturnStack();
  }
  void stopForLink() override { calls.push_back("stop for link"); }
  void finish() override { calls.push_back("finish"); }
  bool selectLine(int l, int line) override {
    calls.push_back("select " + std::to_string(l) + "," + std::to_string(line));
    return true;
  }
  void playFromSelected(std::optional<int> p) override {
    calls.push_back(p ? "play pass " + std::to_string(*p) : "play");
  }
  void resumeAfterReturn(int repeatIndex, int repeatTotal) override {
    calls.push_back("resume " + std::to_string(repeatIndex) + "," + std::to_string(repeatTotal));
    flow->popReturnPoint();
  }
  void start() override { calls.push_back("start"); }
  bool openByPath(const std::string& path) override {
    calls.push_back("open " + path);
    const auto it = macros.find(path);
    if (it == macros.end()) return false;
    current = it->second;
    current.path = path;
    return true;
  }
  void newDocument() override {
    calls.push_back("new");
    current = {};
  }
  void warn(const std::string& message) override {
    calls.push_back("warn");
    warnings.push_back(message);
  }

  model::MacroDocument current;
  std::map<std::string, model::MacroDocument> macros;
  int pass = 0;
  int total = 0;
  int list = 1;
  int index = 0;
  bool stepPlay = false;
  FlowControl* flow = nullptr;
  Calls calls;
  std::vector<std::string> warnings;
};

// "!COMMA!" and one variable, as the variable table would expand them.
class TinyExpander : public model::FieldExpander {
 public:
  std::string fullExpansion(std::string_view text) override {
    std::string out(text);
    replaceAll(out, "!COMMA!", ",");
    replaceAll(out, "$DIR$", "/m");
    return out;
  }
  std::string guardedExpansion(std::string_view text) override { return std::string(text); }

 private:
  static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
};

class FlowControlTest : public ::testing::Test {
 protected:
  static constexpr const char* kLinked = "/m/linked.stv";

  FlowControlTest() {
    host.flow = &flow;
    addMacro(kLinked, macroOfLengths(1, 0, 0));
  }

  void addMacro(const std::string& path, model::MacroDocument document) {
    files.store(path, "macro");
    host.macros[path] = std::move(document);
  }
  // The caller is the current document, saved at `path`.
  void openCaller(const std::string& path, model::MacroDocument document) {
    addMacro(path, document);
    host.current = std::move(document);
    host.current.path = path;
  }
  // Runs a "連携Ｃ" at the given position of the macro at `callerPath`.
  void linkFrom(const std::string& callerPath, int list, int index, int total = 0,
                bool stepPlay = false) {
    host.current.path = callerPath;
    host.list = list;
    host.index = index;
    host.total = total;
    host.stepPlay = stepPlay;
    flow.link(sj("連携Ｃ"), kLinked);
    host.stepPlay = false;
    host.calls.clear();
  }
  // The calls without the link flag and the stops for links around them.
  Calls moves() const {
    Calls out;
    for (const std::string& call : host.calls) {
      if (call != "link on" && call != "link off" && call != "stop for link") out.push_back(call);
    }
    return out;
  }

  RecordingHost host;
  platform::sim::SimFiles files;
  TinyExpander expander;
  FlowControl flow{host, files, &expander};
};

// ---- the label table

TEST(LabelTable, TrimmedNamesInListOrderWithoutEmptyOnes) {
  using model::ListKind;
  model::MacroDocument document;
  document.begin = {stepLine("ｷｰOnly", "A", ListKind::Begin),
                    stepLine("ﾗﾍﾞﾙ  ", "  A  ", ListKind::Begin),
                    stepLine("ﾗﾍﾞﾙ  ", "    ", ListKind::Begin)};
  document.repeat = {stepLine("ﾗﾍﾞﾙ  ", "$X$ 先頭", ListKind::Repeat)};
  document.end = {stepLine("ﾗﾍﾞﾙ  ", "A", ListKind::End), sj("0000,0000,0000,ﾗﾍﾞﾙ  ,B")};

  const std::vector<Label> labels = buildLabelTable(document);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0].name, "A");
  EXPECT_EQ(labels[0].list, 1);
  EXPECT_EQ(labels[0].line, 2);
  EXPECT_EQ(labels[1].name, sj("$X$ 先頭"));  // not expanded
  EXPECT_EQ(labels[1].list, 2);
  EXPECT_EQ(labels[2].list, 3);
  EXPECT_EQ(labels[3].name, "B");  // a short line still names its label
  EXPECT_EQ(labels[3].line, 2);

  // The first of equal names wins; names compare byte for byte.
  EXPECT_EQ(findLabel(labels, "A"), &labels[0]);
  EXPECT_EQ(findLabel(labels, "a"), nullptr);
  EXPECT_EQ(findLabel(labels, ""), nullptr);
}

// ---- where a jump parameter leads

// One jump parameter and the situation it is resolved in: Begin 4 lines,
// Repeat 5, End `endLength`; what it must lead to.
struct JumpCase {
  const char* name;
  std::vector<const char*> fields;
  int currentPass;
  int repeatCount;
  int endLength;
  JumpTarget::Kind kind;
  int list = 0;
  int line = 0;
  std::optional<int> pass = std::nullopt;
};

void expectJumps(const std::vector<JumpCase>& cases, const std::vector<Label>* labels) {
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    model::TArrStr fields;
    for (const char* field : c.fields) fields.push_back(sj(field));
    const JumpSituation situation{c.currentPass, c.repeatCount, {4, 5, c.endLength}, labels};
    const JumpTarget target = resolveJump(fields, situation);
    EXPECT_EQ(target.kind, c.kind);
    if (c.kind != JumpTarget::Kind::Line) continue;
    EXPECT_EQ(target.list, c.list);
    EXPECT_EQ(target.line, c.line);
    EXPECT_EQ(target.pass, c.pass);
  }
}

TEST(ResolveJump, Targets) {
  const std::vector<Label> labels = {{"A", 1, 2}, {"R", 2, 3}, {"A", 3, 1}};
  using K = JumpTarget::Kind;
  // Repeat count 5.
  const std::vector<JumpCase> cases = {
      {"Begin line", {"1", "2"}, 0, 5, 3, K::Line, 1, 2},
      {"End line", {"3", "3"}, 4, 5, 3, K::Line, 3, 3},
      {"Repeat from Begin: pass 1", {"2", "3"}, 0, 5, 3, K::Line, 2, 3, 1},
      {"Repeat in the current pass", {"2", "1"}, 3, 5, 3, K::Line, 2, 1, 4},
      {"relative +1 in pass 2", {"2", "1", "+1"}, 1, 5, 3, K::Line, 2, 1, 3},
      {"relative -1 in pass 2", {"2", "1", "-1"}, 1, 5, 3, K::Line, 2, 1, 1},
      {"relative -2 in pass 2", {"2", "1", "-2"}, 1, 5, 3, K::Stop},
      {"relative +4 in pass 2: End", {"2", "1", "+4"}, 1, 5, 3, K::Line, 3, 1},
      {"relative +4, End empty", {"2", "1", "+4"}, 1, 5, 0, K::Stop},
      {"relative without number is +1", {"2", "1", "+"}, 1, 5, 3, K::Line, 2, 1, 3},
      {"absolute pass", {"2", "5", "5"}, 0, 5, 3, K::Line, 2, 5, 5},
      {"absolute pass beyond the count", {"2", "1", "6"}, 0, 5, 3, K::Stop},
      {"absolute pass 0", {"2", "1", "0"}, 0, 5, 3, K::Stop},
      {"absolute pass not a number is 1", {"2", "1", "x"}, 2, 5, 3, K::Line, 2, 1, 1},
      {"label", {"ﾗﾍﾞﾙ指定", "A"}, 0, 5, 3, K::Line, 1, 2},
      {"label with a pass", {"ﾗﾍﾞﾙ指定", "R", "+1"}, 0, 5, 3, K::Line, 2, 3, 2},
      {"label not found", {"ﾗﾍﾞﾙ指定", "Z"}, 0, 5, 3, K::Stop},
      {"label differs in case", {"ﾗﾍﾞﾙ指定", "a"}, 0, 5, 3, K::Stop},
      {"label without name", {"ﾗﾍﾞﾙ指定", ""}, 0, 5, 3, K::Stop},
      {"list 0", {"0", "1"}, 0, 5, 3, K::Stop},
      {"list 4", {"4", "1"}, 0, 5, 3, K::Stop},
      {"line 0", {"1", "0"}, 0, 5, 3, K::Stop},
      {"beyond the list", {"1", "5"}, 0, 5, 3, K::Stop},
      {"list not a number", {"x", "1"}, 0, 5, 3, K::Stop},
      {"one field", {"1"}, 0, 5, 3, K::Stop},
      {"empty", {""}, 0, 5, 3, K::Stop},
      {"stop", {"停止"}, 0, 5, 3, K::Stop},
      {"end of file", {"ﾌｧｲﾙ終了"}, 0, 5, 3, K::EndOfFile},
      {"end of file with more fields", {"ﾌｧｲﾙ終了", "1"}, 0, 5, 3, K::EndOfFile},
  };
  expectJumps(cases, &labels);
}

TEST(ResolveJump, RepeatTargetNeverLiesBeyondTheLastPass) {
  // From the End list the pass counter may already stand past the last pass.
  const JumpSituation situation{5, 5, {0, 2, 1}, nullptr};
  const JumpTarget target = resolveJump({"2", "1"}, situation);
  ASSERT_EQ(target.kind, JumpTarget::Kind::Line);
  EXPECT_EQ(target.pass, 5);
}

TEST(ResolveJump, ExtremePassNumbersNeitherWrapNorReplayTheRepeatList) {
  constexpr int kMax = std::numeric_limits<int>::max();
  using K = JumpTarget::Kind;
  const std::vector<JumpCase> cases = {
      {"max offset in pass 1: End", {"2", "1", "+2147483647"}, 0, 5, 3, K::Line, 3, 1},
      {"max offset in pass 2: End", {"2", "1", "+2147483647"}, 1, 5, 3, K::Line, 3, 1},
      {"max offset, End empty", {"2", "1", "+2147483647"}, 0, 5, 0, K::Stop},
      {"max offset, max count", {"2", "1", "+2147483647"}, 0, kMax, 3, K::Line, 3, 1},
      {"+1 in the last of max passes", {"2", "1", "+1"}, kMax - 1, kMax, 3, K::Line, 3, 1},
      {"+0 in the last of max passes", {"2", "1", "+0"}, kMax - 1, kMax, 3, K::Line, 2, 1, kMax},
      {"min offset", {"2", "1", "-2147483648"}, 4, 5, 3, K::Stop},
      {"min offset in the last pass", {"2", "1", "-2147483648"}, kMax - 1, kMax, 3, K::Stop},
      {"back to pass 1", {"2", "1", "-2147483646"}, kMax - 1, kMax, 3, K::Line, 2, 1, 1},
      {"no pass field after max passes", {"2", "1"}, kMax, kMax, 3, K::Line, 2, 1, kMax},
      {"max absolute pass", {"2", "1", "2147483647"}, 0, 5, 3, K::Stop},
      {"min absolute pass", {"2", "1", "-2147483648"}, 0, 5, 3, K::Stop},
  };
  expectJumps(cases, nullptr);
}

// ---- return stack entries

TEST(ReturnPoint, ReadBack) {
  struct Case {
    const char* entry;
    ReturnPoint expected;
  };
  const std::vector<Case> cases = {
      {"/m/a.stv,2,3,7", {"/m/a.stv", 2, 3, 7}},
      {"  /m/a.stv,1, 4 ,0  ", {"/m/a.stv", 1, 4, 0}},
      {"/m/a,b,,c.stv,3,1,0", {"/m/a,b,,c.stv", 3, 1, 0}},  // commas stay in the path
      {"/m/a.stv,x,3,", {"/m/a.stv", 0, 3, 0}},
      {"/m/a.stv,0,0,0", {"/m/a.stv", 0, 0, 0}},
      {"/m/a.stv,2", {"/m/a.stv", 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(parseReturnPoint(c.entry), c.expected);
  }
  const ReturnPoint point{"/m/a,b.stv", 2, 4, 9};
  EXPECT_EQ(formatReturnPoint(point), "/m/a,b.stv,2,4,9");
  EXPECT_EQ(parseReturnPoint(formatReturnPoint(point)), point);
}

// ---- jumps

TEST_F(FlowControlTest, JumpPlaysOnUnderTheLinkFlag) {
  host.current = macroOfLengths(2, 3, 1, 5);
  host.list = 2;
  host.pass = 1;
  flow.jump("2,1,+1");
  EXPECT_EQ(host.calls,
            (Calls{"link on", "stop for link", "select 2,1", "play pass 3", "link off"}));

  host.calls.clear();
  flow.jump("3,1");  // the End list takes no pass
  EXPECT_EQ(moves(), (Calls{"select 3,1", "play"}));
}

TEST_F(FlowControlTest, JumpInStepPlayOnlySelects) {
  host.current = macroOfLengths(2, 3, 1);
  host.stepPlay = true;
  flow.jump("2,2");
  // Step play ends here; its stop is an ordinary one, so no link flag is held.
  EXPECT_EQ(host.calls, (Calls{"stop for link", "select 2,2", "link off"}));
}

TEST_F(FlowControlTest, JumpFieldsAreExpandedAfterTheSplit) {
  host.current = macroOfLengths(0, 0, 0);
  host.current.end = {stepLine("ｷｰOnly", "", model::ListKind::End),
                      stepLine("ﾗﾍﾞﾙ  ", "A,B", model::ListKind::End)};
  flow.rebuildLabels();
  flow.jump(sj("ﾗﾍﾞﾙ指定,A!COMMA!B"));
  EXPECT_EQ(moves(), (Calls{"select 3,2", "play"}));
}

TEST_F(FlowControlTest, JumpToALabelWithoutNameStops) {
  host.current = macroOfLengths(1, 0, 0);
  host.current.begin.push_back(stepLine("ﾗﾍﾞﾙ  ", "", model::ListKind::Begin));
  flow.rebuildLabels();
  EXPECT_TRUE(flow.labels().empty());
  flow.jump(sj("ﾗﾍﾞﾙ指定,"));
  EXPECT_EQ(host.calls, (Calls{"stop"}));
}

TEST_F(FlowControlTest, StopAndEndOfFile) {
  host.current = macroOfLengths(1, 1, 1);
  flow.jump(sj("停止"));
  flow.jump("9,1");
  // Not called by another macro: the run finishes as at the end of the End list.
  flow.jump(sj("ﾌｧｲﾙ終了"));
  EXPECT_EQ(host.calls, (Calls{"stop", "stop", "finish"}));
}

// ---- links

TEST_F(FlowControlTest, LinkAOnlyLoads) {
  openCaller("/m/caller.stv", macroOfLengths(1, 0, 0));
  addMacro("/m/other.stv", macroOfLengths(3, 0, 0));
  flow.link(sj("連携Ａ"), "/m/other.stv,1,2");
  EXPECT_EQ(host.calls, (Calls{"link on", "stop for link", "open /m/other.stv", "link off"}));
  EXPECT_EQ(host.current.path, "/m/other.stv");
  EXPECT_FALSE(flow.hasReturnPoint());
}

TEST_F(FlowControlTest, LinkBStartsAtTheTargetOrFromTheBeginning) {
  addMacro("/m/other.stv", macroOfLengths(3, 2, 1));
  struct Case {
    const char* parameter;
    Calls moves;
  };
  const std::vector<Case> cases = {
      {"/m/other.stv", {"open /m/other.stv", "start"}},
      {"/m/other.stv,2,2", {"open /m/other.stv", "select 2,2", "play"}},
      {"/m/other.stv,0,2", {"warn", "new", "stop"}},        // half a target: all of it is the path
      {"/m/other.stv,3,2", {"open /m/other.stv", "stop"}},  // beyond the End list
      {"/m/other.stv,4,1", {"open /m/other.stv", "stop"}},  // no such list
      {"/m/other.stv,1,-1", {"open /m/other.stv", "stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    host.calls.clear();
    flow.link(sj("連携Ｂ"), c.parameter);
    EXPECT_EQ(moves(), c.moves);
    EXPECT_EQ(host.calls.back(), c.moves.back() == "stop" ? "stop" : "link off");
  }
}

TEST_F(FlowControlTest, LinkPathForms) {
  addMacro("/m/a,b.stv", macroOfLengths(1, 0, 0));
  addMacro("/m/sub/x.stv", macroOfLengths(1, 0, 0));
  addMacro("/work/rel.stv", macroOfLengths(1, 0, 0));
  addMacro("/m/連携先.stv", macroOfLengths(1, 0, 0));
  struct Case {
    const char* parameter;
    const char* opened;
  };
  const std::vector<Case> cases = {
      {"/m/a,b.stv", "/m/a,b.stv"},            // without a target the commas are the path's
      {"/m/a!COMMA!b.stv,1,1", "/m/a,b.stv"},  // with one, a comma is written !COMMA!
      {"$DIR$/sub/x.stv", "/m/sub/x.stv"},     // variables, also without a target
      {"\\m\\sub\\x.stv", "/m/sub/x.stv"},     // written on Windows
      {"rel.stv", "/work/rel.stv"},            // the macro's folder
      {"/m/連携先.stv", "/m/連携先.stv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    host.calls.clear();
    flow.link(sj("連携Ａ"), sj(c.parameter));
    EXPECT_EQ(moves(), Calls{std::string("open ") + c.opened});
  }
}

TEST_F(FlowControlTest, MissingLinkFileWarnsAndLeavesANewDocument) {
  openCaller("/m/caller.stv", macroOfLengths(2, 0, 0));
  files.folders.insert("/m/folder.stv");
  for (const char* parameter : {"/m/none.stv", "/m/folder.stv,1,1", ""}) {
    SCOPED_TRACE(parameter);
    host.calls.clear();
    host.warnings.clear();
    flow.link(sj("連携Ｃ"), parameter);
    EXPECT_EQ(host.calls, (Calls{"link on", "stop for link", "warn", "new", "link off", "stop"}));
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0], sj("連携に指定した設定ﾌｧｲﾙが見つかりません。\r\n"
                                   "もう一度ご確認の上、設定し直して下さい。\r\n"));
    EXPECT_FALSE(flow.hasReturnPoint());  // the stop emptied the stack
  }
}

TEST_F(FlowControlTest, LinkFileThatFailsToLoadStops) {
  files.store("/m/broken.stv", "not a macro");  // exists, but the host cannot load it
  flow.link(sj("連携Ｂ"), "/m/broken.stv");
  EXPECT_EQ(host.calls,
            (Calls{"link on", "stop for link", "open /m/broken.stv", "link off", "stop"}));
}

TEST_F(FlowControlTest, LinkCPushesWhereItCameFrom) {
  openCaller("/m/caller.stv", macroOfLengths(6, 3, 1));
  addMacro("/m/other.stv", macroOfLengths(1, 0, 0));
  struct Case {
    int list;
    int index;
    int total;
    bool stepPlay;
    const char* entry;
  };
  const std::vector<Case> cases = {
      {1, 4, 0, false, "/m/caller.stv,1,4,0"},
      {2, 2, 8, false, "/m/caller.stv,2,2,8"},
      {3, 0, 9, false, "/m/caller.stv,3,0,0"},
      {2, 2, 8, true, "/m/caller.stv,0,0,0"},
  };
  for (const Case& c : cases) {
    host.current.path = "/m/caller.stv";
    host.list = c.list;
    host.index = c.index;
    host.total = c.total;
    host.stepPlay = c.stepPlay;
    flow.clearReturnStack();
    flow.link(sj("連携Ｃ"), "/m/other.stv");
    EXPECT_EQ(flow.returnStack(), std::vector<std::string>{c.entry});
  }
}

// ---- returns

TEST_F(FlowControlTest, LinkCFromBeginLine5ReturnsToLine6) {
  openCaller("/m/caller.stv", macroOfLengths(7, 2, 1));
  addMacro("/m/other.stv", macroOfLengths(4, 0, 1));
  host.list = 1;
  host.index = 4;
  flow.link(sj("連携Ｃ"), "/m/other.stv,1,3");
  EXPECT_EQ(moves(), (Calls{"open /m/other.stv", "select 1,3", "play"}));

  host.calls.clear();
  flow.returnToCaller();  // the linked macro's End list ran out
  EXPECT_EQ(host.calls, (Calls{"link on", "stop for link", "open /m/caller.stv", "link off",
                               "select 1,6", "resume -1,-1"}));
  EXPECT_FALSE(flow.hasReturnPoint());
}

TEST_F(FlowControlTest, LinkCAsLastRepeatLineReturnsInTheNextPass) {
  openCaller("/m/caller.stv", macroOfLengths(1, 2, 1, 3));
  addMacro("/m/other.stv", macroOfLengths(1, 0, 0));
  host.list = 2;
  host.index = 1;
  host.total = 1;  // pass 1 of 3
  flow.link(sj("連携Ｃ"), "/m/other.stv");
  host.calls.clear();
  flow.returnToCaller();
  EXPECT_EQ(moves(), (Calls{"open /m/caller.stv", "select 2,1", "play pass 2"}));
  EXPECT_FALSE(flow.hasReturnPoint());
}

TEST_F(FlowControlTest, WhereAReturnContinues) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    int list, index, total;  // where the link was
    int begin, repeat, end, repeatCount;
    Calls moves;
  };
  const std::vector<Case> cases = {
      {"Begin, next line", 1, 0, 0, 2, 1, 1, 1, {"select 1,2", "resume -1,-1"}},
      {"Begin, last line", 1, 1, 0, 2, 1, 1, 1, {"select 2,1", "resume -1,-1"}},
      {"Begin, no Repeat", 1, 1, 0, 2, 0, 1, 1, {"select 3,1", "resume -1,-1"}},
      {"Begin, nothing after", 1, 1, 0, 2, 0, 0, 1, {"finish"}},
      {"Repeat, next line", 2, 0, 3, 1, 3, 1, 3, {"select 2,2", "resume 0,3"}},
      {"Repeat, last line, next pass", 2, 2, 5, 1, 3, 1, 3, {"select 2,1", "play pass 3"}},
      {"Repeat, last line of last pass", 2, 2, 8, 1, 3, 1, 3, {"select 3,1", "resume 2,8"}},
      {"Repeat, last, End empty", 2, 2, 8, 1, 3, 0, 3, {"finish"}},
      // Counts whose product with the list length passes the limit of int.
      {"Repeat, 10^9 passes", 2, 2, 5, 1, 3, 1, 1'000'000'000, {"select 2,1", "play pass 3"}},
      {"Repeat, total at max", 2, 0, kMax, 1, 1, 1, kMax, {"select 3,1", "resume 0,2147483647"}},
      {"End, next line", 3, 0, 0, 1, 1, 2, 1, {"select 3,2", "resume -1,-1"}},
      {"End, last line", 3, 1, 0, 1, 1, 2, 1, {"finish"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addMacro("/m/c.stv", macroOfLengths(c.begin, c.repeat, c.end, c.repeatCount));
    linkFrom("/m/c.stv", c.list, c.index, c.total);
    flow.returnToCaller();
    Calls expected{"open /m/c.stv"};
    expected.insert(expected.end(), c.moves.begin(), c.moves.end());
    EXPECT_EQ(moves(), expected);
    EXPECT_FALSE(flow.hasReturnPoint());
  }
}

TEST_F(FlowControlTest, AReturnWithNothingLeftPassesOnToTheNextCaller) {
  addMacro("/m/outer.stv", macroOfLengths(3, 0, 0));
  addMacro("/m/inner.stv", macroOfLengths(2, 0, 0));
  linkFrom("/m/outer.stv", 1, 0);
  linkFrom("/m/inner.stv", 1, 1);  // its last line
  ASSERT_EQ(flow.returnStack().size(), 2u);

  flow.returnToCaller();
  EXPECT_EQ(moves(),
            (Calls{"open /m/inner.stv", "open /m/outer.stv", "select 1,2", "resume -1,-1"}));
  EXPECT_FALSE(flow.hasReturnPoint());
}

TEST_F(FlowControlTest, EndOfFileReturnsToTheCaller) {
  addMacro("/m/outer.stv", macroOfLengths(3, 0, 0));
  linkFrom("/m/outer.stv", 1, 1);
  flow.jump(sj("ﾌｧｲﾙ終了"));
  EXPECT_EQ(moves(), (Calls{"open /m/outer.stv", "select 1,3", "resume -1,-1"}));
}

TEST_F(FlowControlTest, ReturnThatCannotOpenOrReadItsEntry) {
  addMacro("/m/c.stv", macroOfLengths(2, 0, 0));
  struct Case {
    const char* caller;
    int list;
    bool stepPlay;
    Calls moves;
    bool entryRemains;
  };
  const std::vector<Case> cases = {
      {"/m/gone.stv", 1, false, {"open /m/gone.stv", "stop"}, false},
      // Pushed in step play: the return only stops.
      {"/m/c.stv", 1, true, {"open /m/c.stv", "stop"}, false},
      // Not a list: the player stays stopped and the entry stays.
      {"/m/c.stv", 7, false, {"open /m/c.stv"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    flow.clearReturnStack();
    linkFrom(c.caller, c.list, 0, 0, c.stepPlay);
    flow.returnToCaller();
    EXPECT_EQ(moves(), c.moves);
    EXPECT_EQ(flow.hasReturnPoint(), c.entryRemains);
  }
}

}  // namespace
}  // namespace quillon::player
