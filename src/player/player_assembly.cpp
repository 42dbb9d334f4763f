#include "player/player_assembly.h"

#include <utility>

#include "ops/text_cipher.h"
#include "platform/cp932.h"
#include "player/flow_control.h"
#include "recognition/capture_step.h"
#include "targeting/object_browser.h"
#include "targeting/window_finder_steps.h"

namespace quillon::player {

// What the conditions look at when the desktop offers no way to tell: no
// dial-up connection, no button shown.
class PlayerAssembly::Unavailable : public platform::DialUp, public targeting::ButtonTest {
 public:
  std::vector<platform::DialUpConnection> activeConnections() override { return {}; }
  bool dial(const platform::DialRequest&) override { return false; }
  bool hangUp(const platform::DialUpConnection&) override { return false; }
  bool buttonShown(std::string_view) override { return false; }
};

PlayerAssembly::PlayerAssembly(PlayerBackends backends, PlayerHost host,
                               ops::VariableTable* variables, PlayerStandIns standIns)
    : b_(backends),
      host_(host),
      unavailable_(std::make_unique<Unavailable>()),
      variables_(variables ? *variables : ownVariables_),
      placeholders_(b_.system, host.documents.document().path),
      substituter_(variables_, b_.clipboard, placeholders_),
      keys_(b_.input, b_.timers, b_.clipboard, b_.system, host.documents.document().settings),
      mouse_(b_.input, b_.screen, b_.timers, host.documents.document().settings,
             ops::MouseOptions{[this] { return player_ && player_->leftHandedRun(); }, 500, {}}),
      paste_(b_.clipboard, keys_, b_.timers, host.documents.document().settings),
      registry_(mouse_, paste_, &substituter_),
      capture_(recognition::CaptureServices{b_.screen, b_.windows, b_.files, b_.timers, nullptr,
                                            &substituter_}),
      finder_(b_.windows, b_.timers, &substituter_),
      cipherKey_(ops::kDefaultCipherKey),
      log_(b_.files, b_.timers, b_.log, b_.timers.localNow()) {
  registerExecutors();
  player_ = std::make_unique<Player>(PlayerDeps{
      b_.timers, b_.clipboard, b_.files, b_.system, host_.prompter, b_.input,
      standIns.keys ? *standIns.keys : keys_, standIns.executors ? *standIns.executors : registry_,
      host_.documents, host_.view, log_, variables_, substituter_, b_.windows, b_.screen,
      b_.dialUp ? *b_.dialUp : static_cast<platform::DialUp&>(*unavailable_),
      buttons_ ? static_cast<targeting::ButtonTest&>(*buttons_) : *unavailable_, *images_,
      b_.devices.companions});
  if (host_.ownWindow) finder_.setOwnWindows({*host_.ownWindow, *host_.ownWindow});
}

PlayerAssembly::~PlayerAssembly() = default;

void PlayerAssembly::releaseSpreadsheets() {
  if (excelSteps_) excelSteps_->release();
}

void PlayerAssembly::hangUpDialled() {
  if (dialUpSteps_) dialUpSteps_->hangUpDialled();
}

void PlayerAssembly::setKeepOperaTable(bool on) {
  if (advancedStep_) advancedStep_->finder().setKeepOperaTable(on);
}

// Each executor registers the kinds the kind table gives it.
void PlayerAssembly::registerExecutors() {
  model::MacroSettings& settings = host_.documents.document().settings;
  recognition::registerCaptureStep(registry_, capture_);
  targeting::registerWindowFinderSteps(registry_, finder_);
  valueSteps_ = std::make_unique<ops::ValueSteps>(
      ops::ValueStepServices{b_.clipboard,
                             b_.files,
                             b_.timers,
                             host_.prompter,
                             variables_,
                             keys_,
                             paste_,
                             settings,
                             &substituter_,
                             {},
                             [this] { host_.view.bringMainWindowToFront(); }});
  ops::registerValueSteps(registry_, *valueSteps_);
  sinks_ = std::make_unique<ops::ValueSinks>(b_.clipboard, variables_, keys_, paste_, settings);
  iniRegistrySteps_ = std::make_unique<ops::IniRegistrySteps>(
      ops::IniRegistryServices{b_.files, b_.registry, *sinks_, &substituter_});
  ops::registerIniRegistrySteps(registry_, *iniRegistrySteps_);
  excelSteps_ = std::make_unique<ops::ExcelSteps>(
      ops::ExcelServices{b_.files, *sinks_, &substituter_,
                         [this](std::string_view text) {
                           return substituter_.playerPass(text, ops::Substituter::Column::Parameter,
                                                          cp932::sj("Excel "), '0', true);
                         },
                         [this](const std::string& line) { log_.write(line); }});
  ops::registerExcelStep(registry_, *excelSteps_);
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
  systemSteps_ = std::make_unique<ops::SystemSteps>(
      ops::SystemStepServices{b_.system, b_.files, b_.devices, &substituter_});
  ops::registerSystemSteps(registry_, *systemSteps_);
  registerControlSteps();
  registerProgramSteps();
  registerWebSteps();
  registerDialUpSteps();

  // Image recognition and colour search act with the mouse executor and jump
  // through the running macro's labels and lists.
  images_ = std::make_unique<recognition::ImageRecogniser>(recognition::ImageStepServices{
      b_.screen, b_.windows, b_.files, variables_, &substituter_,
      recognition::mouseActionOf(mouse_), jumpTable(),
      [this](const std::string& line) { log_.write(line); }, host_.ownWindow});
  recognition::registerImageStep(registry_, *images_);
  colours_ = std::make_unique<recognition::ColourSteps>(
      recognition::ColourStepServices{b_.screen,
                                      b_.clipboard,
                                      variables_,
                                      &substituter_,
                                      recognition::mouseActionOf(mouse_),
                                      jumpTable(),
                                      {}});
  recognition::registerColourSteps(registry_, *colours_);
}

// Steps this desktop gives no backend for: playing one writes why to the run log.
void PlayerAssembly::registerNotSupported(std::initializer_list<const char*> tags) {
  for (const char* tag : tags) {
    registry_.add(cp932::sj(tag), [](ops::StepContext& context) {
      context.player.writeLog(ops::notSupportedMessage(context.step.kindTag));
      return ops::StepOutcome::Continue;
    });
  }
}

// The "高　度" step and the button conditions reach other programs' controls;
// without a backend for them the step says so and no button is shown.
void PlayerAssembly::registerControlSteps() {
  if (!b_.controls) {
    registerNotSupported({"高　度"});
    return;
  }
  // The key sender has no input method switch on this desktop yet, so the
  // step's input method operations have none either.
  advancedStep_ = std::make_unique<targeting::AdvancedStep>(targeting::AdvancedStepServices{
      b_.windows, *b_.controls, b_.timers, *sinks_, host_.documents.document().settings,
      &substituter_, [this] { return cipherKey_; }, nullptr});
  targeting::registerAdvancedStep(registry_, *advancedStep_);
  buttons_ = std::make_unique<targeting::ButtonSearch>(b_.windows, *b_.controls);
  buttons_->setMainWindow(host_.ownWindow);
}

std::string PlayerAssembly::runAdvancedStepNow(const std::string& parameter) {
  if (!advancedStep_) return ops::notSupportedMessage(cp932::sj("高　度"));
  std::string told;
  advancedStep_->run(targeting::parameterForTest(parameter, substituter_),
                     [&told](std::string_view message) { told = message; });
  advancedStep_->finder().forgetKeptTable();
  return told;
}

// Launch and open need a way to start programs; adjust and the text under the
// pointer work on any desktop.
void PlayerAssembly::registerProgramSteps() {
  if (b_.processes) {
    programSteps_ = std::make_unique<ops::ProgramSteps>(
        ops::ProgramStepServices{*b_.processes, b_.windows, b_.timers, b_.files, variables_,
                                 &substituter_, [this] { return cipherKey_; }});
    ops::registerProgramSteps(registry_, *programSteps_);
  } else {
    registerNotSupported({"起　動", "開　く"});
  }
  const std::optional<platform::WindowId> own = host_.ownWindow;
  windowAdjust_ = std::make_unique<targeting::WindowAdjustStep>(targeting::WindowAdjustServices{
      b_.windows, b_.screen, b_.controls, *sinks_, &substituter_, {own, own}});
  targeting::registerWindowAdjustSteps(registry_, *windowAdjust_);
}

// Webstir is started like any program; the form steps need a browser to drive.
void PlayerAssembly::registerWebSteps() {
  std::optional<ops::WebstirCompanion> webstir;
  if (b_.processes) {
    webstir.emplace(
        ops::WebstirCompanion{*b_.processes, b_.files, b_.system.programFolder() + "/Webstir"});
  }
  webSteps_ = std::make_unique<ops::WebSteps>(
      ops::WebStepServices{b_.browser, b_.timers, &substituter_, std::move(webstir)});
  ops::registerWebSteps(registry_, *webSteps_);
  for (const char* tag : {"ＵＲＬ", "URL2  ", "FORM  "}) {
    if (!registry_.hasHandler(cp932::sj(tag))) registerNotSupported({tag});
  }
}

void PlayerAssembly::registerDialUpSteps() {
  if (!b_.dialUp) {
    registerNotSupported({"Ｄ接続", "Ｄ切断"});
    return;
  }
  dialUpSteps_ = std::make_unique<ops::DialUpSteps>(ops::DialUpStepServices{*b_.dialUp, b_.timers});
  ops::registerDialUpSteps(registry_, *dialUpSteps_);
}

recognition::JumpTable PlayerAssembly::jumpTable() {
  return recognition::JumpTable{
      [this](std::string_view name) -> std::optional<recognition::LabelPlace> {
        if (!player_) return std::nullopt;
        const Label* label = findLabel(player_->flow().labels(), name);
        if (!label) return std::nullopt;
        return recognition::LabelPlace{label->list, label->line};
      },
      [this](int list) {
        if (list < 1 || list > 3) return 0;
        return static_cast<int>(
            host_.documents.document().list(static_cast<model::ListKind>(list - 1)).size());
      }};
}

}  // namespace quillon::player
