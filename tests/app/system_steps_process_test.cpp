// The system steps in the real Stavo on the test desktop: the message box as
// the user sees and presses it, the display mode of the X server, the master
// volume of a sound server of the test's own, speech through espeak-ng,
// the wallpaper on the root window and the Notivo message window.
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/x11/x11_display_modes.h"
#include "support/stavo_process.h"
// After GoogleTest and the core's headers: Xlib's macros clash with their names.
#include <X11/extensions/Xrandr.h>

#include "platform/x11/x11_screen.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPlayTimeout = 30000ms;

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

class SystemStepsProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
    dir = makeStavoFolders("quillon-system");
    ASSERT_FALSE(dir.empty());
    connection = X11Connection::open();
    windows = std::make_unique<platform::X11Windows>(connection);
  }
  void TearDown() override {
    stavo.reset();
    soundServer.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }

  std::string file(const char* name) const { return dir + "/" + name; }
  // The file-write step writes only into a file that exists.
  std::string emptyFile(const char* name) const {
    writeFile(file(name), "");
    return file(name);
  }

  std::string writeMacro(const char* name, const model::MacroDocument& doc) const {
    const std::string path = dir + "/" + name;
    writeFile(path, model::writeMacro(doc));
    return path;
  }
  static model::MacroDocument document() {
    model::MacroDocument doc;
    doc.settings.stepInterval = 0;
    return doc;
  }

  // Plays the macro unattended: Stavo closes at its end.
  void play(const std::string& macro) {
    stavo =
        std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo", "-t", macro},
                                stavoEnvironment(dir, extraEnvironment));
    ASSERT_TRUE(stavo->started());
  }
  int playToEnd(const std::string& macro) {
    play(macro);
    if (!stavo->exits(kPlayTimeout)) return -1;
    return stavo->exitCode();
  }

  // A PulseAudio server with one null sink, reached by Stavo through the
  // ALSA plug-in; ended with the test.
  void startSoundServer() {
    const std::string run = dir + "/run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    writeFile(dir + "/home/.asoundrc",
              "pcm.!default { type pulse }\nctl.!default { type pulse }\n");
    pulseServer = "unix:" + run + "/native";
    soundServer = std::make_unique<Child>(
        std::vector<std::string>{
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr",
            "--log-level=error", "--load=module-null-sink sink_name=quillon_null",
            "--load=module-native-protocol-unix socket=" + run + "/native auth-anonymous=1"},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + run, "HOME=" + dir + "/home"});
    ASSERT_TRUE(soundServer->started());
    ASSERT_TRUE(eventually([&] { return fs::exists(run + "/native"); }, 10000ms));
    extraEnvironment = {"PULSE_SERVER=" + pulseServer, "XDG_RUNTIME_DIR=" + run};
  }
  std::string pulse(const std::string& arguments) const {
    return commandOutput("export PULSE_SERVER=" + pulseServer + "; " + arguments + " 2>&1");
  }

  std::string dir;
  std::shared_ptr<X11Connection> connection;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<Child> soundServer;
  std::string pulseServer;
  std::vector<std::string> extraEnvironment;
  std::unique_ptr<Child> stavo;
};

// The box of a step closes itself after its seconds and the macro goes on;
// it has the macro's name as its caption and stands in the middle across.
TEST_F(SystemStepsProcessTest, MessageBoxClosesItselfAfterThreeSecondsAndPlayGoesOn) {
  model::MacroDocument doc = document();
  doc.begin = {stepLine("MsgBox", "自動で閉じます,0,3", ListKind::Begin),
               stepLine("Ｆ書込", emptyFile("out.txt") + ",after", ListKind::Begin)};
  play(writeMacro("waiting.stv", doc));
  const auto box = windowOfClass(*windows, "TMessageForm");
  ASSERT_TRUE(box.has_value());
  const Clock::time_point shown = Clock::now();
  EXPECT_EQ(cp932::toUtf8(box->title), "waiting");
  EXPECT_NEAR(box->left + box->width / 2, 640, 20);
  EXPECT_TRUE(readFile(file("out.txt")).empty());

  ASSERT_TRUE(eventually([&] { return readFile(file("out.txt")) == "after"; }, 10000ms));
  const double openFor = seconds(Clock::now() - shown);
  EXPECT_GE(openFor, 2.8);
  EXPECT_LT(openFor, 5.0);
  std::printf("[ figures  ] message box open for %.2f s (3 s asked)\n", openFor);
  ASSERT_TRUE(stavo->exits(kPlayTimeout));
  EXPECT_EQ(stavo->exitCode(), 0);
}

