#include "recognition/image_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recognition/recognition_rig.h"

namespace quillon::recognition {
namespace {

using testing::MouseCall;

// The synthetic desktop's text block at (300, 200), 63 x 45 (odd sizes, so
// the centre shows the rounding), saved as /t/text.png.
class ImageStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    templ = rig.screen.picture(cv::Rect(300, 200, 63, 45)).clone();
    rig.saveTemplate("/t/text.png", templ);
    recogniser = std::make_unique<ImageRecogniser>(ImageStepServices{
        rig.screen, rig.desk.windows, rig.files, rig.variables, &rig.substituter, rig.recordMouse,
        rig.jumps, [this](const std::string& line) { log.push_back(line); },
        platform::WindowId{99}});
    registerImageStep(rig.registry, *recogniser);
  }

  testing::RecognitionRig rig;
  cv::Mat templ;
  std::vector<std::string> log;
  std::unique_ptr<ImageRecogniser> recogniser;
};

TEST_F(ImageStepTest, MouseActionAtTheFoundTemplateWithItsOffsets) {
  struct Case {
    std::string parameter;
    MouseCall expected;
  };
  const std::vector<Case> cases = {
      // Empty offsets: the centre, halves rounded to even (63 -> 32, 45 -> 22).
      {"/t/text.png,S,,左ｸﾘｯｸ,,,N,,,2,20", {"左ｸﾘｯｸ", 332, 222}},
      {"/t/text.png,S,,右ｸﾘｯｸ,0,0,N,,,2,20", {"右ｸﾘｯｸ", 300, 200}},
      {"/t/text.png,s,,Ｗｸﾘｯｸ,-5,70,N,,,2,20", {"Ｗｸﾘｯｸ", 295, 270}},
      {"/t/text.png,x,,左ｸﾘｯｸ,1,1,N,,,1,20", {"左ｸﾘｯｸ", 301, 201}},  // kind x is the screen
      {"/t/text.png,S,,左ｸﾘｯｸ,1,1,N,,,3,30", {"左ｸﾘｯｸ", 301, 201}},
      {"/t/text.png,S,,左ｸﾘｯｸ,1,1,N,,,7,20", {"左ｸﾘｯｸ", 301, 201}},  // selector 7 is 2
  };
  for (const Case& c : cases) {
    rig.mouseCalls.clear();
    rig.run("画認識", c.parameter);
    const std::vector<MouseCall> expected = {
        {cp932::sj(c.expected.action), c.expected.x, c.expected.y}};
    EXPECT_EQ(rig.mouseCalls, expected) << c.parameter;
  }
  EXPECT_TRUE(rig.player.jumps.empty());
}

TEST_F(ImageStepTest, NothingHappensForOtherFieldCountsOrAMissedTemplate) {
  const std::vector<std::string> parameters = {
      "/t/text.png,S,,左ｸﾘｯｸ,,,N,,,2",        // 10 fields
      "/t/text.png,S,,左ｸﾘｯｸ,,,N,,,2,20,x",   // 12 fields
      "/t/missing.png,S,,左ｸﾘｯｸ,,,N,,,2,20",  // the not-recognised branch: nothing
      "/t/text.png,S,,N,,,N,,,2,20",          // recognised, action N
  };
  const int capturesBefore = rig.screen.captures;
  for (const std::string& p : parameters) rig.run("画認識", p);
  EXPECT_TRUE(rig.mouseCalls.empty());
  EXPECT_TRUE(rig.player.jumps.empty());
  EXPECT_EQ(rig.player.jumpTaken, 0);
  EXPECT_EQ(rig.screen.captures, capturesBefore + 1);  // only the well-formed present one
  EXPECT_EQ(rig.variable("!ERROR_CODE!"), "<undefined>");
}

TEST_F(ImageStepTest, JumpsFollowTheJumpRule) {
  rig.labels["here"] = {2, 7};
  struct Case {
    std::string parameter;
    std::vector<std::string> jumps;  // CP932 after conversion
  };
  // A template that is not on the screen takes the not-recognised branch.
  cv::Mat absent(30, 30, CV_8UC3, cv::Scalar(1, 2, 3));
  cv::randu(absent, 0, 256);
  rig.saveTemplate("/t/absent.png", absent);
  const std::vector<Case> cases = {
      {"/t/text.png,S,,J,2,5,N,,,2,20", {"2,5"}},
      {"/t/text.png,S,,J,2,50,N,,,2,20", {}},  // beyond the Repeat list's 10 lines
      {"/t/text.png,S,,j,4,here,N,,,2,20", {"2,7"}},
      {"/t/text.png,S,,J,4,nowhere,N,,,2,20", {"4,nowhere"}},  // the jump stops playing
      {"/t/text.png,S,,J,0,5,N,,,2,20", {"0,5"}},
      {"/t/text.png,S,,J,5,1,N,,,2,20", {}},
      {"/t/absent.png,S,,左ｸﾘｯｸ,,,J,3,1,2,20", {"3,1"}},
      {"/t/absent.png,S,,左ｸﾘｯｸ,,,N,3,1,2,20", {}},
  };
  for (const Case& c : cases) {
    rig.player.jumps.clear();
    rig.player.jumpTaken = 0;
    rig.run("画認識", c.parameter);
    EXPECT_EQ(rig.player.jumps, c.jumps) << c.parameter;
    EXPECT_EQ(rig.player.jumpTaken, static_cast<int>(c.jumps.size())) << c.parameter;
  }
  EXPECT_TRUE(rig.mouseCalls.empty());
}

