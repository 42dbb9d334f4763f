#include "recognition/colour_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recognition/recognition_rig.h"

namespace quillon::recognition {
namespace {

using testing::MouseCall;

const cv::Vec3b kRedBgr(0, 0, 255);

// A 40 x 30 grey screen with the pointer at (5, 6).
class ColourStepTest : public ::testing::Test {
 protected:
  ColourStepTest() : rig(cv::Mat(30, 40, CV_8UC3, cv::Scalar::all(128))) {}

  void SetUp() override {
    rig.screen.pointer = {5, 6};
    steps = std::make_unique<ColourSteps>(
        ColourStepServices{rig.screen, rig.desk.clipboard, rig.variables, &rig.substituter,
                           rig.recordMouse, rig.jumps, [this](int count) {
                             randomCounts.push_back(count);
                             return count - 1;
                           }});
    registerColourSteps(rig.registry, *steps);
  }
  void red(int x, int y) { rig.screen.picture.at<cv::Vec3b>(y, x) = kRedBgr; }
  // The found action's point, or none; the step's own X, Y are (1, 2).
  std::vector<MouseCall> search(const std::string& parameter) {
    rig.mouseCalls.clear();
    rig.run("ｶﾗｰｻｰﾁ", parameter, 1, 2);
    return rig.mouseCalls;
  }