// Abort on a box whose abort action is "1": the rest of the Begin list is
// skipped and the End list runs. The button is pressed by its mnemonic on
// the real box.
TEST_F(SystemStepsProcessTest, AbortWithActionOneRunsTheEndList) {
  model::MacroDocument doc = document();
  doc.begin = {stepLine("MsgBox", "中止して下さい,1", ListKind::Begin),
               stepLine("Ｆ書込", emptyFile("out.txt") + ",begin", ListKind::Begin)};
  doc.end = {stepLine("Ｆ書込", emptyFile("out.txt") + ",end", ListKind::End)};
  play(writeMacro("abort.stv", doc));
  const auto box = windowOfClass(*windows, "TMessageForm");
  ASSERT_TRUE(box.has_value());
  const std::string id = std::to_string(box->id);
  commandOutput("xdotool windowactivate --sync " + id + " key --clearmodifiers alt+a");
  ASSERT_TRUE(stavo->exits(kPlayTimeout));
  EXPECT_EQ(readFile(file("out.txt")), "end");
}

// Xvfb offers a second mode made by the test; the step switches to it by its
// text and back, and a mode that is not offered changes nothing.
TEST_F(SystemStepsProcessTest, ResolutionStepSwitchesTheModeAndBack) {
  Display* d = connection->display();
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, connection->root());
  ASSERT_TRUE(res && res->noutput > 0);
  // 1024x768 at 60 Hz (65 MHz, totals 1344 x 806).
  XRRModeInfo info{};
  info.width = 1024;
  info.height = 768;
  info.dotClock = 65000000;
  info.hSyncStart = 1048;
  info.hSyncEnd = 1184;
  info.hTotal = 1344;
  info.vSyncStart = 771;
  info.vSyncEnd = 777;
  info.vTotal = 806;
  char name[] = "quillon-1024x768";
  info.name = name;
  info.nameLength = sizeof name - 1;
  const RRMode mode = XRRCreateMode(d, connection->root(), &info);
  XRRAddOutputMode(d, res->outputs[0], mode);
  XRRFreeScreenResources(res);
  XSync(d, False);

  platform::X11DisplayModes modes;
  const auto offered = modes.modes();
  ASSERT_NE(std::find(offered.begin(), offered.end(), platform::DisplayMode{1024, 768, 32, 60}),
            offered.end());
  auto width = [] {
    Display* fresh = XOpenDisplay(nullptr);
    const int w = DisplayWidth(fresh, DefaultScreen(fresh));
    XCloseDisplay(fresh);
    return w;
  };
  const int before = width();

  model::MacroDocument doc = document();
  doc.begin = {stepLine("解像度", "1024X768x32x60", ListKind::Begin)};
  ASSERT_EQ(playToEnd(writeMacro("smaller.stv", doc)), 0);
  EXPECT_EQ(width(), 1024);

  doc.begin = {stepLine("解像度", "640x480x32x60", ListKind::Begin),
               stepLine("Ｆ書込", emptyFile("out.txt") + ",still", ListKind::Begin)};
  ASSERT_EQ(playToEnd(writeMacro("unknown.stv", doc)), 0);
  EXPECT_EQ(width(), 1024);
  EXPECT_EQ(readFile(file("out.txt")), "still");

  doc.begin = {stepLine("解像度", std::to_string(before) + "x1024x32x0", ListKind::Begin)};
  ASSERT_EQ(playToEnd(writeMacro("back.stv", doc)), 0);
  EXPECT_EQ(width(), before);
  if (width() != before) modes.change({before, 1024, 32, 0});
}

