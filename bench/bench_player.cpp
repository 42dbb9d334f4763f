// The player's own cost per step: read the line, substitute, dispatch to an
// executor that does nothing, log, show progress and arm the next line. A
// 10,000-step Repeat list plays in virtual time, so no delay is waited out.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "model/operation_line.h"
#include "ops/key_text_sender.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_registry.h"
#include "player/player_assembly.h"

namespace {

using namespace quillon;
using namespace std::chrono_literals;
using model::ListKind;

constexpr int kSteps = 10'000;

class QuietView : public player::PlayerView {
 public:
  void setApplicationTitle(const std::string&) override {}
  void setTrayTip(const std::string&) override {}
  void setTrayIcon(player::TrayIcon) override {}
  void setApplicationIconOn(bool) override {}
  void setCaption(const std::string& text) override { caption_ = text; }
  std::string caption() const override { return caption_; }
  void setStatusPanel(int, const std::string&) override {}
  void setProgress(int, int) override {}
  void selectLine(ListKind, int) override {}
  ListKind activeList() const override { return ListKind::Begin; }
  int singleSelectedLine() const override { return -1; }
  void enterPlayingState() override {}
  void enterIdleState() override {}
  void setPlayControls(bool, bool, bool) override {}
  void setPauseShowsResume(bool) override {}
  void minimiseMainWindow() override {}
  void restoreMainWindow() override {}
  void bringMainWindowToFront() override {}
  void closeMainWindow() override {}
  void hideManualRecorder() override {}
  void setStartStopHotKeyEnabled(bool) override {}

 private:
  std::string caption_;
};

class NoOpExecutors : public ops::StepExecutors {
 public:
  ops::StepOutcome execute(std::string_view, ops::StepContext&) override {
    ++calls;
    return ops::StepOutcome::Continue;
  }
  long calls = 0;
};

class NoOpKeys : public ops::KeyTextSender {
 public:
  void send(std::string_view, int) override {}
};

// Files that take log lines without keeping them, so storage does not count.
class DiscardingFiles : public platform::Files {
 public:
  platform::FileResult<std::string> readAll(const std::string&) override {
    return {std::nullopt, {"none"}};
  }
  std::optional<platform::FileError> writeAtomically(const std::string&,
                                                     std::string_view) override {
    return std::nullopt;
  }
  bool renameNoReplace(const std::string&, const std::string&) override { return false; }
  bool exists(const std::string&) override { return false; }
  std::string absolutePath(const std::string& path) override { return path; }
  std::optional<platform::FileStat> stat(const std::string&) override { return std::nullopt; }
  std::vector<std::string> matchingFiles(const std::string&) override { return {}; }
  std::optional<platform::FileError> append(const std::string&, std::string_view bytes) override {
    appended += static_cast<long>(bytes.size());
    return std::nullopt;
  }
  long appended = 0;
};

class Document : public player::DocumentHost {
 public:
  model::MacroDocument& document() override { return doc; }
  bool save() override { return true; }
  bool openByPath(const std::string&) override { return false; }
  void newDocument() override {}
  model::MacroDocument doc;
};

struct Result {
  double microsecondsPerStep;
  long steps;
  std::chrono::milliseconds virtualTime;
};

Result playOnce() {
  platform::sim::SimDesktop desk;
  DiscardingFiles files;
  QuietView view;
  NoOpExecutors executors;
  NoOpKeys keys;
  Document documents;
  platform::sim::SimRegistry registry;

  model::MacroDocument& doc = documents.doc;
  doc.path = "/macros/bench.stv";
  doc.settings.stepInterval = 0;
  model::StepColumns step;
  step.kindTag = cp932::sj("左ｸﾘｯｸ");
  step.parameter = cp932::sj("{TAB}入力欄$name$!CR!");
  step.comment = cp932::sj("繰り返しのｸﾘｯｸ");
  step.xStep = 1;
  for (int i = 0; i < kSteps; ++i) {
    step.x = i % 1920;
    step.y = i % 1080;
    doc.repeat.push_back(model::buildLine(step, ListKind::Repeat));
  }

  player::PlayerAssembly parts(
      player::PlayerBackends{
          files, desk.system, desk.clipboard, desk.clock, desk.input, desk.windows, desk.screen,
          player::LogSettings{"/log/", "/results/", "qnresult.csv", "/log/"}, registry},
      player::PlayerHost{view, documents, desk.prompter}, nullptr,
      player::PlayerStandIns{&executors, &keys});
  parts.variables().set("$name$", cp932::sj("山田"));
  player::Player& player = parts.player();
  const auto started = std::chrono::steady_clock::now();
  player.start();
  desk.clock.runUntil([&] { return !player.playing(); }, 24h);
  const auto elapsed = std::chrono::steady_clock::now() - started;
  const double us = std::chrono::duration<double, std::micro>(elapsed).count();
  return {us / static_cast<double>(executors.calls), executors.calls,
          std::chrono::duration_cast<std::chrono::milliseconds>(desk.clock.monotonicNow())};
}

}  // namespace

int main() {
  std::vector<double> perStep;
  Result last{};
  for (int run = 0; run < 5; ++run) {
    last = playOnce();
    perStep.push_back(last.microsecondsPerStep);
  }
  std::sort(perStep.begin(), perStep.end());
  std::printf("player: %ld-step Repeat list, %lld ms of virtual time per run\n", last.steps,
              static_cast<long long>(last.virtualTime.count()));
  std::printf("player: %.2f us per step (best of 5), %.2f us median\n", perStep.front(),
              perStep[perStep.size() / 2]);
  return last.steps == kSteps ? 0 : 1;
}
