#pragma once
// The player with everything it drives: the variables and substitutions, the
// key string sender, the executors of every kind and the run log. The program,
// the tests and the benchmarks build the player through this one wiring.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "ops/data_file_steps.h"
#include "ops/dial_up_steps.h"
#include "ops/excel_step.h"
#include "ops/executor_registry.h"
#include "ops/expression/expression_step.h"
#include "ops/file_steps.h"
#include "ops/ini_registry_steps.h"
#include "ops/key_string_sender.h"
#include "ops/mouse_executor.h"
#include "ops/placeholders.h"
#include "ops/program_steps.h"
#include "ops/substitution.h"
#include "ops/system_steps.h"
#include "ops/text_paste.h"
#include "ops/text_processing.h"
#include "ops/value_steps.h"
#include "ops/variable_table.h"
#include "ops/web_steps.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/network.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "player/document_host.h"
#include "player/player.h"
#include "player/player_view.h"
#include "player/run_log.h"
#include "recognition/capture.h"
#include "recognition/colour_search.h"
#include "recognition/image_step.h"
#include "targeting/advanced_step.h"
#include "targeting/button_search.h"
#include "targeting/window_adjust_step.h"
#include "targeting/window_finder.h"

namespace quillon::player {

// The desktop and the system the player acts on.
struct PlayerBackends {
  platform::Files& files;
  platform::System& system;
  platform::Clipboard& clipboard;
  platform::Timers& timers;
  platform::Input& input;
  platform::Windows& windows;
  platform::Screen& screen;
  LogSettings log;
  // The registry store of the "Reg   " step.
  platform::Registry& registry;
  // Other programs' controls and menus; null: none can be reached, the
  // "高　度" step only says so in the run log and no button is ever shown.
  platform::Controls* controls = nullptr;
  // Display, sound, speech, wallpaper and the companion programs.
  platform::SystemDevices devices = {};
  // Starting other programs; null: the launch and open steps only say so in
  // the run log.
  platform::Processes* processes = nullptr;
  // The browser of the web steps; null: "URL2  " and "FORM  " only say so in
  // the run log.
  platform::Browser* browser = nullptr;
  // The dial-up connections of the dial steps and conditions; null: the
  // steps only say so in the run log and no connection is ever active.
  platform::DialUp* dialUp = nullptr;
};

// The program around the player.
struct PlayerHost {
  PlayerView& view;
  DocumentHost& documents;  // must outlive the assembly
  platform::Prompter& prompter;
  // The program's main window: patterns never close or activate it, image
  // steps bring it forward before a window target.
  std::optional<platform::WindowId> ownWindow = std::nullopt;
};

// Parts the player takes instead of the program's own, for a benchmark that
// measures the player alone.
struct PlayerStandIns {
  ops::StepExecutors* executors = nullptr;  // runs every step
  ops::KeyTextSender* keys = nullptr;       // types the key text after steps
};

class PlayerAssembly {
 public:
  // `variables`: the program's table when start-up filled one already.
  PlayerAssembly(PlayerBackends backends, PlayerHost host, ops::VariableTable* variables = nullptr,
                 PlayerStandIns standIns = {});
  ~PlayerAssembly();
  PlayerAssembly(const PlayerAssembly&) = delete;
  PlayerAssembly& operator=(const PlayerAssembly&) = delete;

  Player& player() { return *player_; }
  ops::VariableTable& variables() { return variables_; }
  ops::Substituter& substituter() { return substituter_; }
  ops::ExecutorRegistry& executors() { return registry_; }
  RunLog& log() { return log_; }
  // The image recognition, which the image dialogs' tests use too.
  recognition::ImageRecogniser& images() { return *images_; }

  // "!MY_NAME!" and "!MY_PATH!" follow the document's path.
  void setMacroPath(const std::string& path) { placeholders_.setMacroPath(path); }
  // The key text of encrypted texts in steps (the user's setting).
  void setCipherKey(std::string key) { cipherKey_ = std::move(key); }
  const std::string& cipherKey() const { return cipherKey_; }
  // Runs a "高　度" parameter at once, with its variables expanded, as the
  // object browser's test button does; what is to be told, or "".
  std::string runAdvancedStepNow(const std::string& parameter);
  // The main window's "OPERAﾓｰﾄﾞ": the control table of that one program is
  // kept during a play.
  void setKeepOperaTable(bool on);
  // Saves the written spreadsheet workbooks and forgets them all (the close
  // of the program).
  void releaseSpreadsheets();
  // Hangs up the connections that dial steps made and that are still up
  // (the final close of the program).
  void hangUpDialled();

 private:
  class Unavailable;
  void registerExecutors();
  void registerNotSupported(std::initializer_list<const char*> tags);
  void registerControlSteps();
  void registerProgramSteps();
  void registerWebSteps();
  void registerDialUpSteps();
  recognition::JumpTable jumpTable();

  PlayerBackends b_;
  PlayerHost host_;
  std::unique_ptr<Unavailable> unavailable_;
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
  std::unique_ptr<ops::ExcelSteps> excelSteps_;
  std::unique_ptr<ops::ExpressionStepServices> expressionServices_;
  std::unique_ptr<ops::FileStepServices> fileServices_;
  std::unique_ptr<ops::DataFileSteps> dataFileSteps_;
  std::unique_ptr<ops::TextProcessingServices> textProcessing_;
  std::unique_ptr<ops::SystemSteps> systemSteps_;
  std::unique_ptr<recognition::ImageRecogniser> images_;
  std::unique_ptr<recognition::ColourSteps> colours_;
  std::string cipherKey_;
  std::unique_ptr<targeting::AdvancedStep> advancedStep_;
  std::unique_ptr<targeting::ButtonSearch> buttons_;
  std::unique_ptr<ops::ProgramSteps> programSteps_;
  std::unique_ptr<targeting::WindowAdjustStep> windowAdjust_;
  std::unique_ptr<ops::WebSteps> webSteps_;
  std::unique_ptr<ops::DialUpSteps> dialUpSteps_;
  RunLog log_;
  std::unique_ptr<Player> player_;
};

}  // namespace quillon::player