  testing::RecognitionRig rig;
  std::unique_ptr<ColourSteps> steps;
  std::vector<int> randomCounts;
};

std::vector<MouseCall> clickAt(int x, int y) {
  return {{cp932::sj("左ｸﾘｯｸ"), x, y}};
}

TEST_F(ColourStepTest, ScansTheRectangleInReadingOrder) {
  // Five red pixels: reading order is (30,3) (2,10) (9,10) (4,20) (20,29).
  for (auto [x, y] : {std::pair{9, 10}, {2, 10}, {4, 20}, {30, 3}, {20, 29}}) red(x, y);
  struct Case {
    std::string parameter;
    std::vector<MouseCall> calls;
  };
  const std::vector<Case> cases = {
      {"0,0,39,29,FF0000,左ｸﾘｯｸ,,,何もしない,,,1", clickAt(30, 3)},
      {"0,0,39,29,ff0000,左ｸﾘｯｸ,,,何もしない,,,3", clickAt(9, 10)},
      {"0,0,39,29,FF0000,左ｸﾘｯｸ,,,何もしない,,,6", {}},
      {"0,0,39,29,FF0000,左ｸﾘｯｸ,,,何もしない,,,x", clickAt(30, 3)},  // not a number: 1
      {"0,0,39,29,FF0000,左ｸﾘｯｸ,,,何もしない,,,-1", {}},
      {"0,0,39,29,#FF0000,左ｸﾘｯｸ,,,何もしない,,,1", {}},
      {"0,0,39,29,FFFFFFFF,左ｸﾘｯｸ,,,何もしない,,,1", {}},
      {"9,10,9,10,FF0000,左ｸﾘｯｸ,,,何もしない,,,1", clickAt(9, 10)},  // one pixel
      {"0,0,0,0,FF0000,左ｸﾘｯｸ,,,何もしない,,,1", {}},                // only (0, 0), which is grey
      {"3,11,40,30,FF0000,左ｸﾘｯｸ,,,何もしない,,,1",
       clickAt(4, 20)},  // right edge beyond the screen
      // Relative: the pointer (5, 6) plus 4 and 4, then 6 wide and 5 high: (9,10)-(15,15).
      {"!4,!4,!6,!5,FF0000,左ｸﾘｯｸ,,,何もしない,,,1", clickAt(9, 10)},
      {"!-3,!4,!30,!0,FF0000,左ｸﾘｯｸ,,,何もしない,,,2", clickAt(9, 10)},
      {"10,0,9,29,FF0000,左ｸﾘｯｸ,,,何もしない,,,1", {}},  // right < left
      {"0,0,39,29,FF0000,左ｸﾘｯｸ", clickAt(30, 3)},       // 6 fields: the first match
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search(c.parameter), c.calls) << c.parameter;
  }
  EXPECT_EQ(search("0,0,39,29,FF0000,左ｸﾘｯｸ,,,何もしない,,,0"), clickAt(20, 29));
  EXPECT_EQ(randomCounts, std::vector<int>{5});
  EXPECT_EQ(search("!0,!0,!0,!0,FF0000,左ｸﾘｯｸ,,,何もしない,,,1"), (std::vector<MouseCall>{}));
}

TEST_F(ColourStepTest, FoundAndNotFoundBranches) {
  red(7, 8);
  rig.labels["L"] = {1, 3};
  struct Case {
    std::string parameter;
    std::vector<std::string> jumps;
    std::vector<MouseCall> calls;
  };
  const std::vector<Case> cases = {
      {"0,0,39,29,FF0000,指定行にｼﾞｬﾝﾌﾟ,2,4,何もしない,,,1", {"2,4"}, {}},
      {"0,0,39,29,FF0000,指定行にｼﾞｬﾝﾌﾟ,ﾗﾍﾞﾙ指定,L,何もしない,,,1", {"1,3"}, {}},
      {"0,0,39,29,FF0000,指定行にｼﾞｬﾝﾌﾟ,ﾗﾍﾞﾙ指定,M,何もしない,,,1", {"ﾗﾍﾞﾙ指定,M"}, {}},
      {"0,0,39,29,FF0000,指定行にｼﾞｬﾝﾌﾟ,1,0,何もしない,,,1", {"1,0"}, {}},
      {"0,0,39,29,FF0000,指定行にｼﾞｬﾝﾌﾟ,2,11,何もしない,,,1", {}, {}},  // beyond 10 lines
      {"0,0,39,29,FF0000,何もしない,,,指定行にｼﾞｬﾝﾌﾟ,3,1,1", {}, {}},
      {"0,0,39,29,00FF00,左ｸﾘｯｸ,,,指定行にｼﾞｬﾝﾌﾟ,3,1,1", {"3,1"}, {}},
      // Not found with field 10 empty: nothing, even for a mouse action.
      {"0,0,39,29,00FF00,左ｸﾘｯｸ,,,右ｸﾘｯｸ,,,1", {}, {}},
      {"0,0,39,29,00FF00,左ｸﾘｯｸ,,,右ｸﾘｯｸ,,x,1", {}, {{cp932::sj("右ｸﾘｯｸ"), 1, 2}}},
  };
  for (const Case& c : cases) {
    rig.player.jumps.clear();
    std::vector<std::string> expected;
    for (const std::string& j : c.jumps) expected.push_back(cp932::sj(j));
    EXPECT_EQ(search(c.parameter), c.calls) << c.parameter;
    EXPECT_EQ(rig.player.jumps, expected) << c.parameter;
  }
}

TEST_F(ColourStepTest, ColourGetToAVariableOrTheClipboard) {
  rig.screen.picture.at<cv::Vec3b>(6, 5) = cv::Vec3b(0x30, 0x20, 0x10);  // under the pointer
  rig.screen.picture.at<cv::Vec3b>(9, 3) = cv::Vec3b(0xAB, 0xCD, 0xEF);
  rig.run("色取得", "9999,9999,$c$");
  EXPECT_EQ(rig.variable("$c$"), "102030");
  rig.run("色取得", "3,9,!CLIP!");
  EXPECT_EQ(rig.desk.clipboard.content, "EFCDAB");
  rig.run("色取得", "3,9999,$d$");  // a point, not the pointer: off the screen
  EXPECT_EQ(rig.variable("$d$"), "FFFFFFFF");
  rig.run("色取得", "3,9,");
  rig.run("色取得", "3,9");
  EXPECT_EQ(rig.variables.entries().size(), 2u);
}

}  // namespace
}  // namespace quillon::recognition
