#include "shell/command_line.h"

#include <cstddef>
#include <optional>

#include "model/four_digit.h"
#include "platform/cp932.h"

namespace quillon::shell {
namespace {

using Kind = CommandLineError::Kind;

// "$" alone or "$$" would make every "$" of every step a variable, so a name
// needs at least one byte between its dollars.
bool isVariableName(const std::string& argument) {
  return argument.size() >= 3 && argument.front() == '$' && argument.back() == '$';
}

struct Remaining {
  std::vector<std::string> arguments;
  std::vector<VariablePair> variables;
};

std::variant<Remaining, CommandLineError> takeVariablePairs(
    const std::vector<std::string>& arguments) {
  Remaining out;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!isVariableName(arguments[i])) {
      out.arguments.push_back(arguments[i]);
      continue;
    }
    if (i + 1 == arguments.size())
      return CommandLineError{Kind::VariableWithoutValue, arguments[i]};
    auto name = cp932::fromUtf8Strict(arguments[i]);
    if (!name) return CommandLineError{Kind::NotCp932, arguments[i]};
    auto value = cp932::fromUtf8Strict(arguments[i + 1]);
    if (!value) return CommandLineError{Kind::NotCp932, arguments[i + 1]};
    out.variables.push_back({std::move(*name), std::move(*value)});
    ++i;
  }
  return out;
}

int repeatCountFrom(std::string_view text) {
  return model::parseDecimal(text).value_or(1);
}

}  // namespace

std::variant<CommandLine, CommandLineError> parseCommandLine(
    const std::vector<std::string>& arguments) {
  auto split = takeVariablePairs(arguments);
  if (auto* error = std::get_if<CommandLineError>(&split)) return *error;
  auto& [rest, variables] = std::get<Remaining>(split);

  CommandLine line;
  line.variables = std::move(variables);
  if (rest.empty()) return line;

  const std::string& first = rest.front();
  const std::string_view option = std::string_view(first).substr(0, 2);
  const std::string joined = first.size() > 2 ? first.substr(2) : std::string();
  bool takesFile = true;
  if (first == "-e") {
    line.form = StartForm::Edit;
  } else if (first == "-s") {
    line.form = StartForm::Play;
  } else if (option == "-v") {
    if (joined.empty()) return CommandLineError{Kind::MissingVariablesFile, first};
    line.form = StartForm::Variables;
    line.variablesFile = joined;
  } else if (option == "-r") {
    line.form = StartForm::Repeat;
    line.repeatCount = repeatCountFrom(joined);
  } else if (option == "-m") {
    if (joined.empty()) return CommandLineError{Kind::MissingJobFile, first};
    line.form = StartForm::Job;
    line.jobFile = joined;
    takesFile = false;
  } else if (option == "-t") {
    line.form = StartForm::AutoRun;
  } else if (first.starts_with('-')) {
    return CommandLineError{Kind::UnknownOption, first};
  } else {
    line.form = StartForm::Open;
  }

  std::size_t used = 1;
  if (line.form == StartForm::Open) {
    if (first.empty()) return CommandLineError{Kind::MissingFile, first};
    line.file = first;
  } else if (takesFile) {
    if (rest.size() < 2 || rest[1].empty()) return CommandLineError{Kind::MissingFile, first};
    line.file = rest[1];
    used = 2;
  }
  if (rest.size() > used) return CommandLineError{Kind::UnexpectedArgument, rest[used]};
  return line;
}

std::string commandLineErrorMessage(const CommandLineError& error) {
  const char* detail = "";
  switch (error.kind) {
    case Kind::MissingFile:
      detail = "設定ﾌｧｲﾙが指定されていません: ";
      break;
    case Kind::MissingVariablesFile:
      detail = "変数ﾌｧｲﾙが指定されていません: ";
      break;
    case Kind::MissingJobFile:
      detail = "ｼﾞｮﾌﾞﾌｧｲﾙが指定されていません: ";
      break;
    case Kind::UnknownOption:
      detail = "不明なｵﾌﾟｼｮﾝです: ";
      break;
    case Kind::UnexpectedArgument:
      detail = "余分な引数があります: ";
      break;
    case Kind::VariableWithoutValue:
      detail = "変数の値が指定されていません: ";
      break;
    case Kind::NotCp932:
      detail = "使用できない文字が含まれています: ";
      break;
  }
  return cp932::sj("ｺﾏﾝﾄﾞﾗｲﾝの指定が正しくありません。\r\n") + cp932::sj(detail) +
         cp932::fromUtf8(error.argument) + "\r\n";
}

}  // namespace quillon::shell