// Level 10 of 20 is half the sink's volume; 21 and "abc" leave it.
TEST_F(SystemStepsProcessTest, VolumeTenIsHalfOnARealSoundServer) {
  startSoundServer();
  pulse("pactl set-sink-volume quillon_null 100%");
  model::MacroDocument doc = document();
  doc.begin = {stepLine("音　量", "10", ListKind::Begin), stepLine("音　量", "21", ListKind::Begin),
               stepLine("音　量", "abc", ListKind::Begin)};
  ASSERT_EQ(playToEnd(writeMacro("volume.stv", doc)), 0);
  const std::string volume = pulse("pactl get-sink-volume quillon_null");
  EXPECT_NE(volume.find("/  50% /"), std::string::npos) << volume;
  EXPECT_EQ(volume.find("100%"), std::string::npos) << volume;
}

// A sound file plays on the sound server while the macro goes on without
// waiting; a file that is not sound ends its step quietly.
TEST_F(SystemStepsProcessTest, SoundFilePlaysWithoutHoldingThePlayer) {
  startSoundServer();
  const std::string wav = file("voice.wav");
  pulse("espeak-ng -v ja -w " + wav + " 'あいうえお、かきくけこ、さしすせそ、たちつてと'");
  ASSERT_TRUE(fs::exists(wav));
  writeFile(file("not-sound.wav"), "plain text");
  model::MacroDocument doc = document();
  doc.begin = {stepLine("音　声", file("not-sound.wav"), ListKind::Begin),
               stepLine("音　声", wav, ListKind::Begin),
               stepLine("Ｆ書込", emptyFile("out.txt") + ",after", ListKind::Begin),
               stepLine("MsgBox", "聞こえますか,0,3", ListKind::Begin)};
  play(writeMacro("sound.stv", doc));
  ASSERT_TRUE(eventually([&] { return readFile(file("out.txt")) == "after"; }, kProgramStart));
  EXPECT_TRUE(eventually([&] { return !pulse("pactl list short sink-inputs").empty(); }, 3000ms))
      << "nothing plays on the sound server";
  ASSERT_TRUE(stavo->exits(kPlayTimeout));
  EXPECT_EQ(stavo->exitCode(), 0);
}

// The step after a speech runs only once espeak-ng has finished speaking.
TEST_F(SystemStepsProcessTest, SpeechHoldsThePlayerUntilEspeakHasFinished) {
  startSoundServer();
  const std::string text = "こんにちは。これはテストです。";
  // How long espeak-ng takes for the text on this sound server.
  const Clock::time_point alone = Clock::now();
  pulse("echo '" + text + "' | espeak-ng -v ja --stdin");
  const double speaking = seconds(Clock::now() - alone);
  ASSERT_GT(speaking, 1.0) << "espeak-ng did not play to the sound server";

  model::MacroDocument doc = document();
  doc.begin = {stepLine("Ｆ書込", emptyFile("before.txt") + ",x", ListKind::Begin),
               stepLine("ｽﾋﾟｰﾁ ", text, ListKind::Begin),
               stepLine("Ｆ書込", emptyFile("after.txt") + ",x", ListKind::Begin)};
  play(writeMacro("speech.stv", doc));
  ASSERT_TRUE(eventually([&] { return readFile(file("before.txt")) == "x"; }, kProgramStart));
  const Clock::time_point started = Clock::now();
  const std::string espeakOfStavo = "pgrep -P " + std::to_string(stavo->pid()) + " espeak-ng";
  std::optional<Clock::time_point> firstSeen, lastSeen;
  bool speakingWhenNextStepRan = false;
  ASSERT_TRUE(eventually(
      [&] {
        const bool next = readFile(file("after.txt")) == "x";
        const bool running = !commandOutput(espeakOfStavo).empty();
        if (running) {
          if (!firstSeen) firstSeen = Clock::now();
          lastSeen = Clock::now();
        }
        speakingWhenNextStepRan = next && running;
        return next;
      },
      20000ms, 20ms));
  const double held = seconds(Clock::now() - started);
  ASSERT_TRUE(firstSeen.has_value()) << "Stavo started no espeak-ng";
  const double ran = seconds(*lastSeen - *firstSeen);
  std::printf(
      "[ figures  ] espeak-ng alone %.2f s; in Stavo it ran %.2f s, the next step %.2f s after "
      "the one before the speech\n",
      speaking, ran, held);
  EXPECT_FALSE(speakingWhenNextStepRan);
  EXPECT_GE(held, ran);
  EXPECT_GE(ran, speaking * 0.5);
  ASSERT_TRUE(stavo->exits(kPlayTimeout));
  EXPECT_EQ(commandOutput("pgrep -x espeak-ng"), "");
}

