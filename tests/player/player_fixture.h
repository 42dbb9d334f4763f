#pragma once
// A player on the simulated desktop with recording stand-ins for the window,
// the executors and the key sender. Everything runs in virtual time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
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

namespace quillon::player::testing {

using namespace std::chrono_literals;
using cp932::sj;
using model::ListKind;
using platform::Milliseconds;

// The window as the player drives it; the selection is kept like a list box.
class RecordingView : public PlayerView {
 public:
  void setApplicationTitle(const std::string& title) override { titles.push_back(title); }
  void setTrayTip(const std::string& tip) override { trayTip = tip; }
  void setTrayIcon(TrayIcon icon) override { trayIcons.push_back(icon); }
  void setApplicationIconOn(bool on) override { applicationIconOn = on; }
  void setCaption(const std::string& text) override {
    caption_ = text;
    captions.push_back(text);
  }
  std::string caption() const override { return caption_; }
  void setStatusPanel(int index, const std::string& text) override { panels[index] = text; }
  void setProgress(int position, int maximum) override {
    progress = position;
    progressMaximum = maximum;
  }
  void selectLine(ListKind list, int index) override {
    active = list;
    selected = index;
    selections.push_back({list, index});
  }
  ListKind activeList() const override { return active; }
  int singleSelectedLine() const override { return selected; }
  void enterPlayingState() override { ++playingStates; }
  void enterIdleState() override { ++idleStates; }
  void setPlayControls(bool start, bool stop, bool pause) override {
    startEnabled = start;
    stopEnabled = stop;
    pauseEnabled = pause;
  }
  void setPauseShowsResume(bool resume) override { pauseShowsResume = resume; }
  void minimiseMainWindow() override { ++minimised; }
  void restoreMainWindow() override { ++restored; }
  void bringMainWindowToFront() override { ++broughtToFront; }
  void closeMainWindow() override { ++closed; }
  void hideManualRecorder() override {}
  void setStartStopHotKeyEnabled(bool enabled) override { hotKeyEnabled = enabled; }

  // Titles that contain `part`.
  std::vector<std::string> titlesWith(std::string_view part) const {
    std::vector<std::string> found;
    for (const std::string& t : titles) {
      if (t.find(part) != std::string::npos) found.push_back(t);
    }
    return found;
  }

  struct Selection {
    ListKind list;
    int index;
    bool operator==(const Selection&) const = default;
  };

  std::vector<std::string> titles, captions;
  std::string trayTip;
  std::vector<TrayIcon> trayIcons;
  bool applicationIconOn = true;
  std::map<int, std::string> panels;
  int progress = 0, progressMaximum = 0;
  ListKind active = ListKind::Begin;
  int selected = -1;
  std::vector<Selection> selections;
  int playingStates = 0, idleStates = 0;
  bool startEnabled = true, stopEnabled = false, pauseEnabled = false;
  bool pauseShowsResume = false;
  int minimised = 0, restored = 0, broughtToFront = 0, closed = 0;
  bool hotKeyEnabled = true;

 private:
  std::string caption_;
};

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

class FakeDocuments : public DocumentHost {
 public:
  model::MacroDocument& document() override { return doc; }
  bool save() override {
    ++saves;
    return true;
  }
  bool openByPath(const std::string& path) override {
    const auto it = library.find(path);
    if (it == library.end()) return false;
    doc = it->second;
    return true;
  }
  void newDocument() override { doc = model::MacroDocument{}; }

  model::MacroDocument doc;
  std::map<std::string, model::MacroDocument> library;
  int saves = 0;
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

// One operation line, written as the item editor writes it.
struct Line {
  int delay = 0;
  std::string tag = "左ｸﾘｯｸ";  // UTF-8; converted when built
  std::string parameter = {};  // CP932
  int x = 0, y = 0;
  char repeatKey = ',';
  int xStep = 0, yStep = 0;
  int conditionFlag = 0;
  char conditionCode = '0';
  std::string conditionParameter = {};
  int timeout = 0;
  int commentOut = 0;

  std::string in(ListKind list) const {
    model::StepColumns s;
    s.delay = delay;
    s.x = x;
    s.y = y;
    s.kindTag = sj(tag);
    s.parameter = parameter;
    s.repeatKey = repeatKey;
    s.xStep = xStep;
    s.yStep = yStep;
    s.conditionFlag = conditionFlag;
    s.conditionCode = conditionCode;
    s.conditionParameter = conditionParameter;
    s.timeout = timeout;
    s.commentOut = commentOut;
    return model::buildLine(s, list);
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
