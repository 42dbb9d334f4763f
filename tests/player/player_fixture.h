#pragma once
// A player on the simulated desktop with recording stand-ins for the window,
// the executors and the key sender, and none of the buttons and images it may
// look for. Everything runs in virtual time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/operation_line.h"
#include "ops/key_text_sender.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "player/player.h"
#include "support/player_stand_ins.h"

namespace quillon::player::testing {

using namespace std::chrono_literals;
using cp932::sj;
using model::ListKind;
using platform::Milliseconds;

// Every executed step, with the time it ran at; `onExecute` may act like the
// real executor (move the player, stop it) and choose the outcome.
class RecordingExecutors : public ops::StepExecutors {
 public:
  struct Call {
    std::string tag;
    ListKind list;
    int pass;
    bool stepPlay;
    bool toMouseExecutor;
    int x, y;
    std::string parameter;
    Milliseconds at;
  };
  explicit RecordingExecutors(platform::Timers& clock) : clock_(clock) {}
  ops::StepOutcome execute(std::string_view kindTag, ops::StepContext& context) override {
    calls.push_back({std::string(kindTag), context.list, context.pass, context.stepPlay,
                     context.toMouseExecutor, context.step.x, context.step.y,
                     context.step.parameter, clock_.monotonicNow()});
    return onExecute ? onExecute(kindTag, context) : ops::StepOutcome::Continue;
  }
  void releaseAtEndOfPlay() override { ++releases; }

  std::vector<Call> calls;
  std::function<ops::StepOutcome(std::string_view, ops::StepContext&)> onExecute;
  int releases = 0;

 private:
  platform::Timers& clock_;
};

class RecordingKeySender : public ops::KeyTextSender {
 public:
  void send(std::string_view keyText, int keyIntervalMs) override {
    sent.emplace_back(keyText);
    intervalMs = keyIntervalMs;
  }
  std::vector<std::string> sent;
  int intervalMs = -1;
};

class NoButtons : public targeting::ButtonTest {
 public:
  bool buttonShown(std::string_view) override { return false; }
};

class NoImages : public recognition::ImageTest {
 public:
  recognition::ImageTestResult test(std::string_view) override {
    return recognition::ImageTestResult::NotRecognised;
  }
};

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    documents.doc.path = "/macros/test.stv";
    documents.doc.settings.stepInterval = 0;  // no pause after steps unless a test wants it
    deps.options.debugMode = false;
    player = std::make_unique<Player>(deps);
  }

  model::MacroDocument& doc() { return documents.doc; }
  model::MacroSettings& settings() { return documents.doc.settings; }
  void add(ListKind list, const Line& line) { doc().list(list).push_back(line.in(list)); }
  Milliseconds now() const { return desk.clock.monotonicNow(); }

  // Plays until the player is idle again; false when it still plays after `limit`.
  bool runToIdle(Milliseconds limit = 24h) {
    return desk.clock.runUntil([this] { return !player->playing(); }, limit);
  }
  bool runUntil(const std::function<bool()>& done, Milliseconds limit = 24h) {
    return desk.clock.runUntil(done, limit);
  }
  void select(ListKind list, int index) { view.selectLine(list, index); }

  std::string logText() { return files.content[log.path()]; }
  std::vector<std::string> tags() const {
    std::vector<std::string> out;
    for (const auto& call : executors.calls) out.push_back(call.tag);
    return out;
  }

  platform::sim::SimDesktop desk;
  platform::sim::SimFiles files;
  RecordingView view;
  RecordingExecutors executors{desk.clock};
  RecordingKeySender keys;
  FakeDocuments documents;
  NoButtons buttons;
  NoImages images;
  ops::VariableTable variables;
  ops::Placeholders placeholders{desk.system, "/macros/test.stv"};
  ops::Substituter substituter{variables, desk.clipboard, placeholders};
  RunLog log{files, desk.clock,
             LogSettings{"/data/Log/", "/results/", "qnresult.csv", "/pictures/"},
             desk.clock.localNow()};
  PlayerDeps deps{desk.clock,  desk.clipboard, files,       desk.system, desk.prompter, desk.input,
                  keys,        executors,      documents,   view,        log,           variables,
                  substituter, desk.windows,   desk.screen, desk.dialUp, buttons,       images};
  std::unique_ptr<Player> player;
};

}  // namespace quillon::player::testing