// Where no window covers the root window, a screen capture shows the
// wallpaper; the step with no file takes it away again.
TEST_F(SystemStepsProcessTest, WallpaperShowsOnTheRootWindowAndIsRemoved) {
  const std::string picture = file("tile.png");
  ASSERT_EQ(std::system(("convert -size 32x32 xc:'#20c040' " + picture).c_str()), 0);
  platform::X11Screen screen(connection);
  model::MacroDocument doc = document();
  doc.begin = {stepLine("壁　紙", picture + ",並べて表示", ListKind::Begin)};
  ASSERT_EQ(playToEnd(writeMacro("wallpaper.stv", doc)), 0);
  EXPECT_EQ(screen.pixel(1279, 1023), (platform::Rgb{0x20, 0xc0, 0x40}));

  doc.begin = {stepLine("壁　紙", ",並べて表示", ListKind::Begin)};
  ASSERT_EQ(playToEnd(writeMacro("nowallpaper.stv", doc)), 0);
  EXPECT_EQ(screen.pixel(1279, 1023), (platform::Rgb{0, 0, 0}));
}

// Notivo shows the message while the macro plays and is gone at its end.
TEST_F(SystemStepsProcessTest, NotivoShowsTheMessageWhilePlaying) {
  model::MacroDocument doc = document();
  doc.settings.showMessage = true;
  doc.settings.messagePosition = 4;
  doc.settings.messageText = cp932::sj("再生中です");
  doc.begin = {stepLine("MsgBox", "待っています,0,3", ListKind::Begin)};
  play(writeMacro("notivo.stv", doc));
  const auto notivo = windowOfClass(*windows, "TfrmStvNotivo");
  ASSERT_TRUE(notivo.has_value());
  EXPECT_EQ(cp932::toUtf8(notivo->title), "Quillon Tessaly");
  // Bottom right.
  EXPECT_GT(notivo->left, 640);
  EXPECT_GT(notivo->top, 512);
  ASSERT_TRUE(stavo->exits(kPlayTimeout));
  EXPECT_TRUE(eventually([&] {
    for (const auto& w : windows->topLevelWindows()) {
      if (w.className == "TfrmStvNotivo") return false;
    }
    return true;
  }));
  EXPECT_TRUE(eventually([] { return commandOutput("pgrep -x Notivo").empty(); }));
}

// A picture of a step's box with its own caption and colours, and Notivo's
// message at the bottom right, for docs/screenshots; made only when
// QUILLON_SCREENSHOTS names the folder to write it to.
TEST_F(SystemStepsProcessTest, ScreenshotOfTheBoxAndNotivo) {
  const char* folder = std::getenv("QUILLON_SCREENSHOTS");
  if (!folder || !*folder) GTEST_SKIP() << "QUILLON_SCREENSHOTS names no folder";
  model::MacroDocument doc = document();
  doc.settings.showMessage = true;
  doc.settings.messagePosition = 4;
  doc.settings.messageText = cp932::sj("マクロを再生しています");
  doc.begin = {stepLine("MsgBox",
                        "処理が終わりました。!COMMA!続けますか？,1,5,,,0,確認,clYellow,clNavy",
                        ListKind::Begin)};
  play(writeMacro("screenshot.stv", doc));
  ASSERT_TRUE(windowOfClass(*windows, "TMessageForm").has_value());
  ASSERT_TRUE(windowOfClass(*windows, "TfrmStvNotivo").has_value());
  std::this_thread::sleep_for(500ms);  // drawn
  const std::string picture = std::string(folder) + "/message-box-step.png";
  EXPECT_EQ(std::system(("import -window root '" + picture + "'").c_str()), 0);
  ASSERT_TRUE(stavo->exits(kPlayTimeout));
}

}  // namespace
}  // namespace quillon::desktop_test
