// The system steps as the program plays them: what each asks of the display,
// the mixer, the speech engine, the wallpaper, the companions and the power
// requests, with bad input ending the step quietly. All in virtual time; no
// request reaches the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_system_devices.h"
#include "player/notivo_alert.h"
#include "player/player_assembly.h"
#include "player/player_fixture.h"

namespace quillon::player::testing {
namespace {

using platform::DisplayMode;
using platform::PowerAction;
using platform::WallpaperStyle;

class SystemStepsTest : public ::testing::Test {
 protected:
  SystemStepsTest() {
    documents.doc.path = "/macros/system.stv";
    documents.doc.settings.stepInterval = 0;
  }

  // Plays the steps (tag, UTF-8 parameter) in the Begin list to the end.
  void play(const std::vector<std::pair<std::string, std::string>>& steps) {
    documents.doc.begin.clear();
    for (const auto& [tag, parameter] : steps) {
      documents.doc.begin.push_back(
          Line{.tag = tag, .parameter = sj(parameter)}.in(model::ListKind::Begin));
    }
    parts.player().start();
    ASSERT_TRUE(desk.clock.runUntil([&] { return !parts.player().playing(); }, 1h));
  }
  std::string log() { return cp932::toUtf8(files.content[parts.log().path()]); }

  platform::sim::SimDesktop desk;
  platform::sim::SimSystemDevices devices{desk.clock};
  platform::sim::SimFiles files;
  platform::sim::SimRegistry registry;
  RecordingView view;
  FakeDocuments documents;
  PlayerAssembly parts{
      PlayerBackends{files, desk.system, desk.clipboard, desk.clock, desk.input, desk.windows,
                     desk.screen, LogSettings{"/data/Log/", "/results/", "qnresult.csv", "/pic/"},
                     registry, nullptr, devices.all()},
      PlayerHost{view, documents, desk.prompter}};
};

TEST_F(SystemStepsTest, DisplayModeIsSwitchedOnlyToOneOffered) {
  play({{"解像度", "1024X768x24x60"},  // case ignored
        {"解像度", "800x600x24x60"},   // not offered
        {"解像度", "1024x768"},
        {"解像度", ""}});
  EXPECT_EQ(devices.display.changes, (std::vector<DisplayMode>{{1024, 768, 24, 60}}));
}

TEST_F(SystemStepsTest, VolumeIsScaledAndBadLevelsDoNothing) {
  const struct {
    const char* parameter;
    std::optional<int> level;
  } cases[] = {{"10", 32767}, {"0", 0},    {"20", 65535}, {"1", 3276},
               {"21", {}},    {"abc", {}}, {"-1", {}},    {"", {}}};
  for (const auto& c : cases) {
    devices.mixer.level.reset();
    play({{"音　量", c.parameter}});
    EXPECT_EQ(devices.mixer.level, c.level) << c.parameter;
  }
}

TEST_F(SystemStepsTest, SoundFileIsStartedWithItsNativePath) {
  play({{"音　声", "C:\\sounds\\ding.wav"}, {"音　声", ""}});
  EXPECT_EQ(devices.sound.played, (std::vector<std::string>{"C:/sounds/ding.wav"}));
}

TEST_F(SystemStepsTest, WallpaperStylesAndAMissingFileClearsIt) {
  files.content["/pics/sea.png"] = "png";
  const struct {
    const char* parameter;
    std::optional<std::string> image;
    WallpaperStyle style;
  } cases[] = {
      {"/pics/sea.png,並べて表示", "/pics/sea.png", WallpaperStyle::Tile},
      {"/pics/sea.png,拡大して表示", "/pics/sea.png", WallpaperStyle::Stretch},
      {"/pics/sea.png,中央に表示", "/pics/sea.png", WallpaperStyle::Centre},
      {"/pics/sea.png", "/pics/sea.png", WallpaperStyle::Centre},
      {"/pics/none.png,並べて表示", "", WallpaperStyle::Centre},
      {",並べて表示", "", WallpaperStyle::Centre},
  };
  for (const auto& c : cases) {
    devices.wallpaper.image.reset();
    devices.wallpaper.style = WallpaperStyle::Centre;
    play({{"壁　紙", c.parameter}});
    EXPECT_EQ(devices.wallpaper.image, c.image) << c.parameter;
    EXPECT_EQ(devices.wallpaper.style, c.style) << c.parameter;
  }
}

// Speaking holds the list until it has ended: the next step runs after the
// speech, and a pause request meanwhile changes nothing.
TEST_F(SystemStepsTest, SpeechHoldsThePlayerUntilItEnds) {
  devices.speech.duration = 5s;
  parts.executors().add(sj("ﾗﾍﾞﾙ  "), [](ops::StepContext&) { return ops::StepOutcome::Continue; });
  std::optional<platform::Milliseconds> nextStepAt;
  parts.executors().add(sj("ｸｲｯｸＲ"), [&](ops::StepContext&) {
    nextStepAt = desk.clock.monotonicNow();
    return ops::StepOutcome::Continue;
  });
  bool heldWhileSpeaking = false;
  auto pauseTimer = desk.clock.createTimer([&] {
    heldWhileSpeaking = parts.player().held() && devices.speech.speaking();
    parts.player().pauseHotKey();  // ignored while speaking
  });
  pauseTimer->start(2s);
  const platform::Milliseconds started = desk.clock.monotonicNow();
  play({{"ｽﾋﾟｰﾁ ", "こんにちは"}, {"ｸｲｯｸＲ", ""}});
  pauseTimer->stop();
  ASSERT_EQ(devices.speech.spoken.size(), 1u);
  EXPECT_EQ(devices.speech.spoken[0].first, "こんにちは");
  EXPECT_EQ(devices.speech.spoken[0].second, "ja");
  EXPECT_TRUE(heldWhileSpeaking);
  ASSERT_TRUE(nextStepAt.has_value());
  EXPECT_GE(*nextStepAt - started, 5s);
  EXPECT_LT(*nextStepAt - started, 6s);
}

TEST_F(SystemStepsTest, SpeechTextsVoicesAndFiles) {
  files.content["/texts/greeting.txt"] = sj("一行目\r\n二行目\r\n");
  const struct {
    const char* parameter;
    std::vector<std::pair<std::string, std::string>> spoken;
  } cases[] = {
      {"hello;en", {{"hello", "en"}}},
      {"hello;Adult Female #1 Japanese (L&H)", {{"hello", "ja"}}},
      {"FILE:/texts/greeting.txt", {{"一行目\n二行目\n", "ja"}}},
      {"file:/texts/missing.txt", {}},
      {";en", {}},
  };
  for (const auto& c : cases) {
    devices.speech.spoken.clear();
    play({{"ｽﾋﾟｰﾁ ", c.parameter}});
    std::vector<std::pair<std::string, std::string>> spoken;
    for (const auto& [text, voice] : devices.speech.spoken) spoken.emplace_back(text, voice);
    EXPECT_EQ(spoken, c.spoken) << c.parameter;
  }
}

// Stop while speaking ends the speech too: nothing keeps talking.
TEST_F(SystemStepsTest, StopEndsTheSpeech) {
  devices.speech.duration = 1h;
  auto stopTimer = desk.clock.createTimer([&] { parts.player().stop(); });
  stopTimer->start(3s);
  const platform::Milliseconds started = desk.clock.monotonicNow();
  play({{"ｽﾋﾟｰﾁ ", "long"}, {"ｸｲｯｸＲ", ""}});
  stopTimer->stop();
  EXPECT_LT(desk.clock.monotonicNow() - started, 4s);
  EXPECT_FALSE(devices.speech.speaking());
  EXPECT_FALSE(parts.player().dialogOpen());
}

TEST_F(SystemStepsTest, StandbyAndHibernateRunPowrelWithTheWakeUpTime) {
  play({{"ｽﾀﾝﾊﾞｲ", "毎日,07:00"}, {"休　止", "2026/12/24,23:30"}});
  ASSERT_EQ(devices.companions.started.size(), 2u);
  EXPECT_EQ(devices.companions.started[0],
            (std::pair<std::string, std::vector<std::string>>{"Powrel", {"ｽﾀﾝﾊﾞｲ,毎日,07:00"}}));
  EXPECT_EQ(devices.companions.started[1].second,
            std::vector<std::string>{"休止,2026/12/24,23:30"});

  devices.companions.started.clear();
  devices.companions.present.clear();  // without Powrel nothing happens
  play({{"ｽﾀﾝﾊﾞｲ", "毎日,07:00"}});
  EXPECT_TRUE(devices.companions.started.empty());
  EXPECT_TRUE(desk.system.powerRequests.empty());
}

TEST_F(SystemStepsTest, RestartPowerOffAndLogOffAreOnlyRequested) {
  play({{"再起動", ""}, {"終　了", ""}, {"強　制", ""}, {"ｸｲｯｸＲ", ""}});
  EXPECT_EQ(desk.system.powerRequests,
            (std::vector<PowerAction>{PowerAction::Reboot, PowerAction::PowerOff,
                                      PowerAction::ForcedLogOff}));
}

TEST_F(SystemStepsTest, UninstallRemovesNothingAndSaysSo) {
  play({{"Uninst", "Some Program,削除"}});
  EXPECT_NE(log().find("機能'Uninst'は未対応です"), std::string::npos) << log();
  EXPECT_TRUE(devices.companions.started.empty());
}

// Notivo is started at Start with the macro's message settings, once, and
// closed when playing ends.
TEST_F(SystemStepsTest, NotivoShowsTheMessageWhilePlaying) {
  model::MacroSettings& s = documents.doc.settings;
  s.showMessage = true;
  s.messagePosition = 3;
  s.messageOnTop = true;
  s.messageText = sj("再生中です");
  int closedAtEnd = 0;
  parts.executors().add(sj("ｸｲｯｸＲ"), [&](ops::StepContext&) {
    desk.windows.add("Notivo", kNotivoClass);
    return ops::StepOutcome::Continue;
  });
  play({{"ｸｲｯｸＲ", ""}});
  ASSERT_EQ(devices.companions.started.size(), 1u);
  EXPECT_EQ(devices.companions.started[0],
            (std::pair<std::string, std::vector<std::string>>{
                "Notivo", {"3", "1", "再生中です", "Quillon Tessaly"}}));
  for (const auto& w : desk.windows.topLevelWindows()) closedAtEnd += w.className == kNotivoClass;
  EXPECT_EQ(closedAtEnd, 0);

  // Off, or without the program: not started.
  devices.companions.started.clear();
  s.showMessage = false;
  play({});
  s.showMessage = true;
  devices.companions.present.erase("Notivo");
  play({});
  EXPECT_TRUE(devices.companions.started.empty());
}

}  // namespace
}  // namespace quillon::player::testing
