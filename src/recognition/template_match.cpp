#include "recognition/template_match.h"

#include <array>

namespace quillon::recognition {
namespace {

// Minimum raw value (thousandths of the correlation coefficient) of levels 1-30.
constexpr std::array<int, 30> kLevelMinimum = {650, 700, 750, 800, 820, 840, 860, 880, 900, 910,
                                               920, 930, 940, 950, 960, 965, 970, 975, 980, 985,
                                               990, 991, 992, 993, 994, 995, 996, 997, 998, 999};

}  // namespace

MatchMethod methodOfSelector(int selector) {
  if (selector == 1) return MatchMethod::SquaredDifference;
  if (selector == 3) return MatchMethod::CorrelationCoefficient;
  return MatchMethod::Correlation;
}

int matcherMethodNumber(MatchMethod method) {
  switch (method) {
    case MatchMethod::SquaredDifference:
      return 1;
    case MatchMethod::Correlation:
      return 3;
    case MatchMethod::CorrelationCoefficient:
      return 5;
  }
  return 3;
}

int rawValue(MatchMethod method, double similarity) {
  const double scale = method == MatchMethod::CorrelationCoefficient ? 1000.0 : 100.0;
  return static_cast<int>(scale * similarity + 0.5);
}

int levelOfRaw(int raw) {
  int level = 0;
  for (int i = 0; i < static_cast<int>(kLevelMinimum.size()); ++i) {
    if (raw >= kLevelMinimum[i]) level = i + 1;
  }
  return level;
}

int levelMinimum(int level) {
  if (level < 1 || level > 30) return 990;
  return kLevelMinimum[level - 1];
}

bool minimumIsVeryLow(double value) {
  return static_cast<int>(100 * value + 0.5) <= -90;
}

MatchFacts factsOf(MatchMethod method, const MatchExtremes& e) {
  MatchFacts facts;
  const bool atMinimum = method == MatchMethod::SquaredDifference;
  facts.x = atMinimum ? e.minX : e.maxX;
  facts.y = atMinimum ? e.minY : e.maxY;
  facts.value = atMinimum ? e.minValue : e.maxValue;
  // Maps that locate nothing: a blank comparison at the origin, a map of ones,
  // a minimum far below zero beside a perfect maximum.
  facts.degenerate = (facts.x == 0 && facts.y == 0 && e.minValue == 0 && e.maxValue == 1) ||
                     (e.minValue == 1 && e.maxValue == 1) ||
                     (minimumIsVeryLow(e.minValue) && e.maxValue == 1);
  return facts;
}

MatchResult scoreMatch(MatchMethod method, int level, const MatchFacts& facts, int width,
                       int height) {
  if (facts.degenerate) return unusableMatch(width, height);
  MatchResult result;
  result.x = facts.x;
  result.y = facts.y;
  result.width = width;
  result.height = height;
  const int raw = rawValue(method, facts.value);
  switch (method) {
    case MatchMethod::SquaredDifference:
      result.score = 20 - raw;
      result.verdict = raw <= 0;
      break;
    case MatchMethod::Correlation:
      result.score = raw - 80;
      result.verdict = raw >= 100;
      break;
    case MatchMethod::CorrelationCoefficient:
      result.score = levelOfRaw(raw);
      result.verdict = level == 0 || raw >= levelMinimum(level);
      break;
  }
  return result;
}

MatchResult unusableMatch(int width, int height) {
  MatchResult result;
  result.width = width;
  result.height = height;
  return result;
}

}  // namespace quillon::recognition
