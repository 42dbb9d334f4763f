#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace quillon::shell {
namespace {

using Args = std::vector<std::string>;
using Kind = CommandLineError::Kind;

struct Accepted {
  Args args;
  StartForm form;
  std::string file;
  std::string extra;  // the variables or job file
  int repeatCount = 0;
};

TEST(CommandLine, SelectsTheFormFromTheFirstArgument) {
  const std::vector<Accepted> cases = {
      {{}, StartForm::Default, "", ""},
      {{"a.stv"}, StartForm::Open, "a.stv", ""},
      {{"/m/My Macro.stv"}, StartForm::Open, "/m/My Macro.stv", ""},  // one argument, blanks kept
      {{"-e", "a.stv"}, StartForm::Edit, "a.stv", ""},
      {{"-s", "a.stv"}, StartForm::Play, "a.stv", ""},
      {{"-vvars.csv", "a.stv"}, StartForm::Variables, "a.stv", "vars.csv"},
      {{"-r5", "a.stv"}, StartForm::Repeat, "a.stv", "", 5},
      {{"-r0", "a.stv"}, StartForm::Repeat, "a.stv", "", 0},    // keeps the file's count
      {{"-r-3", "a.stv"}, StartForm::Repeat, "a.stv", "", -3},  // likewise
      {{"-rten", "a.stv"}, StartForm::Repeat, "a.stv", "", 1},  // not a number gives 1
      {{"-r", "a.stv"}, StartForm::Repeat, "a.stv", "", 1},
      {{"-r99999999999", "a.stv"}, StartForm::Repeat, "a.stv", "", 1},
      {{"-mjob.ini"}, StartForm::Job, "", "job.ini"},
      {{"-t", "a.stv"}, StartForm::AutoRun, "a.stv", ""},
      {{"-tanything", "a.stv"}, StartForm::AutoRun, "a.stv", ""},  // first two characters count
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto parsed = parseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const CommandLine& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.form, c.form);
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.variablesFile + line.jobFile, c.extra);
    EXPECT_EQ(line.repeatCount, c.repeatCount);
    EXPECT_TRUE(line.variables.empty());
  }
}

TEST(CommandLine, VariablePairsAnywhereAreTakenOutInOrder) {
  const auto parsed =
      parseCommandLine({"$who$", "太郎", "-s", "a.stv", "$n$", "-e", "$$", "x$", "$a$", "$b$"});
  // "$$" is no name (it would match every "$$" of every step), so it ends up
  // an argument the form does not take.
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
  EXPECT_EQ(std::get<CommandLineError>(parsed), (CommandLineError{Kind::UnexpectedArgument, "$$"}));

  const auto ok = parseCommandLine({"$who$", "太郎", "-s", "a.stv", "$n$", "-e", "$a$", "$b$"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(ok));
  const CommandLine& line = std::get<CommandLine>(ok);
  EXPECT_EQ(line.form, StartForm::Play);
  EXPECT_EQ(line.file, "a.stv");
  const std::vector<VariablePair> expected = {
      {"$who$", cp932::sj("太郎")}, {"$n$", "-e"}, {"$a$", "$b$"}};
  EXPECT_EQ(line.variables, expected);

  // Pairs alone leave the start without a file: the start-up file or template.
  const auto only = parseCommandLine({"$x$", "1"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(only));
  EXPECT_EQ(std::get<CommandLine>(only).form, StartForm::Default);
}

TEST(CommandLine, RefusesWhatItCannotFollow) {
  const std::vector<std::pair<Args, CommandLineError>> cases = {
      {{"-s"}, {Kind::MissingFile, "-s"}},
      {{"-e", ""}, {Kind::MissingFile, "-e"}},
      {{"-t"}, {Kind::MissingFile, "-t"}},
      {{"-r3"}, {Kind::MissingFile, "-r3"}},
      {{"-vv.csv"}, {Kind::MissingFile, "-vv.csv"}},
      {{""}, {Kind::MissingFile, ""}},
      {{"-v", "a.stv"}, {Kind::MissingVariablesFile, "-v"}},
      {{"-m"}, {Kind::MissingJobFile, "-m"}},
      {{"-ea.stv"}, {Kind::UnknownOption, "-ea.stv"}},  // "-e" must stand alone
      {{"-x", "a.stv"}, {Kind::UnknownOption, "-x"}},
      {{"-S", "a.stv"}, {Kind::UnknownOption, "-S"}},
      {{"-", "a.stv"}, {Kind::UnknownOption, "-"}},
      // An unquoted path with a blank arrives in two pieces.
      {{"-s", "/home/me/My", "Macro.stv"}, {Kind::UnexpectedArgument, "Macro.stv"}},
      {{"a.stv", "b.stv"}, {Kind::UnexpectedArgument, "b.stv"}},
      {{"-mjob.ini", "a.stv"}, {Kind::UnexpectedArgument, "a.stv"}},
      {{"a.stv", "$x$"}, {Kind::VariableWithoutValue, "$x$"}},
      {{"$x$", "\xF0\x9F\x98\x80"}, {Kind::NotCp932, "\xF0\x9F\x98\x80"}},  // an emoji
  };
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto parsed = parseCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
    EXPECT_EQ(std::get<CommandLineError>(parsed), error);
    EXPECT_FALSE(commandLineErrorMessage(error).empty());
  }
}

TEST(CommandLine, ErrorMessageNamesTheArgumentInCp932) {
  const std::string message = commandLineErrorMessage({Kind::UnexpectedArgument, "マクロ.stv"});
  EXPECT_NE(message.find(cp932::sj("マクロ.stv")), std::string::npos);
  EXPECT_TRUE(cp932::toUtf8Strict(message).has_value());
}

}  // namespace
}  // namespace quillon::shell
