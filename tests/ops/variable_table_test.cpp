#include "ops/variable_table.h"

#include <gtest/gtest.h>

#include "ops/environment_variables.h"
#include "platform/cp932.h"
#include "platform/sim/sim_system.h"

namespace quillon::ops {
namespace {

std::vector<std::pair<std::string, std::string>> contents(const VariableTable& table) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const THensu& e : table.entries()) out.emplace_back(e.name, e.value);
  return out;
}

TEST(VariableTable, DefinesChangesAndComparesNamesExactly) {
  VariableTable table;
  table.set("$a$", "1");
  table.set("$A$", "2");  // case matters when defining
  table.set("$a$", "3");
  EXPECT_EQ(contents(table), (decltype(contents(table)){{"$a$", "3"}, {"$A$", "2"}}));
  ASSERT_NE(table.find("$A$"), nullptr);
  EXPECT_EQ(table.find("$A$")->value, "2");
  EXPECT_EQ(table.find("$b$"), nullptr);
}

TEST(VariableTable, DeletedEntryKeepsItsPlaceAndIsNeverReused) {
  VariableTable table;
  table.set("$x$", "1");
  table.set("$y$", "2");
  table.set("$x$", "!NULL!");
  EXPECT_EQ(table.find("$x$"), nullptr);
  table.set("$nope$", "!NULL!");  // deleting an undefined name does nothing
  table.set("$x$", "3");
  EXPECT_EQ(contents(table), (decltype(contents(table)){{"", ""}, {"$y$", "2"}, {"$x$", "3"}}));

  // An empty name must not bring the deleted slot back to life.
  table.set("", "ghost");
  EXPECT_EQ(table.entries().size(), 3u);
  EXPECT_EQ(table.entries()[0].value, "");
  EXPECT_EQ(table.find(""), nullptr);
}

TEST(VariableTable, ErrorCodeIsAnOrdinaryEntry) {
  VariableTable table;
  table.set("$a$", "1");
  table.setErrorCode("NO_ERROR");
  table.setErrorCode("ERROR");
  ASSERT_EQ(table.entries().size(), 2u);
  EXPECT_EQ(table.entries()[1].name, "!ERROR_CODE!");
  EXPECT_EQ(table.find("!ERROR_CODE!")->value, "ERROR");
}

TEST(EnvironmentVariables, DefinesOnePercentNamePerVariable) {
  platform::sim::SimSystem system;
  system.env = {{"PATH", "/usr/bin"}, {"", "skipped"}, {"GREETING", "こんにちは"}};
  VariableTable table;
  table.set("%PATH%", "old");
  defineEnvironmentVariables(table, system);
  EXPECT_EQ(contents(table), (decltype(contents(table)){
                                 {"%PATH%", "/usr/bin"},
                                 {"%GREETING%", cp932::sj("こんにちは")},
                             }));
}

}  // namespace
}  // namespace quillon::ops
