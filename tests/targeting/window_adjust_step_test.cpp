// The adjust step on the simulated window list, and the text under the
// pointer read from simulated controls.
#include "targeting/window_adjust_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "support/comma_expander.h"

namespace quillon::targeting {
namespace {

using cp932::sj;
using platform::WindowId;

struct AdjustRig {
  AdjustRig() {
    main = desk.windows.add("Stavo", "TfrmStav");
    editor = desk.windows.add(sj("メモ帳"), "Edit");
    other = desk.windows.add("other", "Other");
    desk.windows.place(main, 0, 0, 50, 50);
    for (WindowId id : {editor, other}) desk.windows.place(id, 100, 100, 300, 200);
    desk.windows.active = editor;
    step.emplace(WindowAdjustServices{
        desk.windows, desk.screen, &desk.controls, sinks, &expander, {main, main}});
  }

  // The requests as "action id".
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    for (const auto& r : desk.windows.requests)
      out.push_back(r.action + " " + std::to_string(r.id));
    return out;
  }

  platform::sim::SimDesktop desk;
  ops::VariableTable variables;
  ops::ValueSinks sinks{desk.clipboard, variables};
  model::testing::CommaExpander expander;
  WindowId main = 0, editor = 0, other = 0;
  std::optional<WindowAdjustStep> step;
};

TEST(WindowAdjustStep, PlacesMaximisesOrMinimisesTheWindowItNames) {
  struct Case {
    std::string parameter;
    std::vector<std::string> requests;  // with "E" for the editor, "O" for the other window
  };
  const std::vector<Case> cases = {
      {"10,20,800,600", {"normal E", "moveResize E"}},
      {"0,0,9999,9999", {"maximize E"}},
      {"0,0,0,0", {"minimize E"}},
      {"5,5,0,300", {"normal E", "moveResize E"}},
      {"0,0,9999,600", {"normal E", "moveResize E"}},
      {"a,b,c,d", {"minimize E"}},  // not numbers: 0
      {"10,20,800,600,other", {"normal O", "moveResize O"}},
      {"10,20,800,600,oth", {}},    // the exact title only
      {"10,20,800,600,Stavo", {}},  // never our own window
      {"10,20,800,600,", {}},       // an empty title names no window
      {"10,20,800", {}},            // fewer than four fields
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    AdjustRig rig;
    rig.step->adjust(c.parameter);
    std::vector<std::string> expected;
    for (std::string r : c.requests) {
      const char who = r.back();
      r.pop_back();
      expected.push_back(r + std::to_string(who == 'E' ? rig.editor : rig.other));
    }
    EXPECT_EQ(rig.requests(), expected);
  }
  AdjustRig placed;
  placed.step->adjust("10,20,800,600");
  const platform::WindowInfo* w = placed.desk.windows.find(placed.editor);
  EXPECT_EQ((std::vector<int>{w->left, w->top, w->width, w->height}),
            (std::vector<int>{10, 20, 800, 600}));
  // Minimised while maximised: placed at its normal size all the same.
  AdjustRig iconic;
  platform::WindowInfo* e = iconic.desk.windows.find(iconic.editor);
  e->maximized = e->minimized = true;
  iconic.step->adjust("10,20,800,600");
  EXPECT_FALSE(e->maximized || e->minimized);
  // The active window being our own: nothing.
  AdjustRig own;
  own.desk.windows.active = own.main;
  own.step->adjust("0,0,0,0");
  EXPECT_TRUE(own.requests().empty());
}

TEST(WindowAdjustStep, TextUnderThePointerIsTheInnermostControlsElseTheTitle) {
  AdjustRig rig;
  // The editor at 100,100 300x200 is in front of the other window; a button inside it, a label
  // inside the button, a hidden field over all of it.
  const auto button = rig.desk.controls.add(rig.editor, "Button", sj("保存"));
  const auto label = rig.desk.controls.add(rig.editor, "Static", "Save now");
  const auto hidden = rig.desk.controls.add(rig.editor, "Edit", "secret", false);
  auto place = [&](platform::ControlId id, int depth, int l, int t, int w, int h) {
    platform::ControlInfo& info = rig.desk.controls.find(id)->info;
    info.depth = depth;
    info.left = l, info.top = t, info.width = w, info.height = h;
  };
  place(button, 1, 120, 120, 100, 40);
  place(label, 2, 130, 125, 50, 20);
  place(hidden, 3, 100, 100, 300, 200);

  EXPECT_EQ(rig.step->textAt({140, 130}), "Save now");
  EXPECT_EQ(rig.step->textAt({210, 150}), sj("保存"));
  EXPECT_EQ(rig.step->textAt({350, 250}), sj("メモ帳")) << "the front window's title";
  EXPECT_EQ(rig.step->textAt({5, 5}), "Stavo");
  EXPECT_EQ(rig.step->textAt({1000, 1000}), "");

  // Where it goes: "$name$" a variable, anything else the clipboard.
  rig.desk.screen.pointer = {140, 130};
  rig.step->textUnderPointer("$label$");
  ASSERT_NE(rig.variables.find("$label$"), nullptr);
  EXPECT_EQ(rig.variables.find("$label$")->value, "Save now");
  rig.desk.screen.pointer = {210, 150};
  rig.step->textUnderPointer("label");
  EXPECT_EQ(rig.desk.clipboard.content, sj("保存"));

  // At most 511 bytes, never half a character.
  std::string longText = "a";
  for (int i = 0; i < 300; ++i) longText += sj("あ");
  rig.desk.controls.find(label)->info.text = longText;
  EXPECT_EQ(rig.step->textAt({140, 130}).size(), 511u);
}

}  // namespace
}  // namespace quillon::targeting
