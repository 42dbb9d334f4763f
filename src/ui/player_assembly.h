#pragma once
// The player with everything it drives: the variables and substitutions, the
// key string sender, the executors and the run log, wired to the main window.
#include <memory>

#include "ops/data_file_steps.h"
#include "ops/executor_registry.h"
#include "ops/expression_step.h"
#include "ops/file_steps.h"
#include "ops/ini_registry_steps.h"
#include "ops/key_string_sender.h"
#include "ops/mouse_executor.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/text_paste.h"
#include "ops/text_processing.h"
#include "ops/value_steps.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "player/player.h"
#include "player/run_log.h"
#include "recognition/capture.h"
#include "recognition/colour_search.h"
#include "recognition/image_step.h"
#include "targeting/window_finder.h"
#include "ui/main_window.h"
#include "ui/qt_prompter.h"

namespace quillon::ui {

struct PlayerBackends {
  platform::Files& files;
  platform::System& system;
  platform::Clipboard& clipboard;
  platform::Timers& timers;
  platform::Input& input;
  platform::Windows& windows;
  platform::Screen& screen;
  player::LogSettings log;
  // The registry store of the "Reg   " step.
  platform::Registry& registry;
};

class PlayerAssembly {
 public:
  // Gives the window its player; the window must outlive the assembly.
  // `variables`: the program's table when start-up filled one already.
  PlayerAssembly(TfrmStav& window, PlayerBackends backends,
                 ops::VariableTable* variables = nullptr);
  ~PlayerAssembly();
  PlayerAssembly(const PlayerAssembly&) = delete;
  PlayerAssembly& operator=(const PlayerAssembly&) = delete;

  player::Player& player() { return *player_; }
  ops::VariableTable& variables() { return variables_; }
  ops::Substituter& substituter() { return substituter_; }
  ops::ExecutorRegistry& executors() { return registry_; }
  player::RunLog& log() { return log_; }

 private:
  class Unavailable;

  TfrmStav& window_;
  PlayerBackends b_;
  std::unique_ptr<Unavailable> unavailable_;
  QtPrompter prompter_;
  ops::VariableTable ownVariables_;
  ops::VariableTable& variables_;
  ops::Placeholders placeholders_;
  ops::Substituter substituter_;
  ops::KeyStringSender keys_;
  ops::MouseExecutor mouse_;
  ops::TextPaste paste_;
  ops::ExecutorRegistry registry_;
  recognition::CaptureStep capture_;
  targeting::WindowFinder finder_;
  std::unique_ptr<ops::ValueSteps> valueSteps_;
  std::unique_ptr<ops::ValueSinks> sinks_;
  std::unique_ptr<ops::IniRegistrySteps> iniRegistrySteps_;
  std::unique_ptr<ops::ExpressionStepServices> expressionServices_;
  std::unique_ptr<ops::FileStepServices> fileServices_;
  std::unique_ptr<ops::DataFileSteps> dataFileSteps_;
  std::unique_ptr<ops::TextProcessingServices> textProcessing_;
  std::unique_ptr<recognition::ImageRecogniser> images_;
  std::unique_ptr<recognition::ColourSteps> colours_;
  player::RunLog log_;
  std::unique_ptr<player::Player> player_;
  QMetaObject::Connection pathWatch_;
};

}  // namespace quillon::ui
