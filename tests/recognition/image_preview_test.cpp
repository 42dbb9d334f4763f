#include "recognition/image_preview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_screen_marker.h"
#include "recognition/recognition_rig.h"

namespace quillon::recognition {
namespace {

// The synthetic desktop's text block at (300, 200), 63 x 45, as /t/text.png,
// and the same with noise as /t/noisy.png: found at the same place, but not
// perfectly.
class ImagePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const cv::Mat templ = rig.screen.picture(cv::Rect(300, 200, 63, 45)).clone();
    rig.saveTemplate("/t/text.png", templ);
    cv::Mat noise(templ.size(), CV_8UC3);
    cv::theRNG().state = 5;
    cv::randu(noise, 0, 40);
    rig.saveTemplate("/t/noisy.png", templ + noise);
    rig.desk.prompter.whileOpen = [this] { markedWhileOpen.push_back(marker.current); };
  }

  ImagePreview& preview(platform::Windows& windows) {
    recogniser = std::make_unique<ImageRecogniser>(ImageStepServices{rig.screen,
                                                                     windows,
                                                                     rig.files,
                                                                     rig.variables,
                                                                     &rig.substituter,
                                                                     rig.recordMouse,
                                                                     rig.jumps,
                                                                     {},
                                                                     platform::WindowId{99}});
    previewer = std::make_unique<ImagePreview>(
        ImagePreviewServices{*recogniser, rig.desk.prompter, marker});
    return *previewer;
  }
  ImagePreview& preview() { return preview(rig.desk.windows); }

  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& m : rig.desk.prompter.messages) texts.push_back(cp932::toUtf8(m.text));
    return texts;
  }

  testing::RecognitionRig rig;
  platform::sim::SimScreenMarker marker;
  std::vector<std::optional<platform::Rect>> markedWhileOpen;
  std::unique_ptr<ImageRecogniser> recogniser;
  std::unique_ptr<ImagePreview> previewer;
};

const std::string kFound =
    "横=300, 縦=200 にこの画像を見つけました。\r\n\r\n認識判定結果： ○(認識あり)";
const std::string kBelowLevel =
    "横=300, 縦=200 にこの画像を見つけましたが、設定した精度ﾚﾍﾞﾙを下回るため「認識なし」扱いに"
    "なります。\r\n「認識あり」扱いにする場合は精度ﾚﾍﾞﾙを下げてください。\r\n\r\n認識判定結果： "
    "×(認識なし)";
const std::string kNothing = "画像を検出できませんでした。\r\n\r\n検出判定結果： ×(未検出)\r\n";

TEST_F(ImagePreviewTest, StepTestOutlinesWhatItFoundAndSaysWhetherTheLevelAcceptsIt) {
  struct Case {
    std::string parameter;
    std::string message;  // empty: no box at all
  };
  const std::vector<Case> cases = {
      {"/t/text.png,S,,左ｸﾘｯｸ,,,J,1,1,2,20", kFound},
      {"/t/noisy.png,S,,左ｸﾘｯｸ,,,N,,,1,20", kBelowLevel},  // squared difference above 0
      {"/t/noisy.png,S,,左ｸﾘｯｸ,,,N,,,3,30", kBelowLevel},
      {"/t/noisy.png,S,,左ｸﾘｯｸ,,,N,,,3,0", kFound},  // level 0 accepts any match
      {"/t/gone.png,S,,左ｸﾘｯｸ,,,N,,,2,20", kNothing},
      {"/t/text.png,T,NoSuchWindow,左ｸﾘｯｸ,,,N,,,2,20", kNothing},
      {"/t/text.png,S,,左ｸﾘｯｸ,,,N,,,2", ""},
  };
  for (const Case& c : cases) {
    rig.desk.prompter.messages.clear();
    markedWhileOpen.clear();
    marker.shown.clear();
    preview().testStep(cp932::sj(c.parameter));
    if (c.message.empty()) {
      EXPECT_TRUE(messages().empty()) << c.parameter;
      continue;
    }
    EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.parameter;
    // The rectangle is on the screen while the box is open, and only then.
    const std::optional<platform::Rect> expected =
        c.message == kNothing ? std::nullopt : std::optional(platform::Rect{300, 200, 63, 45});
    EXPECT_EQ(markedWhileOpen, std::vector{expected}) << c.parameter;
    EXPECT_FALSE(marker.current) << c.parameter;
  }
  // A test never acts or jumps.
  EXPECT_TRUE(rig.mouseCalls.empty());
  EXPECT_TRUE(rig.player.jumps.empty());
}

TEST_F(ImagePreviewTest, ConditionTestTriesUpToTenTimesAndKeepsTheAttempts) {
  // Score 20 on the first attempt ends the test at once.
  const int before = rig.screen.captures;
  ImagePreview& once = preview();
  once.testCondition(cp932::sj("/t/text.png,S,,2,20"));
  EXPECT_EQ(rig.screen.captures, before + 1);
  EXPECT_EQ(once.attempts()[0], (AttemptRecord{20, 300, 200, 63, 45, true}));
  EXPECT_EQ(once.attempts()[1], AttemptRecord{});
  EXPECT_EQ(messages(), std::vector<std::string>{kFound});

  // The coefficient scores 30 at best, so all ten attempts are made.
  ImagePreview& tenTimes = preview();
  tenTimes.testCondition(cp932::sj("/t/text.png,S,,3,30"));
  EXPECT_EQ(rig.screen.captures, before + 11);
  for (const AttemptRecord& a : tenTimes.attempts()) {
    EXPECT_EQ(a, (AttemptRecord{30, 300, 200, 63, 45, true}));
  }

  rig.desk.prompter.messages.clear();
  preview().testCondition(cp932::sj("/t/gone.png,S,,2,20"));
  EXPECT_EQ(messages(), std::vector<std::string>{"画像'/t/gone.png'が見つかりません"});
  preview().testCondition(cp932::sj("/t/text.png,S,,2"));
  EXPECT_EQ(messages().size(), 1u);
}

// A window that is minimised on every other look, from the first.
class BlinkingWindows : public platform::sim::SimWindows {
 public:
  std::vector<platform::WindowInfo> topLevelWindows() override {
    for (auto& w : windows) w.minimized = !w.minimized;
    return windows;
  }
};

TEST_F(ImagePreviewTest, AttemptsThatCapturedNothingAreNeverTakenAsTheFind) {
  BlinkingWindows windows;
  // Too small for the template: every captured attempt scores -1.
  windows.windows = {{7, "Small", "Edit", true, 10, 10, 20, 20, 1, false, false}};
  rig.desk.windows.windows = windows.windows;  // what the screen captures
  ImagePreview& test = preview(windows);
  test.testCondition(cp932::sj("/t/text.png,T,Small,2,20"));
  EXPECT_EQ(test.attempts()[0], AttemptRecord{});  // skipped: zeros
  EXPECT_EQ(test.attempts()[9].score, -1);
  EXPECT_EQ(messages(), std::vector<std::string>{kNothing});
  EXPECT_TRUE(marker.shown.empty());
}

}  // namespace
}  // namespace quillon::recognition
