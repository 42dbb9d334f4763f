#pragma once
// What a template match means to a macro: the similarity map's extremes turned
// into the recognition score (0 to 30, -1 for no usable match) and the verdict
// against the precision level.
namespace quillon::recognition {

// The matching method a step's selector names; any selector but 1 and 3 means
// normalised correlation.
enum class MatchMethod {
  SquaredDifference = 1,       // normalised squared difference: lower is better
  Correlation = 2,             // normalised cross correlation
  CorrelationCoefficient = 3,  // normalised correlation coefficient
};

MatchMethod methodOfSelector(int selector);

// The matcher's own method number for a method (OpenCV's C interface numbers
// them 1, 3, 5).
int matcherMethodNumber(MatchMethod method);

// The smallest and largest similarity and their first positions in reading
// order, as a min-max scan of the similarity map finds them.
struct MatchExtremes {
  double minValue = 0;
  double maxValue = 0;
  int minX = 0, minY = 0;
  int maxX = 0, maxY = 0;
};

// What scoring needs of a match: the similarity at the location taken (the
// minimum for squared difference, the maximum otherwise; any value with the
// same raw value will do) and whether the map as a whole was degenerate.
struct MatchFacts {
  int x = 0, y = 0;
  double value = 0;
  bool degenerate = false;
};

// The outcome of one matching. x, y: the template's top-left corner at the
// best location, in the capture (the caller adds a window's offset).
struct MatchResult {
  int score = -1;
  bool verdict = false;  // the dialog test's verdict
  int x = 0, y = 0;
  int width = 0, height = 0;  // the template's
};

// The raw value of a similarity: 100 or 1000 times it, plus one half,
// truncated toward zero.
int rawValue(MatchMethod method, double similarity);

// The level a raw value of the correlation coefficient reaches: 0 below 650,
// else the highest level of the table whose minimum it reaches (30 at 999).
int levelOfRaw(int raw);
// The table's minimum raw value for `level` 1-30; 990 for any other level.
int levelMinimum(int level);

// Whether a map's minimum is low enough, beside a maximum of 1, to make the
// map degenerate: a raw value of -90 or less, whatever the method.
bool minimumIsVeryLow(double value);

// The location taken and the degenerate tests, from the extremes.
MatchFacts factsOf(MatchMethod method, const MatchExtremes& extremes);

// The score and the verdict; the size is the template's.
MatchResult scoreMatch(MatchMethod method, int level, const MatchFacts& facts, int width,
                       int height);

// A match whose score says that nothing usable was located (score -1).
MatchResult unusableMatch(int width, int height);

}  // namespace quillon::recognition
