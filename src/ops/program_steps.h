#pragma once
// "起　動" and "開　く": starting programs (also as another user) and opening
// files and folders with the program associated with them.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "model/field_splitter.h"
#include "ops/executor_registry.h"
#include "ops/step_executors.h"
#include "ops/variable_table.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/timers.h"
#include "platform/windows.h"

namespace quillon::ops {

// How the first window of a started program is to be shown: the letters
// "r", "n" and "x" (any case); any other letter shows it as it comes.
enum class ShowSize { Normal, Minimized, Maximized };
ShowSize showSizeOf(std::string_view letter);

// Result codes of the open step.
inline constexpr std::string_view kHirakuSuccess = "SUCCESS_HIRAKU";
inline constexpr std::string_view kHirakuExecute = "ERROR_HIRAKU_EXECUTE";
inline constexpr std::string_view kHirakuExists = "ERROR_HIRAKU_EXISTS";

struct ProgramStepServices {
  platform::Processes& processes;
  platform::Windows& windows;
  platform::Timers& timers;
  platform::Files& files;
  VariableTable& variables;  // "!ERROR_CODE!"
  model::FieldExpander* expander = nullptr;
  // The key text of stored passwords (the user's setting).
  std::function<std::string()> cipherKey;
  // How long a started program has to show its first window when a show
  // size other than normal is asked for.
  std::chrono::milliseconds windowWait{10000};
};

class ProgramSteps {
 public:
  explicit ProgramSteps(ProgramStepServices services) : s_(std::move(services)) {}

  // "起　動": command line, show size, working folder, user, encrypted
  // password, domain. Nothing is reported; a command that cannot be started
  // leaves no trace.
  void launch(std::string_view parameter, PlayerServices& player);
  // "開　く": file or folder, parameters, show size; sets "!ERROR_CODE!".
  void open(std::string_view parameter, PlayerServices& player);

 private:
  // The command line split into words and run; true when it started.
  bool runWords(const std::string& commandLine, ShowSize size, const std::string& folder);
  // The whole command line as one file, folder or program name, opened as a
  // file manager would; true when something was started for it.
  bool runAsFile(const std::string& commandLine, ShowSize size, const std::string& folder);
  // The folder of the command line taken as one path, when it exists.
  std::string existingFolderOf(const std::string& commandLine);
  // One field only, or a letter the step does not know.
  void runPlain(const std::string& commandLine);
  void runAsUser(const model::TArrStr& fields, ShowSize size);
  // Gives the first window of `pid` (or of a program it started) the size,
  // once it is shown, waiting at most windowWait.
  void showFirstWindow(int pid, ShowSize size);

  ProgramStepServices s_;
};

void registerProgramSteps(ExecutorRegistry& registry, ProgramSteps& steps);

}  // namespace quillon::ops