TEST_F(ImageStepTest, WindowTargetsAddTheWindowsPositionAndComeForward) {
  // The window covers the text block; the template is found inside it.
  rig.desk.windows.windows = {
      {7, cp932::sj("メモ"), "Edit", true, 250, 150, 300, 200, 1, false, false},
      {8, "Other", "Edit", true, 0, 0, 100, 100, 1, false, false}};
  for (const char* target : {"T,メモ", "C,Edit", "TC, メモ;Edit "}) {
    rig.mouseCalls.clear();
    rig.desk.windows.requests.clear();
    rig.run("画認識", std::string("/t/text.png,") + target + ",左ｸﾘｯｸ,0,0,N,,,2,20");
    const std::vector<MouseCall> expected = {{cp932::sj("左ｸﾘｯｸ"), 300, 200}};
    EXPECT_EQ(rig.mouseCalls, expected) << target;
    ASSERT_EQ(rig.desk.windows.requests.size(), 2u) << target;
    EXPECT_EQ(rig.desk.windows.requests[0].id, 99u);  // the main window first
    EXPECT_EQ(rig.desk.windows.requests[1].id, 7u);
  }
  // The other window does not show the text.
  rig.mouseCalls.clear();
  rig.run("画認識", "/t/text.png,T,Other,左ｸﾘｯｸ,0,0,N,,,2,20");
  EXPECT_TRUE(rig.mouseCalls.empty());
  // A minimised window is not captured.
  rig.desk.windows.windows[0].minimized = true;
  rig.run("画認識", "/t/text.png,T,メモ,左ｸﾘｯｸ,0,0,N,,,2,20");
  EXPECT_TRUE(rig.mouseCalls.empty());
}

TEST_F(ImageStepTest, ConditionTestsAnswerPresenceAndReportAMissingTemplate) {
  struct Case {
    std::string parameter;
    ImageTestResult result;
  };
  const std::vector<Case> cases = {
      {"/t/text.png,S,,2,20", ImageTestResult::Recognised},
      {"/t/text.png,S,,3,30", ImageTestResult::Recognised},
      {"/t/text.png,S,,2", ImageTestResult::NotRecognised},  // 4 fields
      {"/t/text.png,T,NoSuchWindow,2,20", ImageTestResult::NotRecognised},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recogniser->test(cp932::sj(c.parameter)), c.result) << c.parameter;
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(recogniser->test(cp932::sj("/t/gone.png,S,,2,20")), ImageTestResult::TemplateMissing);
  EXPECT_EQ(rig.variable("!ERROR_CODE!"), "ERROR_FILE_NOT_FOUND");
  EXPECT_EQ(log, std::vector<std::string>{"!ERROR_CODE!=ERROR_FILE_NOT_FOUND /t/gone.png"});
}

TEST_F(ImageStepTest, ATemplateLargerThanTheCaptureIsNotRecognised) {
  rig.saveTemplate("/t/huge.png", cv::Mat(700, 900, CV_8UC3, cv::Scalar::all(250)));
  const Recognition r = recogniser->recognise("/t/huge.png", "S", "", 2, 0);
  EXPECT_TRUE(r.captured);
  EXPECT_FALSE(r.recognised);
  EXPECT_EQ(r.match.score, -1);
}

TEST_F(ImageStepTest, PrecisionLevelsAgainstAnApproximateMatch) {
  // The text block with a patch changed: close, but not perfect.
  cv::Mat near = templ.clone();
  near(cv::Rect(5, 5, 8, 6)).setTo(cv::Scalar(120, 0, 200));
  rig.saveTemplate("/t/near.png", near);
  for (int selector : {1, 2, 3}) {
    const Recognition strict = recogniser->recognise("/t/near.png", "S", "", selector, 30);
    EXPECT_FALSE(strict.recognised) << selector;
    EXPECT_EQ(strict.match.x, 300) << selector;
    const int score = strict.match.score;
    ASSERT_GE(score, 0) << selector;
    EXPECT_TRUE(recogniser->recognise("/t/near.png", "S", "", selector, score).recognised);
    EXPECT_FALSE(recogniser->recognise("/t/near.png", "S", "", selector, score + 1).recognised);
  }
}

}  // namespace
}  // namespace quillon::recognition
