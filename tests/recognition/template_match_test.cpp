#include "recognition/template_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon::recognition {
namespace {

using M = MatchMethod;

TEST(TemplateMatchScore, RawValueScoreAndVerdictByMethodAndLevel) {
  struct Case {
    int selector;
    int level;
    double value;  // the minimum for selector 1, the maximum otherwise
    int score;
    bool verdict;
  };
  const std::vector<Case> cases = {
      {1, 20, 0.0, 20, true},       // a perfect match
      {1, 20, 0.004999, 20, true},  // still rounds to raw 0
      {1, 20, 0.05, 15, false},    {2, 20, 1.0, 20, true},
      {2, 20, 0.9951, 20, true},                              // 100 x 0.9951 + 0.5 truncates to 100
      {2, 20, 0.95, 15, false},    {2, 20, 0.5, -30, false},  // a located match far off
      {7, 20, 0.95, 15, false},                               // any other selector is selector 2
      {3, 30, 0.999, 30, true},    {3, 30, 0.9984, 29, false},
      {3, 0, 0.2, 0, true},     // level 0 accepts every located match
      {3, 1, 0.6496, 1, true},  // 650 reached by rounding
      {3, 1, 0.6494, 0, false},    {3, 20, 0.985, 20, true},
      {3, 99, 0.989, 20, false},  // a level beyond 30 needs 990
      {3, 99, 0.990, 21, true},
  };
  for (const Case& c : cases) {
    const MatchMethod method = methodOfSelector(c.selector);
    MatchExtremes e{-0.5, 0.5, 3, 4, 3, 4};
    (method == M::SquaredDifference ? e.minValue : e.maxValue) = c.value;
    const MatchResult r = scoreMatch(method, c.level, factsOf(method, e), 5, 7);
    EXPECT_EQ(r.score, c.score) << c.selector << " " << c.value;
    EXPECT_EQ(r.verdict, c.verdict) << c.selector << " " << c.value;
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.width, 5);
  }
}

TEST(TemplateMatchScore, LevelTableEdges) {
  const std::vector<std::pair<int, int>> rawToLevel = {
      {649, 0},  {650, 1},  {699, 1},  {700, 2},  {819, 4},  {820, 5},  {964, 15},
      {965, 16}, {989, 20}, {990, 21}, {998, 29}, {999, 30}, {1000, 30}};
  for (const auto& [raw, level] : rawToLevel) EXPECT_EQ(levelOfRaw(raw), level) << raw;
  EXPECT_EQ(levelMinimum(1), 650);
  EXPECT_EQ(levelMinimum(30), 999);
  EXPECT_EQ(levelMinimum(0), 990);
  EXPECT_EQ(levelMinimum(31), 990);
}

TEST(TemplateMatchScore, DegenerateMapsScoreMinusOne) {
  struct Case {
    MatchExtremes e;
    bool degenerate;
  };
  const std::vector<Case> cases = {
      {{0, 1, 0, 0, 0, 0}, true},      // a blank comparison at the origin
      {{0, 1, 3, 0, 5, 0}, false},     // the same extremes located elsewhere
      {{1, 1, 2, 2, 2, 2}, true},      // a map of ones
      {{-0.91, 1, 1, 1, 2, 2}, true},  // raw -90 beside a perfect maximum
      {{-0.9, 1, 1, 1, 2, 2}, false},  // raw -89
      {{-0.95, 0.99, 1, 1, 2, 2}, false},
  };
  for (const Case& c : cases) {
    for (MatchMethod m : {M::SquaredDifference, M::Correlation, M::CorrelationCoefficient}) {
      const MatchResult r = scoreMatch(m, 0, factsOf(m, c.e), 4, 4);
      EXPECT_EQ(r.score == -1 && !r.verdict, c.degenerate)
          << c.e.minValue << " " << c.e.maxValue << " method " << static_cast<int>(m);
    }
  }
}

}  // namespace
}  // namespace quillon::recognition
