#include "ui/player_assembly.h"

#include "platform/cp932.h"
#include "recognition/capture_step.h"

namespace quillon::ui {

// What the conditions may look at but this program cannot tell yet: no dial-up
// connection, no button shown.
class PlayerAssembly::Unavailable : public platform::DialUp, public targeting::ButtonTest {
 public:
  std::optional<bool> firstConnectionConnected() override { return std::nullopt; }
  bool buttonShown(std::string_view) override { return false; }
};

PlayerAssembly::PlayerAssembly(TfrmStav& window, PlayerBackends backends,
                               ops::VariableTable* variables)
    : window_(window),
      b_(backends),
      unavailable_(std::make_unique<Unavailable>()),
      prompter_(&window),
      variables_(variables ? *variables : ownVariables_),
      placeholders_(b_.system, window.document().path),
      substituter_(variables_, b_.clipboard, placeholders_),
      keys_(b_.input, b_.timers, b_.clipboard, b_.system, window.document().settings),
      mouse_(b_.input, b_.screen, b_.timers, window.document().settings,
             ops::MouseOptions{[this] { return player_ && player_->leftHandedRun(); }, 500, {}}),
      paste_(b_.clipboard, keys_, b_.timers, window.document().settings),
      registry_(mouse_, paste_, &substituter_),
      capture_(recognition::CaptureServices{b_.screen, b_.windows, b_.files, b_.timers, nullptr,
                                            &substituter_}),
      finder_(b_.windows, b_.timers, &substituter_),
      log_(b_.files, b_.timers, b_.log, b_.timers.localNow()) {
  recognition::registerCaptureStep(registry_, capture_);
  registry_.add(cp932::sj("閉じる"), [this](player::StepContext& context) {
    finder_.closeWindows(context.step.parameter);
    return player::StepOutcome::Continue;
  });
  registry_.add(cp932::sj("ｱｸﾃｨﾌﾞ"), [this](player::StepContext& context) {
    finder_.activateWindows(context.step.parameter);
    return player::StepOutcome::Continue;
  });
  valueSteps_ = std::make_unique<ops::ValueSteps>(
      ops::ValueStepServices{b_.clipboard,
                             b_.files,
                             b_.timers,
                             prompter_,
                             variables_,
                             keys_,
                             paste_,
                             window.document().settings,
                             &substituter_,
                             {},
                             [this] { window_.bringMainWindowToFront(); }});
  ops::registerValueSteps(registry_, *valueSteps_);
  sinks_ = std::make_unique<ops::ValueSinks>(b_.clipboard, variables_, keys_, paste_,
                                             window.document().settings);
  iniRegistrySteps_ = std::make_unique<ops::IniRegistrySteps>(
      ops::IniRegistryServices{b_.files, b_.registry, *sinks_, &substituter_});
  ops::registerIniRegistrySteps(registry_, *iniRegistrySteps_);
  expressionServices_ = std::make_unique<ops::ExpressionStepServices>(
      ops::ExpressionStepServices{variables_, *sinks_, &substituter_});
  ops::registerExpressionStep(registry_, *expressionServices_);
  fileServices_ = std::make_unique<ops::FileStepServices>(
      ops::FileStepServices{b_.files, *sinks_, &substituter_});
  ops::registerFileSteps(registry_, *fileServices_);
  dataFileSteps_ = std::make_unique<ops::DataFileSteps>(
      ops::DataFileServices{b_.files, paste_, *sinks_, &substituter_});
  ops::registerDataFileSteps(registry_, *dataFileSteps_);
  textProcessing_ = std::make_unique<ops::TextProcessingServices>(
      ops::TextProcessingServices{b_.clipboard, keys_, b_.timers, nullptr, &substituter_});
  ops::registerTextProcessing(registry_, *textProcessing_);

  // Image recognition and colour search act with the mouse executor and jump
  // through the running macro's labels and lists.
  const recognition::JumpTable jumps{
      [this](std::string_view name) -> std::optional<recognition::LabelPlace> {
        if (!player_) return std::nullopt;
        const player::Label* label = player::findLabel(player_->flow().labels(), name);
        if (!label) return std::nullopt;
        return recognition::LabelPlace{label->list, label->line};
      },
      [this](int list) {
        if (list < 1 || list > 3) return 0;
        return static_cast<int>(
            window_.document().list(static_cast<model::ListKind>(list - 1)).size());
      }};
  images_ = std::make_unique<recognition::ImageRecogniser>(
      recognition::ImageStepServices{b_.screen, b_.windows, b_.files, variables_, &substituter_,
                                     recognition::mouseActionOf(mouse_), jumps,
                                     [this](const std::string& line) { log_.write(line); },
                                     static_cast<platform::WindowId>(window_.winId())});
  recognition::registerImageStep(registry_, *images_);
  colours_ = std::make_unique<recognition::ColourSteps>(
      recognition::ColourStepServices{b_.screen,
                                      b_.clipboard,
                                      variables_,
                                      &substituter_,
                                      recognition::mouseActionOf(mouse_),
                                      jumps,
                                      {}});
  recognition::registerColourSteps(registry_, *colours_);

  player_ = std::make_unique<player::Player>(
      player::PlayerDeps{b_.timers, b_.clipboard, b_.files, b_.system, prompter_, b_.input, keys_,
                         registry_, window, window, log_, variables_, substituter_, b_.windows,
                         b_.screen, *unavailable_, *unavailable_, *images_});
  window_.setPlayer(player_.get());
  pathWatch_ = QObject::connect(&window_, &TfrmStav::documentPathChanged, &window_,
                                [this] { placeholders_.setMacroPath(window_.document().path); });
  // Patterns never close or activate the program's own main window.
  const auto self = static_cast<platform::WindowId>(window_.winId());
  finder_.setOwnWindows({self, self});
}

PlayerAssembly::~PlayerAssembly() {
  QObject::disconnect(pathWatch_);
  window_.setPlayer(nullptr);
}

}  // namespace quillon::ui
