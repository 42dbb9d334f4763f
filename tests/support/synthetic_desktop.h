#pragma once
// A desktop-like picture for matching tests: a dark background with a
// gradient, flat windows with title bars and rows of glyph-like marks,
// coloured icons and a noisy patch. Made from a fixed seed, so every run
// sees the same pixels.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

namespace quillon::recognition::testing {

// `windows`, when given, receives the windows' rectangles.
inline cv::Mat syntheticDesktop(cv::Size size = {800, 600}, unsigned seed = 7,
                                std::vector<cv::Rect>* windows = nullptr) {
  std::mt19937 rng(seed);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  cv::Mat screen(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      screen.at<cv::Vec3b>(y, x) =
          cv::Vec3b(static_cast<uchar>(40 + y / 20), 20, static_cast<uchar>(10 + x / 40));
    }
  }
  for (int w = 0; w < 4; ++w) {
    const cv::Rect window(pick(0, size.width - 260), pick(0, size.height - 200), 250, 190);
    if (windows) windows->push_back(window);
    screen(window).setTo(cv::Scalar(250, 250, 250));
    screen(cv::Rect(window.x, window.y, window.width, 18)).setTo(cv::Scalar(160, 90, 40));
    for (int line = 0; line < 9; ++line) {
      for (int x = window.x + 6; x < window.x + window.width - 12; x += 7) {
        if (pick(0, 5) == 0) continue;  // spaces
        const cv::Rect glyph(x, window.y + 26 + line * 18, pick(3, 6), pick(6, 11));
        screen(glyph).setTo(cv::Scalar(pick(0, 60), pick(0, 60), pick(0, 60)));
      }
    }
  }
  for (int i = 0; i < 12; ++i) {
    cv::Mat icon(24, 24, CV_8UC3);
    cv::randu(icon, 0, 256);
    cv::GaussianBlur(icon, icon, {5, 5}, 2);
    icon.copyTo(screen(cv::Rect(pick(0, size.width - 24), pick(0, size.height - 24), 24, 24)));
  }
  cv::Mat noise(60, 90, CV_8UC3);
  cv::randu(noise, 0, 256);
  noise.copyTo(screen(cv::Rect(size.width - 120, 20, 90, 60)));
  return screen;
}

}  // namespace quillon::recognition::testing
