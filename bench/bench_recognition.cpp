// Image recognition against the plain procedure, on a 1920 x 1080 desktop:
// the capture written to a BMP file, loaded again with the template file, the
// whole similarity map computed and its extremes taken; against our search in
// memory. Templates of 32x32, 64x64 and 200x100 pixels cut from a window
// (its title bar and text, as a user would cut a part of a program), present
// exactly, present approximately (noise added) and absent; selector 2, the
// default.
// Both must report the same location and score. Then the colour search of
// the whole screen. Medians in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "recognition/bmp_writer.h"
#include "recognition/colour_search.h"
#include "recognition/template_match.h"
#include "recognition/template_match_exhaustive.h"
#include "recognition/template_match_fast.h"
#include "recognition/template_match_images.h"
#include "support/synthetic_desktop.h"

namespace {

using namespace quillon;
using namespace quillon::recognition;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double timeMs(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

platform::Image imageOf(const cv::Mat& bgr) {
  cv::Mat bgra;
  cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
  platform::Image image;
  image.width = bgr.cols;
  image.height = bgr.rows;
  image.bgra.assign(bgra.datastart, bgra.dataend);
  return image;
}

// The plain procedure, from the capture to the match result.
MatchResult throughBmpFile(const platform::Image& capture, const std::string& bmpPath,
                           const std::string& templatePath) {
  const auto bmp = encodeBmp(capture, 32);
  std::ofstream(bmpPath, std::ios::binary)
      .write(bmp->data(), static_cast<std::streamsize>(bmp->size()));
  const cv::Mat screen = cv::imread(bmpPath, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR);
  const cv::Mat templ = cv::imread(templatePath, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR);
  const MatchMethod method = MatchMethod::Correlation;
  return scoreMatch(method, 20, factsOf(method, exhaustiveExtremes(screen, templ, method)),
                    templ.cols, templ.rows);
}

MatchResult inMemory(TemplateSearch& search, const platform::Image& capture, const cv::Mat& templ) {
  const MatchMethod method = MatchMethod::Correlation;
  return scoreMatch(method, 20, search.search(captureToMat(capture), templ, method), templ.cols,
                    templ.rows);
}

}  // namespace

int main() {
  const int plainRuns = 3, fastRuns = 7;
  std::vector<cv::Rect> windows;
  const cv::Mat desktop = testing::syntheticDesktop({1920, 1080}, 11, &windows);
  // The last window drawn lies on top of the others.
  const cv::Point inWindow = windows.back().tl() + cv::Point(20, 10);
  const platform::Image capture = imageOf(desktop);
  const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string bmpPath = folder + "/rm_ss_all.bmp";
  const std::string templatePath = folder + "/bench_recognition_template.png";

  std::printf("%-10s %-12s %10s %10s %8s %10s %8s  %s\n", "template", "case", "plain ms",
              "ours cold", "ratio", "ours warm", "ratio", "same result");
  bool allSame = true;
  for (const cv::Size size : {cv::Size(32, 32), cv::Size(64, 64), cv::Size(200, 100)}) {
    const cv::Mat exact = desktop(cv::Rect(inWindow, size)).clone();
    cv::Mat noise(size, CV_16SC3), wide, near;
    cv::theRNG().state = 3;
    cv::randn(noise, 0, 4);
    exact.convertTo(wide, CV_16SC3);
    cv::Mat(wide + noise).convertTo(near, CV_8UC3);
    cv::Mat absent(size, CV_8UC3);
    cv::randu(absent, 0, 256);
    cv::GaussianBlur(absent, absent, {9, 9}, 4);
    const std::pair<const char*, cv::Mat> cases[] = {
        {"exact", exact}, {"approximate", near}, {"absent", absent}};
    for (const auto& [name, templ] : cases) {
      cv::imwrite(templatePath, templ);
      MatchResult plain, cold, warm;
      std::vector<double> plainMs, coldMs, warmMs;
      for (int i = 0; i < plainRuns; ++i) {
        plainMs.push_back(timeMs([&] { plain = throughBmpFile(capture, bmpPath, templatePath); }));
      }
      for (int i = 0; i < fastRuns; ++i) {
        TemplateSearch fresh;
        coldMs.push_back(timeMs([&] { cold = inMemory(fresh, capture, templ); }));
      }
      TemplateSearch kept;
      inMemory(kept, capture, templ);
      for (int i = 0; i < fastRuns; ++i) {
        warmMs.push_back(timeMs([&] { warm = inMemory(kept, capture, templ); }));
      }
      const bool same = plain.score == cold.score && plain.x == cold.x && plain.y == cold.y &&
                        plain.score == warm.score && plain.x == warm.x && plain.y == warm.y;
      allSame = allSame && same;
      const double p = median(plainMs), c = median(coldMs), w = median(warmMs);
      const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
      std::printf("%-10s %-12s %10.1f %10.1f %7.1fx %10.1f %7.1fx  %s (score %d at %d,%d)\n",
                  label.c_str(), name, p, c, p / c, w, p / w, same ? "yes" : "NO", plain.score,
                  plain.x, plain.y);
    }
  }
  std::remove(bmpPath.c_str());
  std::remove(templatePath.c_str());

  // The colour search of the whole screen for a colour it does not show.
  ColourQuery query;
  query.left = 0;
  query.top = 0;
  query.right = 1919;
  query.bottom = 1079;
  query.colour = platform::Rgb{1, 2, 3};
  std::vector<double> colourMs;
  for (int i = 0; i < 21; ++i) {
    colourMs.push_back(timeMs([&] { findColour(capture, query, [](int) { return 0; }); }));
  }
  std::printf("colour search, 1920x1080, not found: %.2f ms\n", median(colourMs));
  return allSame ? 0 : 1;
}
