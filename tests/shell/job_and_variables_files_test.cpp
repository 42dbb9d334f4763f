#include <gtest/gtest.h>

#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"
#include "shell/job_file.h"
#include "shell/variables_file.h"

namespace quillon::shell {
namespace {

TEST(JobFile, ReadsEverySectionWithWindowsProfileRules) {
  const JobFile job = parseJobFile(
      "[file]\r\nName = sub\\night run.stv\r\n"
      "[Repeat]\r\nvalue=12\r\n"
      "[Internal]\r\nAutoPlay=0\r\nAutoExit=yes\r\n"  // not a number: the default
      "[Var]\r\nname1=$a$\r\nvalue1=\"one, two\"\r\nname3=$c$\r\nvalue3=3\r\n",
      "/jobs/");
  EXPECT_EQ(job.macroPath, "/jobs/sub/night run.stv");
  EXPECT_EQ(job.repeatCount, 12);
  EXPECT_FALSE(job.autoPlay);
  EXPECT_TRUE(job.autoExit);
  // name2 is missing, so name3 is never reached.
  const std::vector<VariablePair> expected = {{"$a$", "one, two"}};
  EXPECT_EQ(job.variables, expected);
}

TEST(JobFile, EmptyFileForcesBothFlagsAndNamesNoMacro) {
  const JobFile job = parseJobFile("", "/jobs/");
  EXPECT_EQ(job.macroPath, "");
  EXPECT_EQ(job.repeatCount, 0);
  EXPECT_TRUE(job.autoPlay);
  EXPECT_TRUE(job.autoExit);
  EXPECT_TRUE(job.variables.empty());

  EXPECT_EQ(parseJobFile("[File]\nname=/abs/" + cp932::sj("表.stv"), "/jobs/").macroPath,
            "/abs/表.stv");  // the 0x5C trail byte of 表 is no separator
}

class VariablesFile : public ::testing::Test {
 protected:
  platform::sim::SimSystem system;
  platform::sim::SimClipboard clipboard;
  ops::VariableTable variables;
  ops::Placeholders placeholders{system};
  ops::Substituter substituter{variables, clipboard, placeholders};
};

TEST_F(VariablesFile, DefinesTwoFieldLinesAndFillsTheClipboard) {
  variables.set("$host$", "srv");
  applyVariablesFile(
      "$user$,taro\r\n"
      "ignored line\n"
      "$a$,1,2\r"                    // three fields: ignored
      "$path$,\\\\$host$\\$user$\n"  // expanded with the lines before
      "$list$,x!COMMA!y\r\n"
      "!CLIP!," +
          cp932::sj("クリップ") +
          "\r\n"
          "\r\n",
      variables, clipboard, &substituter);
  EXPECT_EQ(variables.find("$user$")->value, "taro");
  EXPECT_EQ(variables.find("$path$")->value, "\\\\srv\\taro");
  EXPECT_EQ(variables.find("$list$")->value, "x,y");
  EXPECT_EQ(variables.find("$a$"), nullptr);
  EXPECT_EQ(variables.find("!CLIP!"), nullptr);
  EXPECT_EQ(clipboard.content, cp932::sj("クリップ"));
}

TEST_F(VariablesFile, ZeroByteEndsTheText) {
  applyVariablesFile(std::string("$a$,1\n\0$b$,2\n", 13), variables, clipboard, &substituter);
  EXPECT_NE(variables.find("$a$"), nullptr);
  EXPECT_EQ(variables.find("$b$"), nullptr);
}

}  // namespace
}  // namespace quillon::shell
