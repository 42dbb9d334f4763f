#pragma once
#include <string>
#include <variant>
#include <vector>

namespace quillon::shell {

// How the program was asked to start; the first argument that is not part of
// a variable pair selects it.
enum class StartForm {
  Default,    // no arguments: the start-up file or the template
  Open,       // FILE
  Edit,       // -e FILE: no automatic play, no hiding in the tray at this start
  Play,       // -s FILE: start playing 100 ms after start-up
  Variables,  // -vVARFILE FILE: define variables from VARFILE, then load FILE
  Repeat,     // -rCOUNT FILE: load FILE and set its repeat count
  Job,        // -mJOBFILE: a job file names the macro and its options
  AutoRun,    // -t FILE: play at launch and close when play ends
};

// "$name$ value" on the command line. Texts are CP932.
struct VariablePair {
  std::string name;
  std::string value;
  friend bool operator==(const VariablePair&, const VariablePair&) = default;
};

struct CommandLine {
  StartForm form = StartForm::Default;
  std::string file;           // native path as given; empty for Default and Job
  std::string variablesFile;  // Variables: native path
  std::string jobFile;        // Job: native path
  // Repeat: the count as converted; text that is not a number gives 1, and 0
  // or less keeps the file's own count.
  int repeatCount = 0;
  std::vector<VariablePair> variables;  // in command-line order
};

struct CommandLineError {
  enum class Kind {
    MissingFile,           // a form that loads a file was given none
    MissingVariablesFile,  // "-v" without a file name joined to it
    MissingJobFile,        // "-m" without a file name joined to it
    UnknownOption,         // a first argument starting with "-" that names no form
    UnexpectedArgument,    // more arguments than the form takes
    VariableWithoutValue,  // "$name$" as the last argument
    NotCp932,              // a variable name or value with no CP932 form
  };
  Kind kind;
  std::string argument;  // the offending argument, as given (UTF-8)
  friend bool operator==(const CommandLineError&, const CommandLineError&) = default;
};

// Reads the program's arguments (without the program name). Variable pairs
// are taken out wherever they stand, a "$name$" argument consuming the next
// one as its value, so they never select the form or stand for its file.
std::variant<CommandLine, CommandLineError> parseCommandLine(
    const std::vector<std::string>& arguments);

// The warning shown for a command line that cannot be followed (CP932).
std::string commandLineErrorMessage(const CommandLineError& error);

}  // namespace quillon::shell
