// The fast search must report what the plain search reports: the same
// location, the same raw value and the same degenerate verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "recognition/template_match_bounds.h"
#include "recognition/template_match_exact.h"
#include "recognition/template_match_exhaustive.h"
#include "recognition/template_match_fast.h"
#include "recognition/template_match_model.h"
#include "recognition/template_match_replay.h"
#include "support/synthetic_desktop.h"

namespace quillon::recognition {
namespace {

using M = MatchMethod;

struct Scene {
  std::string name;
  cv::Mat screen;
  cv::Mat templ;
};

cv::Mat withNoise(const cv::Mat& image, double sigma, unsigned seed) {
  cv::Mat noise(image.size(), CV_16SC3);
  cv::theRNG().state = seed;
  cv::randn(noise, 0, sigma);
  cv::Mat wide, out;
  image.convertTo(wide, CV_16SC3);
  wide += noise;
  wide.convertTo(out, CV_8UC3);
  return out;
}

std::vector<Scene> scenes() {
  const cv::Mat desktop = testing::syntheticDesktop();
  std::vector<Scene> s;
  auto cut = [&](const cv::Mat& screen, cv::Rect r) { return screen(r).clone(); };
  // Present exactly: text, a title bar, an icon, the noisy patch.
  s.push_back({"text", desktop, cut(desktop, {300, 200, 64, 48})});
  s.push_back({"noise patch", desktop, cut(desktop, {690, 30, 40, 30})});
  // Present approximately, and at the screen's edges.
  s.push_back({"near", desktop, withNoise(cut(desktop, {300, 200, 64, 48}), 4, 1)});
  s.push_back({"bottom right", desktop, cut(desktop, {768, 568, 32, 32})});
  s.push_back({"top left", desktop, cut(desktop, {0, 0, 32, 32})});
  // Repeated occurrences: the same piece twice, the later one above.
  cv::Mat twice = desktop.clone();
  const cv::Mat piece = cut(desktop, {690, 30, 32, 32});
  piece.copyTo(twice(cv::Rect(100, 10, 32, 32)));
  s.push_back({"twice", twice, piece});
  // Flat templates: white (in every window), black (nowhere) and grey.
  s.push_back({"white", desktop, cv::Mat(24, 24, CV_8UC3, cv::Scalar::all(250))});
  s.push_back({"black", desktop, cv::Mat(20, 20, CV_8UC3, cv::Scalar::all(0))});
  s.push_back({"grey", desktop, cv::Mat(16, 40, CV_8UC3, cv::Scalar(128, 128, 128))});
  // Absent: a pattern the desktop does not hold; and one present inverted.
  cv::Mat absent(50, 70, CV_8UC3);
  cv::theRNG().state = 5;
  cv::randu(absent, 0, 256);
  cv::GaussianBlur(absent, absent, {7, 7}, 3);
  s.push_back({"absent", desktop, absent});
  cv::Mat inverted = desktop.clone();
  const cv::Mat icon = cut(desktop, {690, 30, 30, 30});
  cv::Mat negative = cv::Scalar::all(255) - icon;
  negative.copyTo(inverted(cv::Rect(40, 400, 30, 30)));
  s.push_back({"inverted copy", inverted, icon});
  // Near ties: a smooth template matches the smooth background almost
  // equally well at many positions, in more than one of the matcher's tiles.
  const cv::Mat wide = testing::syntheticDesktop({1280, 720}, 11);
  cv::Mat blurred(100, 200, CV_8UC3);
  cv::theRNG().state = 9;
  cv::randu(blurred, 0, 256);
  cv::GaussianBlur(blurred, blurred, {9, 9}, 4);
  s.push_back({"near ties", wide, blurred});
  // A smooth screen and a smooth template: near ties around two separate
  // places, deep inside the matcher's tiles.
  cv::Mat coarse(9, 16, CV_8UC3), smooth;
  cv::theRNG().state = 23;
  cv::randu(coarse, 40, 220);
  cv::resize(coarse, smooth, {1280, 720}, 0, 0, cv::INTER_CUBIC);
  cv::Mat soft(80, 120, CV_8UC3);
  cv::randu(soft, 0, 256);
  cv::GaussianBlur(soft, soft, {0, 0}, 12);
  s.push_back({"smooth ties", smooth, soft});
  return s;
}

TEST(TemplateSearch, ReportsWhatThePlainSearchReports) {
  TemplateSearch search;
  for (const Scene& scene : scenes()) {
    for (M method : {M::SquaredDifference, M::Correlation, M::CorrelationCoefficient}) {
      const MatchFacts plain =
          factsOf(method, exhaustiveExtremes(scene.screen, scene.templ, method));
      // Twice: the second search starts from the first one's location.
      for (int round = 0; round < 2; ++round) {
        const MatchFacts fast = search.search(scene.screen, scene.templ, method);
        const std::string what = scene.name + " method " +
                                 std::to_string(static_cast<int>(method)) + " round " +
                                 std::to_string(round);
        EXPECT_EQ(fast.x, plain.x) << what;
        EXPECT_EQ(fast.y, plain.y) << what;
        EXPECT_EQ(rawValue(method, fast.value), rawValue(method, plain.value)) << what;
        EXPECT_EQ(fast.degenerate, plain.degenerate) << what;
      }
    }
  }
}

TEST(TemplateSearch, PresentTemplateIsSettledWithoutThePlainSearch) {
  const cv::Mat desktop = testing::syntheticDesktop();
  const cv::Mat templ = desktop(cv::Rect(300, 200, 64, 48)).clone();
  TemplateSearch search;
  const MatchFacts fast = search.search(desktop, templ, M::Correlation);
  EXPECT_EQ(fast.x, 300);
  EXPECT_EQ(fast.y, 200);
  EXPECT_FALSE(search.lastReport().exhaustive);
  EXPECT_LT(search.lastReport().tilesReplayed, search.lastReport().tileCount);
}

// Every position's bound holds its exact correlation, whether the capture's
// maps are made whole or row by row; also for blocks so large and bright
// that their square sums pass 32 bits. The correlation alone is the same as
// with the window sums.
TEST(BlockBound, HoldsTheExactCorrelation) {
  cv::Mat bright(1150, 1200, CV_8UC3);
  cv::theRNG().state = 11;
  cv::randu(bright, 248, 256);
  const cv::Mat desktop = testing::syntheticDesktop();
  struct Case {
    cv::Mat capture;
    cv::Rect cut;  // the template, where it matches best
  };
  const Case cases[] = {{desktop, {300, 200, 64, 48}}, {bright, {120, 130, 950, 900}}};
  for (const Case& c : cases) {
    const cv::Mat templ = c.capture(c.cut).clone();
    const TemplateStatistics stats = templateStatistics(templ, M::Correlation);
    const cv::Size target(templ.cols / 5, templ.rows / 5);
    BlockMaps maps;
    const BlockBound whole(c.capture, templ, stats, target, &maps);
    const BlockBound streamed(c.capture, templ, stats, target, nullptr);
    const Correlator correlator(templ);
    const cv::Size map(c.capture.cols - templ.cols + 1, c.capture.rows - templ.rows + 1);
    BlockBound::Stream rows(streamed, 0);
    std::vector<float> centre(static_cast<std::size_t>(map.width)), spread(centre.size());
    for (int y = 0; y < map.height; ++y) {
      rows.row(y, map.width, centre.data(), spread.data());
      std::vector<int> xs;
      for (int x = 0; x < map.width && y % 37 == 0; x += 23) xs.push_back(x);
      if (y == c.cut.y) xs.push_back(c.cut.x);
      for (int x : xs) {
        const std::int64_t correlation = exactAt(c.capture, templ, x, y).correlation;
        EXPECT_EQ(correlator.at(c.capture, x, y), correlation) << templ.size() << x << "," << y;
        const double exact = static_cast<double>(correlation);
        const auto [wholeCentre, wholeSpread] = whole.at(x, y);
        EXPECT_LE(std::fabs(exact - wholeCentre), wholeSpread) << templ.size() << x << "," << y;
        const auto i = static_cast<std::size_t>(x);
        EXPECT_LE(std::fabs(exact - centre[i]), spread[i]) << templ.size() << x << "," << y;
      }
    }
  }
}

TEST(TileReplay, ValuesAreTheMatchersToTheBit) {
  const cv::Mat desktop = testing::syntheticDesktop();
  const cv::Mat wide = testing::syntheticDesktop({1280, 720}, 11);
  // A small template (many tiles), and a wide one whose tiles are partly
  // filled at the right and bottom edges.
  const std::pair<cv::Mat, cv::Rect> cases[] = {{desktop, {300, 200, 40, 30}},
                                                {wide, {500, 300, 200, 100}}};
  // The template's transforms kept from replay to replay: reused for the
  // same pixels, made anew after another template of the same size.
  TemplateSpectra kept;
  for (const auto& [screen, cut] : cases) {
    const cv::Mat templ = screen(cut).clone();
    cv::Mat flipped;
    cv::flip(templ, flipped, 1);
    const TemplateStatistics flippedStats = templateStatistics(flipped, M::Correlation);
    TileReplay(screen, flipped, flippedStats, &kept).valueAt(0, 0);
    for (M method : {M::SquaredDifference, M::Correlation, M::CorrelationCoefficient}) {
      cv::Mat full;
      cv::matchTemplate(screen, templ, full, matcherMethodNumber(method));
      const TemplateStatistics stats = templateStatistics(templ, method);
      TileReplay replay(screen, templ, stats, &kept);
      ASSERT_GE(replay.tileCount(), 4);  // inner and edge tiles both
      // Each tile's bottom-right corner replays it whole.
      std::vector<cv::Point> corners;
      for (int tile = 0; tile < replay.tileCount(); ++tile) {
        const cv::Rect area = replay.tileArea(tile);
        corners.emplace_back(area.br().x - 1, area.br().y - 1);
      }
      replay.replay(corners);
      // Every tile's corners and a lattice of positions inside it.
      for (int tile = 0; tile < replay.tileCount(); ++tile) {
        const cv::Rect area = replay.tileArea(tile);
        std::vector<cv::Point> points = {area.tl(), cv::Point(area.br().x - 1, area.br().y - 1)};
        for (int y = area.y; y < area.br().y; y += std::max(7, cut.height / 4)) {
          for (int x = area.x; x < area.br().x; x += std::max(5, cut.width / 8)) {
            points.emplace_back(x, y);
          }
        }
        for (cv::Point p : points) {
          ASSERT_EQ(replay.valueAt(p.x, p.y), full.at<float>(p))
              << cut.size() << static_cast<int>(method) << p;
        }
      }
      // Tiles replayed only down to the rows asked for, then further down.
      TileReplay partial(screen, templ, stats);
      const cv::Rect last = partial.tileArea(partial.tileCount() - 1);
      const cv::Point shallow[] = {{1, 0}, {last.x + 2, last.y + 3}};
      partial.replay({shallow[0], shallow[1]});
      for (cv::Point p : shallow) {
        ASSERT_EQ(partial.valueAt(p.x, p.y), full.at<float>(p)) << static_cast<int>(method) << p;
      }
      for (cv::Point p :
           {cv::Point(3, partial.tileSize().height / 2), last.br() - cv::Point(1, 1)}) {
        ASSERT_EQ(partial.valueAt(p.x, p.y), full.at<float>(p)) << static_cast<int>(method) << p;
      }
    }
  }
}

}  // namespace
}  // namespace quillon::recognition
