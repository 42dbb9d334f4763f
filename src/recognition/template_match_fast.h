#pragma once
// The search the recogniser runs: the location and value that the plain
// search (the matcher's whole similarity map, then its extremes) reports,
// found without computing the whole map in the usual cases.
//
// 1. A bound scan limits every position's value from both sides (see
//    template_match_bounds.h); the last location of the same template and the
//    positions with the best bounds are then correlated exactly in integers.
// 2. Every position whose bound still reaches the best value certainly
//    attained is correlated exactly, best bounds first, until none remain.
// 3. What is left is one position whose value, with the matcher's rounding
//    error around the exact one, is certainly the best and gives one raw
//    value; otherwise the matcher's own values are replayed for the tiles that
//    hold the remaining contenders, down to their lowest row
//    (template_match_replay.h, tiles and channels spread over the cores), and
//    the first in reading order among equals wins, as with the plain search.
// 4. The degenerate-map tests need facts about the whole map; the scan
//    usually settles them, and where it cannot, the plain search runs.
#include <cstdint>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>

#include "recognition/template_match.h"

namespace quillon::recognition {

class TemplateSpectra;

// How the last search went, for tests and the benchmark.
struct SearchReport {
  int tilesReplayed = 0;
  int tileCount = 0;
  bool exhaustive = false;  // fell back to the plain search
};

class TemplateSearch {
 public:
  TemplateSearch();
  ~TemplateSearch();

  // `capture` and `templ` are 8-bit with three channels, the template no
  // larger than the capture in either direction.
  MatchFacts search(const cv::Mat& capture, const cv::Mat& templ, MatchMethod method);

  const SearchReport& lastReport() const { return report_; }

 private:
  MatchFacts exhaustive(const cv::Mat& capture, const cv::Mat& templ, MatchMethod method);

  // Where a template (by its pixels) was found last in a capture of a size.
  struct LastFound {
    std::uint64_t templateHash = 0;
    cv::Size templateSize, captureSize;
    cv::Point at;
  };
  std::optional<LastFound> last_;
  SearchReport report_;

 public:
  // Working memory, kept for the next search (also of a search made later).
  struct Scratch;

 private:
  std::unique_ptr<Scratch> scratch_;
  // The transforms of the template searched for last.
  std::unique_ptr<TemplateSpectra> spectra_;
};

}  // namespace quillon::recognition
