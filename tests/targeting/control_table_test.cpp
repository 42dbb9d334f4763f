#include "targeting/control_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"

namespace quillon::targeting {
namespace {

using cp932::sj;

platform::ControlInfo control(std::string className, std::string text = {}) {
  platform::ControlInfo c;
  c.className = std::move(className);
  c.text = std::move(text);
  return c;
}

std::vector<std::string> namesOf(const std::vector<platform::ControlInfo>& controls) {
  std::vector<std::string> names;
  for (const ControlEntry& e : controlTable(controls)) names.push_back(e.name);
  return names;
}

TEST(ControlTable, NamesByClassWithOccurrenceNumbers) {
  struct Case {
    const char* what;
    std::vector<platform::ControlInfo> controls;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"three edits",
       {control("Edit"), control("Edit"), control("Edit")},
       {"Edit", "Edit(2)", "Edit(3)"}},
      {"a label reading Edit first",
       {control("Static", "Edit"), control("Edit"), control("Edit")},
       {"Static", "Edit(2)", "Edit(3)"}},
      {"a label reading Edit(2) takes that name too",
       {control("Edit"), control("Static", "Edit(2)"), control("Edit")},
       {"Edit", "Static", "Edit(3)"}},
      {"classes counted apart",
       {control("Button", "OK"), control("Edit"), control("Button"), control("Edit")},
       {"Button", "Edit", "Button(2)", "Edit(2)"}},
      // Only earlier texts count: a control's own text does not take its name.
      {"own text", {control("Static", "Static"), control("Static")}, {"Static", "Static(2)"}},
      {"a later text does not rename",
       {control("Edit"), control("Static", "Edit")},
       {"Edit", "Static"}},
      {"double-byte class and text",
       {control("Static", sj("ボタン")), control(sj("ボタン"))},
       {"Static", sj("ボタン") + "(2)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(namesOf(c.controls), c.names) << c.what;
}

TEST(ControlTable, ManyControlsOfOneClassGetEveryNumberOnce) {
  std::vector<platform::ControlInfo> controls(300, control("Edit"));
  controls[5].className = "Static";
  controls[5].text = "Edit(200)";
  const std::vector<std::string> names = namesOf(controls);
  EXPECT_EQ(names[4], "Edit(5)");
  EXPECT_EQ(names[6], "Edit(6)");
  EXPECT_EQ(names[199], "Edit(199)");
  EXPECT_EQ(names[200], "Edit(201)");  // "Edit(200)" was the label's text
  EXPECT_EQ(names[299], "Edit(300)");
}

TEST(ControlTable, FindsTheFirstEntryOfAName) {
  const auto table = controlTable({control("Edit", "a"), control("Edit", "b")});
  ASSERT_NE(findEntry(table, "Edit(2)"), nullptr);
  EXPECT_EQ(findEntry(table, "Edit(2)")->control.text, "b");
  EXPECT_EQ(findEntry(table, "edit"), nullptr);
  EXPECT_EQ(findEntry(table, "Edit(3)"), nullptr);
}

TEST(ControlTable, HandleText) {
  EXPECT_EQ(handleText(0x1A2B), "$00001A2B");
  EXPECT_EQ(handleText(0x123456789ULL), "$123456789");
}

}  // namespace
}  // namespace quillon::targeting
